/*
 * Maps the user's standard folders to FolderItems and keeps one temporary folder per process. That
 * folder's path lives in a function-local static, so the first call makes the folder and the
 * static's destructor deletes it at normal exit, unless removeTemporary has done so before.
 */
#include "platform/files/SpecialFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace SpecialFolder {
namespace {

FolderItem standard(QStandardPaths::StandardLocation location)
{
    return GetFolderItem(QStandardPaths::writableLocation(location));
}

// Owns the process's temporary folder and removes it at exit.
struct TemporaryFolder {
    QString path;

    TemporaryFolder()
    {
        QString base = QCoreApplication::applicationName().toLower().remove(QLatin1Char('/'));
        if (base.isEmpty())
            base = QStringLiteral("app");
        // mkdtemp overwrites the six X's in place, hence a writable byte array in the file
        // system's encoding. An application named "My/App" gets "myapp-" and six characters chosen
        // by the system.
        QByteArray pattern = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + base + QStringLiteral("-XXXXXX"));
        if (::mkdtemp(pattern.data()))
            path = QFile::decodeName(pattern);
    }

    ~TemporaryFolder()
    {
        if (FolderItem item = path.isEmpty() ? FolderItem() : GetFolderItem(path))
            item.Delete();
    }
};

} // namespace

FolderItem Preferences() { return standard(QStandardPaths::GenericConfigLocation); }
FolderItem ApplicationData() { return standard(QStandardPaths::GenericDataLocation); }
FolderItem Documents() { return standard(QStandardPaths::DocumentsLocation); }
FolderItem Desktop() { return standard(QStandardPaths::DesktopLocation); }

namespace {

TemporaryFolder &temporaryFolder()
{
    static TemporaryFolder folder;
    return folder;
}

} // namespace

FolderItem Temporary() { return GetFolderItem(temporaryFolder().path); }

void removeTemporary()
{
    TemporaryFolder &folder = temporaryFolder();
    if (FolderItem item = GetFolderItem(folder.path))
        item.Delete();
    // An empty path tells the destructor that nothing is left to delete, should it still run.
    folder.path.clear();
}

} // namespace SpecialFolder
