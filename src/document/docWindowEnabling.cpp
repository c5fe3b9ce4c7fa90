// The document window's share of the menu-enabling pass: its own commands (saving, closing, the
// toolbar), then the steps the subsystems registered, in registration order.

#include "src/document/docWindow.h"

#include "src/document/DocumentCommands.h"
#include "src/shared/GlobalsModule.h"
#include "src/toolbar/OVToolbarController.h"

#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

using namespace GlobalsModule;

// Sets the state of this window's own menu commands on each enabling pass, then lets the other
// subsystems set theirs. One MenuPass built on the window's menu bar carries all the changes, and
// the registered steps receive that same pass.
void docWindow::Event_EnableMenuItems()
{
    std::shared_ptr<MenuBar> bar = Menus::menuBarOf(this);
    // Without a menu bar the registered steps are skipped too.
    if (!bar)
        return;
    const MenuPass pass(bar);

    pass.enableAll({"filePreferences", "FileDocumentPreferences", "AppleAbout", "FileClose", "FileSaveAs",
                    "EditToolbar", "EditShowButtonbar"},
                   true);
    pass.enable("FileMakeBackup", bool(document));
    pass.enable("FileSave", textHasChanged());
    // A changed document that has never been saved can be saved but not reverted, as there is no
    // file to go back to.
    pass.enable("FileRevert", document && textHasChanged());

    // All three marks are cleared first, so a hidden toolbar shows none and a visible one at most
    // one.
    pass.check("ToolbarIconText", false);
    pass.check("ToolbarIconOnly", false);
    pass.check("ToolbarTextOnly", false);
    if (gToolbar) {
        pass.title("EditShowButtonbar", QStringLiteral("Hide"));
        pass.enableAll({"ToolbarIconText", "ToolbarIconOnly", "ToolbarTextOnly"}, true);
        static const char *const views[] = {"ToolbarIconText", "ToolbarIconOnly", "ToolbarTextOnly"};
        const int view = ToolbarCanvas->view;
        // The range test guards the array index: view 1 marks ToolbarIconOnly, while 3 or -1 marks
        // nothing.
        if (view >= 0 && view <= 2)
            pass.check(views[view], true);
    } else {
        pass.title("EditShowButtonbar", QStringLiteral("Show"));
        pass.enableAll({"ToolbarIconText", "ToolbarIconOnly", "ToolbarTextOnly"}, false);
    }

    for (const DocumentCommands::EnablingStep &step : documentCommands().enablingSteps())
        step(*this, pass);
}
