// The Find and Find Again commands and the toolbar's find button: they only hand the request on.

#include "src/findmarks/Findmarks.h"

#include "src/document/docWindow.h"
#include "src/findmarks/FindDialog.h"
#include "src/findmarks/FindSupport.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/shared/FindState.h"

#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"

using namespace GlobalsModule;

namespace Findmarks {

FindOutcome actOnQuery(docWindow &doc, const FindQuery &query, Report report)
{
    if (gFindPressed == QLatin1String("Find"))
        return FindIt(doc, query, report == Report::InMessageBoxes);
    if (gFindPressed == QLatin1String("Replace") || gFindPressed == QLatin1String("Replace All"))
        return FindAndReplaceIt(doc, query, report);
    return {};
}

// The find dialog on this window: each button runs on it at once, and the dialog shows what came
// of it, until it closes.
static void showDialogFor(docWindow &doc)
{
    WindowRef<docWindow> self(&doc);
    FindDialog &dialog = FindDialog::get();
    dialog.actOn(
        [self](const FindQuery &query) {
            if (!self.isOpen())
                return FindOutcome{};
            return actOnQuery(*self.get(), query, Report::ToCaller);
        },
        [self] { return self.isOpen() ? support::shownMatch(*self.get()->wpText, *self.get()) : QRect(); });
    dialog.ShowModal();
}

void menuFind(docWindow &doc) { showDialogFor(doc); }

void findAgain(docWindow &doc)
{
    if (gFindPressed == QLatin1String("Find"))
        FindIt(doc, gFindQuery);
    else if (gFindPressed == QLatin1String("Replace"))
        FindAndReplaceIt(doc, gFindQuery, Report::InMessageBoxes);
    else
        Beep();
}

void WindowEvents::findButton_Action(docWindow &doc)
{
    if (Keyboard::AsyncOptionClick()) {
        if (gFindQuery.find.isEmpty())
            return;
        if (gFindQuery.replace.isEmpty())
            Findmarks::FindIt(doc, gFindQuery);
        else
            Findmarks::FindAndReplaceIt(doc, gFindQuery, Report::InMessageBoxes);
        return;
    }
    showDialogFor(doc);
}

} // namespace Findmarks
