#include "src/spelling_help/SpellingHelp.h"

#include "src/document/docWindow.h"
#include "src/shared/SupportFolder.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/spelling_help/spellingWindow.h"

#include "platform/ui/PushButton.h"

namespace SpellingHelp {

bool checkSpelling(docWindow &doc)
{
    if (!spellingModule::ensureLoaded())
        return true;
    if (doc.wpText) {
        spellingWindow &window = spellingWindow::get();
        window.init(*doc.wpText);
        window.Show();
        // The window takes the keyboard: Space presses Find Next, Escape and Ctrl+W close it.
        window.Activate();
        window.pbFindNext->SetFocus();
    }
    return false;
}

} // namespace SpellingHelp
