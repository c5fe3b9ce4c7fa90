// What the stylesheet subsystem registers with the document window: the styles of the Type menu,
// the font-size dialog, the palette's command and their enabling.

#include "src/stylesheets/StyleGlobals.h"
#include "src/stylesheets/Stylesheets.h"

#include "src/document/DocumentCommands.h"
#include "src/editing/Editing.h"
#include "src/document/docWindow.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/ui/ListBox.h"
#include "platform/ui/menus/MenuItem.h"

using namespace GlobalsModule;

namespace Stylesheets {

namespace {

// Without a selected topic row the method stops after the two command items, so the per-style
// items and their shortcuts are refreshed only while a row is selected.
void enableStyleItems(docWindow &doc, const MenuPass &pass)
{
    const bool rowSelected = doc.topicsList->ListIndex() >= 0;
    pass.enable("WindowStylesheet");
    pass.enable("TypeStylesheets", rowSelected);
    pass.title("WindowStylesheet", gStylePaletteOpen ? QStringLiteral("Hide Stylesheet Palette")
                                                     : QStringLiteral("Show Stylesheet Palette"));
    if (!rowSelected)
        return;
    // Element 0 of theStylesheet is unused, so a size of 1 means no styles; the placeholder shows
    // just then.
    if (auto placeholder = pass.member("stylesheetItem", 0))
        placeholder->setVisible(doc.theStylesheet.size() <= 1);
    pass.rebuild(gStylesheetMenuItems, "stylesheetItem", Stylesheets::styleNames(doc));
    // Runs after the rebuild, since it sets shortcuts on the items made there. Item i is taken to
    // stand for theStylesheet[i], both counted from 1; a key of 3 gives "Cmd+3" and -1 gives none.
    for (int i = 1; i < gStylesheetMenuItems.size(); ++i) {
        const int fkey = doc.theStylesheet[i].fkey;
        if (gStylesheetMenuItems[i] && fkey >= 0 && fkey <= 9)
            gStylesheetMenuItems[i]->setKeyboardShortcut(QStringLiteral("Cmd+") + QString::number(fkey));
    }
}

} // namespace

void registerCommands(DocumentCommands &commands)
{
    // A second call must not add the handlers and the enabling step again.
    if (!commands.firstRegistration(QStringLiteral("stylesheets")))
        return;
    using C = DocumentCommands;
    commands.addMenuHandler(QStringLiteral("TypeSizeOther"), C::does([](docWindow &d) {
                                // gFontSize carries the selection's size into the dialog and the
                                // chosen size back; after Cancel the text is left alone.
                                gFontSize = d.wpText->SelTextSize();
                                if (showFontSizeDialog())
                                    Editing::setSelectionSize(d, gFontSize);
                            }));
    commands.addMenuHandler(QStringLiteral("stylesheetItem"),
                            C::does([](docWindow &d, int i) { Editing::applyStyle(d, i); }));
    commands.addMenuHandler(QStringLiteral("WindowStylesheet"), C::does([](docWindow &d) { toggleStylePalette(d); }));
    commands.addEnablingStep(enableStyleItems);
}

} // namespace Stylesheets
