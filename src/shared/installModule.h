#pragma once

#include "platform/files/FolderItem.h"

#include <QString>

// Unpacks the packaged support folder (the Base64 text of a single-file virtual volume, text
// resource 1009) into the support folder. Package items whose names begin with "#" are installed
// without that character and replace what is installed under that name; other items never
// replace an existing item.
namespace installModule {

// The mode of the installation under way: true enters existing folders too.
inline bool isFullinstall = false;

// Installs the package (empty: the packaged resource) for the application name (empty: the
// executable's). The package is decoded into the temporary folder and unpacked into a private
// folder of a random name there, so a package that cannot be unpacked leaves the support folder
// as it was. Failures are caught here: the first is reported once in a message box and returned
// as an error text (empty on success), and the launch goes on.
QString runInstaller(const QString &package, const QString &appName, bool fullInstall);

// The steps, in the order runInstaller takes them; each returns its error text, empty on success.
QString convertFromB64(const QString &text, FolderItem file);
QString restoreVV(FolderItem volumeFile, const FolderItem &destination);
QString vvRestoreFolder(const FolderItem &source, const FolderItem &parent);
QString vvRestoreFile(const FolderItem &source, const FolderItem &parent);
QString installFolder(const FolderItem &source, FolderItem destination, bool topLevel = false);
QString installFile(const FolderItem &source, FolderItem target);

} // namespace installModule
