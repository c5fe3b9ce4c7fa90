/*
 * Shows the script palette and the help windows, and runs scripts. The palette's place is kept as
 * text in gScriptPaletteLocation, which showScriptPalette fills in when needed and then hands to
 * the palette.
 */
#include "src/appshell/App.h"

#include "src/document/docWindow.h"
#include "src/scripting/ovsClass.h"
#include "src/scripting/scriptModule.h"
#include "src/scripting/scriptPalette.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/SupportFolder.h"
#include "src/spelling_help/HelpWindows.h"

#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

using namespace GlobalsModule;

bool App::scriptsWindowIsOpen() const
{
    for (int i = 0; i < WindowCount(); ++i)
        if (dynamic_cast<scriptPalette *>(Window(i)))
            return true;
    return false;
}

void App::showScriptPalette()
{
    scriptPalette &palette = scriptPalette::get();
    // Holding Option discards the stored place, which brings back a palette left somewhere
    // awkward.
    if (gScriptPaletteLocation.isEmpty() || Keyboard::AsyncOptionKey()) {
        const Screen main(0);
        const int top = main.AvailableHeight() - palette.Height() - 25;
        const int left = main.AvailableWidth() - palette.Width() - 5;
        // Top comes before left. With 1920 by 1080 available and a palette 200 wide and 300 high,
        // this gives "755 1715 200 300".
        gScriptPaletteLocation = QStringLiteral("%1 %2 200 300").arg(top).arg(left);
    }
    palette.init(scriptModule::scriptsLocation());
    palette.showAtStoredPlace(gScriptPaletteLocation);
}

void App::runScript(const QString &title, const QString &source)
{
    ovsClass engine;
    // Source goes before title here, the reverse of runScript's own order; both are strings, so a
    // swap would still compile.
    engine.executeScript(source, title, false);
}

void App::showHelp(bool scripting)
{
    const FolderItem folder =
        returnSupportFileLocation(scripting ? QStringLiteral("ovscripting_html") : QStringLiteral("ovmanual_html"));
    if (!folder || !folder.Exists()) {
        MsgBox(QStringLiteral("Sorry, I couldn't find the help files."));
        return;
    }
    if (scripting)
        helpWindowWebScriptHelp::get().helpShow(folder);
    else
        helpWindowWebOVHelp::get().helpShow(folder);
}
