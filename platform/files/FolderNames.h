#pragma once

#include <QString>
#include <QStringList>

// The names in a folder that begin with a given text, for the look a save takes for what earlier
// writers left behind there. The first look into a folder reads its names; later looks are
// answered from that copy, which the system's notices of changes (inotify) keep up to date, so
// that a save into a folder of thousands of files does not read them all again. A folder the
// system cannot watch is read at every look.
namespace FolderNames {

QStringList startingWith(const QString &folder, const QString &prefix);

} // namespace FolderNames
