/*
 * Runs the two modal windows and, for the preferences, reads gDialogReturn after ShowModal() has
 * returned, because the dialog sets it before it closes.
 */
#include "src/app_preferences/AppPreferences.h"

#include "src/app_preferences/applicationPrefs.h"
#include "src/app_preferences/updateWindow.h"
#include "src/shared/DialogHandOver.h"

namespace AppPreferences {

bool showApplicationPrefs()
{
    applicationPrefs::get().ShowModal();
    return GlobalsModule::gDialogReturn;
}

void checkForUpdates(bool automatic)
{
    updateWindow &window = updateWindow::get();
    window.automaticCheck = automatic;
    window.ShowModal();
}

} // namespace AppPreferences
