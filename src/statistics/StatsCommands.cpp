// The statistics commands of the document window.

#include "src/statistics/Statistics.h"

#include "src/document/docWindow.h"

#include "platform/ui/Keyboard.h"

// The toolbar button gathers all sections while Option is held; the menu command never does.
void docWindow::infoButton_Action()
{
    Statistics::toggleStatistics(*this, Keyboard::AsyncOptionKey());
}
