/*
 * Moves the keyboard focus to the text, the section list, the toolbar or one of the two palettes.
 * addMenuHandlers ties menu item names to functions that return false when they could not reach
 * their target, and enableMenuItems sets which of the items can be chosen. Four targets need a
 * front document; the scripts palette does not.
 */
#include "src/appshell/FocusCommands.h"

#include "src/appshell/App.h"
#include "src/document/docWindow.h"
#include "src/scripting/scriptPalette.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/GlobalsModule.h"
#include "src/shared/MenuLists.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/stylesheets/StylePalette.h"
#include "src/stylesheets/Stylesheets.h"
#include "src/toolbar/OVToolbarController.h"

#include "platform/ui/ListBox.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

using namespace GlobalsModule;

namespace {

// A list given the keyboard shows where the arrows start: its selected row, else its first.
void focusList(Window &window, ListBox &list)
{
    window.Show();
    window.Activate();
    list.SetFocus();
    // A selection already made is kept, and an empty list gets none, as it has no row 0.
    if (list.ListIndex() < 0 && list.ListCount() > 0)
        list.setListIndex(0);
}

bool goToText(App &app)
{
    docWindow *doc = app.returnFrontDoc();
    if (!doc)
        return false;
    doc->Activate();
    doc->wpText->SetFocus();
    return true;
}

bool goToSectionList(App &app)
{
    docWindow *doc = app.returnFrontDoc();
    if (!doc)
        return false;
    doc->Activate();
    doc->topicsList->SetFocus();
    return true;
}

// The toolbar, shown first when it is hidden; the arrows then go along it.
bool goToToolbar(App &app)
{
    docWindow *doc = app.returnFrontDoc();
    if (!doc)
        return false;
    doc->Activate();
    if (!doc->gToolbar)
        doc->_EditShowButtonbar_Action();
    // The answer is the canvas's own, so the command can report false even with the toolbar on
    // show.
    return doc->ToolbarCanvas->TakeKeyboard();
}

bool goToStylesheetPalette(App &app)
{
    docWindow *doc = app.returnFrontDoc();
    if (!doc)
        return false;
    if (!styleDialog::openInstance()) {
        gStylePaletteOpen = false; // the palette is not there whatever the flag says: open it
        Stylesheets::toggleStylePalette(*doc);
    }
    // Asked again, because the toggle above may just have created the palette.
    styleDialog *palette = styleDialog::openInstance();
    if (!palette)
        return false;
    focusList(*palette, *palette->styleListBox);
    return true;
}

bool goToScriptsPalette(App &app)
{
    scriptPalette *palette = scriptPalette::existing();
    // A hidden palette is treated like a missing one: showScriptPalette also settles its place
    // before showing it.
    if (!palette || !palette->Visible()) {
        app.showScriptPalette();
        palette = scriptPalette::existing();
    }
    if (!palette)
        return false;
    focusList(*palette, *palette->scriptLB);
    return true;
}

void enable(const char *name, bool enabled)
{
    // A name without a menu item is passed over silently, so a misspelt one raises no error.
    if (std::shared_ptr<MenuItem> item = menuItem(QString::fromLatin1(name)))
        item->setEnabled(enabled);
}

} // namespace

namespace FocusCommands {

void addMenuHandlers(App &app)
{
    // The names must match those in the Window menu's rows in Menu.cpp. The lambdas hold app by
    // reference, so it has to outlive the handlers.
    Menus::addMenuHandler(QStringLiteral("WindowGoToText"), [&app] { return goToText(app); });
    Menus::addMenuHandler(QStringLiteral("WindowGoToSectionList"), [&app] { return goToSectionList(app); });
    Menus::addMenuHandler(QStringLiteral("WindowGoToToolbar"), [&app] { return goToToolbar(app); });
    Menus::addMenuHandler(QStringLiteral("WindowGoToStylesheetPalette"), [&app] { return goToStylesheetPalette(app); });
    Menus::addMenuHandler(QStringLiteral("WindowGoToScriptsPalette"), [&app] { return goToScriptsPalette(app); });
}

void enableMenuItems(App &app)
{
    const bool document = app.returnFrontDoc() != nullptr;
    for (const char *name : {"WindowGoToText", "WindowGoToSectionList", "WindowGoToToolbar", "WindowGoToStylesheetPalette"})
        enable(name, document);
    // Enabled without a document too, since goToScriptsPalette opens the palette by itself.
    enable("WindowGoToScriptsPalette", true);
}

} // namespace FocusCommands
