#include "src/shared/installModule.h"

#include "src/shared/FileUtils.h"
#include "src/shared/ResourceText.h"

#include "platform/core/Base64.h"
#include "platform/files/AtomicSave.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/SpecialFolder.h"
#include "platform/files/VirtualVolume.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace installModule {

namespace {

bool hasPrefix(const QString &name)
{
    return name.startsWith(QLatin1Char('#'));
}

QString failure(const QString &what, const FolderItem &item)
{
    return what + QStringLiteral(" \"") + (item ? item.Name() : QString()) + QLatin1Char('"');
}

// The visible items of a folder in its order (an unreadable folder gives none).
QList<FolderItem> visibleItems(const FolderItem &folder)
{
    return FileUtils::contents(folder, QString(), true).value_or(QList<FolderItem>());
}

// A "#" file takes the place of what is installed under its name. The copy is made beside it
// first and renamed over it, so a copy that fails (a full disk) leaves the installed file.
QString replaceFile(const FolderItem &source, const FolderItem &target)
{
    const FolderItem parent = target.Parent();
    FolderItem copy = parent ? parent.Child(QLatin1Char('.') + target.Name() + QStringLiteral(".installing"))
                             : FolderItem();
    if (!copy)
        return failure(QStringLiteral("Cannot install"), target);
    FileUtils::deleteFolder(copy);
    FolderItem from = source;
    from.CopyFileTo(copy);
    if (from.LastErrorCode() != 0 || !copy.Exists()) {
        FileUtils::deleteFolder(copy);
        return failure(QStringLiteral("Cannot install"), target);
    }
    // A folder of that name cannot be renamed over; it goes first.
    if (target.Directory() && !target.IsAlias())
        FileUtils::deleteFolder(target);
    if (std::rename(QFile::encodeName(copy.NativePath()).constData(),
                    QFile::encodeName(target.NativePath()).constData()) != 0) {
        FileUtils::deleteFolder(copy);
        return failure(QStringLiteral("Cannot install"), target);
    }
    return QString();
}

} // namespace

QString convertFromB64(const QString &text, FolderItem file)
{
    if (!file)
        return QStringLiteral("No temporary folder for the package");
    if (file.Exists())
        FileUtils::deleteFolder(file);
    if (!AtomicSave::write(file, DecodeBase64(text), QStringLiteral(".bin")).isEmpty())
        return failure(QStringLiteral("Cannot write"), file);
    return QString();
}

QString restoreVV(FolderItem volumeFile, const FolderItem &destination)
{
    if (!volumeFile || !volumeFile.Exists() || !destination || !destination.Exists())
        return QStringLiteral("The package could not be unpacked");
    auto volume = volumeFile.OpenAsVirtualVolume();
    if (!volume)
        return QStringLiteral("The package is damaged");
    for (const FolderItem &item : visibleItems(volume->Root())) {
        const QString error = item.Directory() ? vvRestoreFolder(item, destination)
                                               : vvRestoreFile(item, destination);
        if (!error.isEmpty())
            return error;
    }
    return QString();
}

QString vvRestoreFolder(const FolderItem &source, const FolderItem &parent)
{
    FolderItem folder = parent.Child(source.Name());
    if (!folder)
        return failure(QStringLiteral("Bad name"), source);
    folder.CreateAsFolder();
    if (!folder.Exists() || !folder.Directory())
        return failure(QStringLiteral("Cannot create"), folder);
    for (const FolderItem &item : visibleItems(source)) {
        const QString error = item.Directory() ? vvRestoreFolder(item, folder) : vvRestoreFile(item, folder);
        if (!error.isEmpty())
            return error;
    }
    return QString();
}

QString vvRestoreFile(const FolderItem &source, const FolderItem &parent)
{
    FolderItem target = parent.Child(source.Name());
    if (!target)
        return failure(QStringLiteral("Bad name"), source);
    if (target.Exists())
        FileUtils::deleteFolder(target);
    FolderItem from = source;
    auto in = from.OpenAsBinaryFile(false);
    if (!in)
        return failure(QStringLiteral("Cannot read"), source);
    if (!AtomicSave::write(target, in->Read(in->Length()), source.MacType()).isEmpty())
        return failure(QStringLiteral("Cannot write"), target);
    return QString();
}

QString installFolder(const FolderItem &source, FolderItem destination, bool topLevel)
{
    if (hasPrefix(source.Name()))
        FileUtils::deleteFolder(destination);
    if (destination.Exists() && !isFullinstall && !topLevel)
        return QString();
    if (!destination.Exists())
        destination.CreateAsFolder();
    if (!destination.Exists() || !destination.Directory())
        return failure(QStringLiteral("Cannot create"), destination);
    QString firstError;
    for (const FolderItem &item : visibleItems(source)) {
        QString name = item.Name();
        if (hasPrefix(name))
            name = name.mid(1);
        const FolderItem target = destination.Child(name);
        QString error;
        if (!target)
            error = failure(QStringLiteral("Bad name"), item);
        else if (item.Directory())
            error = installFolder(item, target);
        else
            error = installFile(item, target);
        if (firstError.isEmpty())
            firstError = error;
    }
    return firstError;
}

QString installFile(const FolderItem &source, FolderItem target)
{
    if (hasPrefix(source.Name()))
        return replaceFile(source, target);
    if (target.Exists())
        return QString(); // a plain file never replaces the user's
    FolderItem from = source;
    from.CopyFileTo(target);
    if (!target.Exists())
        return failure(QStringLiteral("Cannot install"), target);
    return QString();
}

QString runInstaller(const QString &package, const QString &appName, bool fullInstall)
{
    const QString text = package.isEmpty() ? ResourceText::text(1009) : package;
    const QString name = appName.isEmpty() ? FileUtils::returnAppName() : appName;
    isFullinstall = fullInstall;

    QString error;
    const FolderItem temporary = SpecialFolder::Temporary();
    FolderItem packageFile =
        temporary ? temporary.Child(name + QStringLiteral(" install files.vv")) : FolderItem();
    if (packageFile && packageFile.Exists())
        FileUtils::deleteFolder(packageFile);
    error = convertFromB64(text, packageFile);

    FolderItem tree;
    if (error.isEmpty()) {
        QTemporaryDir unpacked(temporary.NativePath() + QLatin1Char('/') + name + QStringLiteral("-XXXXXX"));
        unpacked.setAutoRemove(false);
        tree = unpacked.isValid() ? GetFolderItem(unpacked.path()) : FolderItem();
        if (!tree || !tree.Exists())
            error = QStringLiteral("No temporary folder to unpack into");
    }
    if (error.isEmpty())
        error = restoreVV(packageFile, tree);
    if (error.isEmpty()) {
        const FolderItem data = SpecialFolder::ApplicationData();
        if (data && !data.Exists())
            QDir().mkpath(data.NativePath());
        FolderItem support = data ? data.Child(name) : FolderItem();
        if (!support)
            error = QStringLiteral("No application-data folder");
        else
            error = installFolder(tree, support, true);
    }
    if (tree)
        FileUtils::deleteFolder(tree);

    if (!error.isEmpty())
        MsgBox(QStringLiteral("The support files could not be installed (%1). Orvella will run "
                              "without them.")
                   .arg(error));
    return error;
}

} // namespace installModule
