// The Find and Find Again commands and the toolbar's find button: they only hand the request on.

#include "src/findmarks/Findmarks.h"

#include "src/document/docWindow.h"
#include "src/findmarks/FindDialog.h"
#include "src/shared/FindState.h"

#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"

using namespace GlobalsModule;

namespace {

// What the button that closed the find dialog asks for.
void actOnDialog(docWindow &doc)
{
    if (gFindPressed == QLatin1String("Find"))
        Findmarks::FindIt(doc);
    else if (gFindPressed == QLatin1String("Replace") || gFindPressed == QLatin1String("Replace All"))
        Findmarks::FindAndReplaceIt(doc, true);
}

} // namespace

namespace Findmarks {

void menuFind(docWindow &doc)
{
    WindowRef<docWindow> self(&doc);
    FindDialog::get().ShowModal();
    if (self && !doc.isClosed())
        actOnDialog(doc);
}

void findAgain(docWindow &doc)
{
    if (gFindPressed == QLatin1String("Find"))
        FindIt(doc);
    else if (gFindPressed == QLatin1String("Replace"))
        FindAndReplaceIt(doc, true);
    else
        Beep();
}


void WindowEvents::findButton_Action(docWindow &doc)
{
    if (Keyboard::AsyncOptionClick()) {
        if (gFind.isEmpty())
            return;
        if (gReplace.isEmpty())
            Findmarks::FindIt(doc);
        else
            Findmarks::FindAndReplaceIt(doc, true);
        return;
    }
    WindowRef<docWindow> self(&doc);
    FindDialog::get().ShowModal();
    if (self && !doc.isClosed() && !gFind.isEmpty())
        actOnDialog(doc);
}

} // namespace Findmarks
