// What the application preferences register with the document window: the Preferences command,
// which applies the changed settings to every open document.

#include "src/app_preferences/AppPreferences.h"

#include "src/document/DocumentCommands.h"
#include "src/document/docWindow.h"
#include "src/shared/ApplicationServices.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/RecentAndWindows.h"
#include "src/shared/SharedTables.h"
#include "src/statistics/Statistics.h"

#include "platform/ui/ListBox.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WindowList.h"
#include "platform/ui/menus/Menus.h"

using namespace GlobalsModule;

namespace AppPreferences {

namespace {

// Shows the dialog and, after Save, brings the front window, the open documents' section lists and
// the preferences file into line with the new globals.
bool filePreferences(docWindow &front)
{
    // Read before the dialog opens, since Save overwrites the global and the comparison below
    // needs the earlier count.
    const int wordsPerPage = gWordsPerPage;
    if (showApplicationPrefs()) {
        front.textHasChanged(true);
        if (gWordsPerPage != wordsPerPage) {
            Statistics::loadInfo(front);
            if (paletteServices().statsWindowIsOpen()) {
                // Fresh statistics are gathered just when their window is open and the page size
                // has changed, because the page estimate depends on it.
                Statistics::gatherStats(front, gStats.size() > 3);
                paletteServices().updateStatsWindow();
            }
        }
        front.statsTimer->setMode(gInfoDisplay ? Timer::ModeMultiple : Timer::ModeOff);
        for (Window *w : WindowList::all()) {
            // The window list holds other kinds of window too, for which the cast gives null;
            // closed documents are skipped as well.
            auto *doc = dynamic_cast<docWindow *>(w);
            if (!doc || doc->isClosed())
                continue;
            doc->topicsList->setGridLinesHorizontal(gDisplayLines);
            doc->topicsList->setTextFont(gSectionListFont);
            doc->topicsList->setTextSize(gSectionListFontSize);
            doc->topicsList->Invalidate();
        }
        if (ApplicationServices *application = ApplicationServices::current())
            application->savePrefs();
        front.resetAutobackTimer();
        front.resetSaveTimer();
        front.drawClocks();
        front.updateDisplay();
    }
    // Runs after Don't Save as well, as it stands outside the Save branch.
    Menus::EnableMenuItems();
    return true;
}

} // namespace

void registerCommands(DocumentCommands &commands)
{
    // A second call leaves here, so the handler is added a single time.
    if (!commands.firstRegistration(QStringLiteral("app_preferences")))
        return;
    commands.addMenuHandler(QStringLiteral("filePreferences"), [](docWindow &d, int) { return filePreferences(d); });
}

} // namespace AppPreferences
