#pragma once

// What the menus call: the application preferences dialog and the update check.
namespace AppPreferences {

// Shows "Application Preferences" modally; true after Save. Writing the preferences file is the
// caller's.
bool showApplicationPrefs();

// Runs one update check in its modal window and returns when it has ended. automatic (the launch's
// check) keeps quiet when the running version is current; failures are reported either way.
void checkForUpdates(bool automatic);

} // namespace AppPreferences
