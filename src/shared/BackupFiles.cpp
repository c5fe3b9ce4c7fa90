/*
 * Picks the numbered file in a folder that the next backup goes to, and copies the document there.
 * The searches build each candidate's name from its number and put it through the same test,
 * passedOver, so neither can hand out a file the other refuses. A free number wins; with none
 * left, the oldest backup is replaced. An empty FolderItem means there is nowhere to write, and
 * writeBackupCopy turns that into an error text.
 */
#include "src/shared/BackupFiles.h"

#include "src/shared/PreferenceValues.h"

#include "platform/core/Date.h"
#include "platform/core/Strings.h"
#include "platform/files/AtomicSave.h"
#include "platform/files/NativeName.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace GlobalsModule {

namespace {

bool isUsable(const FolderItem &folder)
{
    return folder && folder.Exists() && folder.Directory();
}

bool passedOver(const FolderItem &folder, const QString &name, const FolderItem &backup,
                const QStringList &avoid)
{
    if (!backup)
        return true;
    const QString path = backup.NativePath();
    const FolderItem own = folder.Child(name);
    if (backup == own || avoid.contains(path))
        return true;
    // A name that is a link, a pipe or a device is never written through: the copy would land
    // where it leads, outside the backups.
    struct stat st {};
    // lstat looks at the name itself and not at its target, so a link whose target is gone is
    // refused too. When lstat fails, as for a name not yet in use, the checks go on.
    if (::lstat(NativeName::encode(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return true;
    // The same file under another spelling: the folder reached through a link, or a backup name
    // that is itself a link to a document. Writing there would replace that document.
    const QString real = NativeName::canonical(path);
    // Without this, an empty result would match any path in avoid that also resolves to nothing.
    if (real.isEmpty())
        return false;
    if (own && NativeName::canonical(own.NativePath()) == real)
        return true;
    for (const QString &p : avoid) {
        if (NativeName::canonical(p) == real)
            return true;
    }
    return false;
}

} // namespace

FolderItem returnBackupFileFolderitem(const FolderItem &folder, const QString &name, int n)
{
    if (!folder)
        return FolderItem();
    // "Report.ovx" with number 7 gives "Report 007.ovx"; number 1000 keeps all four digits.
    const QString stem = ReplaceAll(name, QStringLiteral(".ovx"), QString()).left(24);
    const QString number = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
    return folder.Child(stem + QLatin1Char(' ') + number + QStringLiteral(".ovx"));
}

FolderItem returnBackupFile(const FolderItem &folder, const QString &name, const QStringList &avoid)
{
    if (!isUsable(folder))
        return FolderItem();
    for (int n = 1; n <= gMaxAutoBackup; ++n) {
        const FolderItem f = returnBackupFileFolderitem(folder, name, n);
        if (passedOver(folder, name, f, avoid))
            continue;
        if (!f.Exists())
            return f;
    }
    return returnOldestBackupFile(folder, name, avoid);
}

QString linkedBackupName(const FolderItem &folder, const QString &name)
{
    if (!isUsable(folder))
        return QString();
    // Looks at number 1 even when gMaxAutoBackup is below 1, because returnOldestBackupFile falls
    // back to that number then.
    for (int n = 1; n <= std::max(gMaxAutoBackup, 1); ++n) {
        const FolderItem f = returnBackupFileFolderitem(folder, name, n);
        struct stat st {};
        if (f && ::lstat(NativeName::encode(f.NativePath()).constData(), &st) == 0 && S_ISLNK(st.st_mode))
            return f.Name();
    }
    return QString();
}

FolderItem returnOldestBackupFile(const FolderItem &folder, const QString &name, const QStringList &avoid)
{
    if (!isUsable(folder))
        return FolderItem();
    // Starting from now keeps a backup dated in the future from being chosen by its date.
    double oldest = Date().TotalSeconds();
    int chosen = 0;
    for (int n = 1; n <= gMaxAutoBackup; ++n) {
        const FolderItem f = returnBackupFileFolderitem(folder, name, n);
        if (passedOver(folder, name, f, avoid))
            continue;
        if (chosen == 0)
            chosen = n; // the fallback: the lowest number that may be written
        if (f.Exists() && f.ModificationDate().TotalSeconds() < oldest) {
            oldest = f.ModificationDate().TotalSeconds();
            chosen = n;
        }
    }
    // The loop has not run in this case, so number 1 is set here without having been tested.
    if (gMaxAutoBackup < 1)
        chosen = 1;
    if (chosen == 0)
        return FolderItem();
    const FolderItem f = returnBackupFileFolderitem(folder, name, chosen);
    // Tests the choice again, which matters for the number 1 forced above.
    return passedOver(folder, name, f, avoid) ? FolderItem() : f;
}

bool writeBackupCopy(const FolderItem &document, const FolderItem &backup, QString *why)
{
    QString error;
    if (!document || !backup)
        error = QStringLiteral("There is no file to copy");
    else if (!document.Exists() || document.Directory())
        error = QString::fromLocal8Bit(std::strerror(document.Exists() ? EISDIR : ENOENT));
    else
        error = AtomicSave::copy(document, backup);
    // Also set on success, to an empty text, so a reason from an earlier call does not linger.
    if (why)
        *why = error;
    return error.isEmpty();
}

} // namespace GlobalsModule
