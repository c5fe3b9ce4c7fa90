// The statistics commands of the document window.

#include "src/statistics/Statistics.h"

#include "src/document/docWindow.h"

#include "platform/ui/Keyboard.h"

// The toolbar button gathers all sections on its Option click (Shift+click or Alt+click); the menu
// command never does.
namespace Statistics {

void WindowEvents::infoButton_Action(docWindow &doc)
{
    Statistics::toggleStatistics(doc, Keyboard::AsyncOptionClick());
}

} // namespace Statistics
