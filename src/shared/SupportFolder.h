#pragma once

#include "platform/files/FolderItem.h"

#include <QString>

#include <functional>

// The support folder: the folder named after the application in the user's application-data
// folder, holding "HTML Templates", "templates", "Glossaries", "Scripts" (with "Unused Scripts"),
// "Documentation", "Dictionaries" and "Extras". It is looked up again at every use.
namespace GlobalsModule {

// The support folder for an empty name, else the item that a short name stands for
// ("EnglishUS" is "Dictionaries/EnglishUS.txt", "Unused Scripts" is "Scripts/Unused Scripts",
// any unlisted name a child of the support folder). The item need not exist; when the support
// folder or a folder on the way is missing, that missing item is the result.
FolderItem returnSupportFileLocation(const QString &name);

// True when the support folder or one of "Documentation", "Dictionaries", "HTML Templates",
// "templates", "Glossaries" and "Scripts" is missing.
bool isMissingSupport();

// True when the running version is newer than gLastRunVersion: its major, minor and bug numbers
// compared in that order, the first that differs deciding.
bool isNewerVersion();

// Starts the spelling checker with the dictionaries "EnglishUS", "EnglishUSdx" and
// "userdictionary.txt" of the support folder, through initSpellingSystem, with the status
// "Loading spelling dictionaries..." shown while it loads. Called when spelling is first needed.
void initSpelling();

// Shows what the application is busy with, an empty text when it is done; installed by the
// application shell (the splash during the launch, the front document's info line after it).
inline std::function<void(const QString &)> showBusyStatus;

// The spelling checker's set-up, installed by the spelling subsystem: the main word list, the
// phonetic index and the user dictionary. While none is installed, initSpelling does nothing.
inline std::function<void(const FolderItem &, const FolderItem &, const FolderItem &)> initSpellingSystem;

} // namespace GlobalsModule
