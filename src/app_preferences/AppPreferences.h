#pragma once

// What the menus call: the application preferences dialog and the update check.
class DocumentCommands;

namespace AppPreferences {

// Shows "Application Preferences" modally; true after Save. Writing the preferences file is the
// caller's.
bool showApplicationPrefs();

// Runs one update check in its modal window and returns when it has ended. automatic (the launch's
// check) keeps quiet when the running version is current; failures are reported either way.
void checkForUpdates(bool automatic);

// Registers the menu handlers, enabling steps and hooks of this subsystem with the document
// window; once per run.
void registerCommands(DocumentCommands &commands);

} // namespace AppPreferences
