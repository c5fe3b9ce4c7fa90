#include "platform/ui/dialogs/FileDialogs.h"

#include "platform/files/FileType.h"
#include "platform/ui/dialogs/ModalHook.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

#include <functional>

QStringList fileDialogNameFilters(const QString &filter, const QString &allKindsLabel)
{
    QStringList out;
    QStringList allPatterns;
    bool anyFile = !allKindsLabel.isEmpty();
    for (const QString &raw : filter.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = raw.trimmed();
        if (name.isEmpty())
            continue;
        QStringList patterns;
        QString label = name;
        if (const FileType *type = FileTypeRegistry::byName(name)) {
            label = type->DisplayName();
            for (const QString &ext : type->extensionList())
                patterns << QStringLiteral("*.") + ext;
            if (patterns.isEmpty())
                anyFile = true;
        } else {
            patterns << QStringLiteral("*.") + name;
            if (const FileType *owner = FileTypeRegistry::forFileName(QStringLiteral("x.") + name))
                label = owner->DisplayName();
        }
        for (const QString &pattern : patterns)
            if (!allPatterns.contains(pattern))
                allPatterns << pattern;
        if (!patterns.isEmpty())
            out << label + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    if (out.isEmpty() || anyFile)
        out << QStringLiteral("All files (*)");
    if (!allKindsLabel.isEmpty() && !allPatterns.isEmpty())
        out.prepend(allKindsLabel + QStringLiteral(" (") + allPatterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    return out;
}

namespace {

// The extensions a save of fileType should end in: the registry row's, or the name itself when
// the registry lacks it (as the filters take it); none for several types or an extension-less one.
QStringList saveExtensions(const QString &fileType)
{
    const QString name = fileType.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char(';')))
        return {};
    if (const FileType *type = FileTypeRegistry::byName(name))
        return type->extensionList();
    return {name};
}

// A chosen name that does not end in one of the type's extensions gets the first one, so the
// file can be recognised when it is opened again.
QString withTypeExtension(const QString &path, const QStringList &extensions)
{
    if (path.isEmpty() || extensions.isEmpty())
        return path;
    const QString fileName = path.section(QLatin1Char('/'), -1);
    for (const QString &ext : extensions)
        if (fileName.endsWith(QLatin1Char('.') + ext, Qt::CaseInsensitive))
            return path;
    return path + QLatin1Char('.') + extensions.first();
}

StartFolderSource &startFolderSource()
{
    static StartFolderSource source;
    return source;
}

QString askPath(ModalRequest &request, const std::function<QString()> &real)
{
    if (ModalHook::handleRequest(request))
        return request.path;
    return real();
}

} // namespace

StartFolderSource setFileDialogStartFolderSource(StartFolderSource source)
{
    StartFolderSource previous = std::move(startFolderSource());
    startFolderSource() = std::move(source);
    return previous;
}

QString fileDialogStartFolder(const FolderItem &startFolder)
{
    auto usable = [](const FolderItem &folder) {
        return folder && folder.Directory() && QDir(folder.NativePath()).exists();
    };
    if (usable(startFolder))
        return startFolder.NativePath();
    if (const StartFolderSource &source = startFolderSource())
        if (const FolderItem folder = source(); usable(folder))
            return folder.NativePath();
    return QDir::homePath();
}

FolderItem GetOpenFolderItem(const QString &filter, const QString &allKindsLabel, const FolderItem &startFolder,
                             const QString &title)
{
    ModalRequest request(ModalRequest::Kind::OpenFile);
    request.title = title;
    request.filter = filter;
    request.allKindsLabel = allKindsLabel;
    request.folder = fileDialogStartFolder(startFolder);
    const QString path = askPath(request, [&] {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, request.folder,
                                            fileDialogNameFilters(filter, allKindsLabel).join(QStringLiteral(";;")));
    });
    return path.isEmpty() ? FolderItem() : GetFolderItem(path);
}

FolderItem GetSaveFolderItem(const QString &fileType, const QString &defaultName, const FolderItem &startFolder,
                             bool askToReplace)
{
    ModalRequest request(ModalRequest::Kind::SaveFile);
    request.filter = fileType;
    request.proposedName = defaultName;
    request.folder = fileDialogStartFolder(startFolder);
    const QStringList extensions = saveExtensions(fileType);
    const QString path = withTypeExtension(askPath(request, [&] {
        QFileDialog dialog(QApplication::activeWindow());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !askToReplace);
        dialog.setNameFilters(fileDialogNameFilters(fileType));
        // Lets the dialog's own overwrite question see the name the file will really have.
        if (!extensions.isEmpty())
            dialog.setDefaultSuffix(extensions.first());
        dialog.setDirectory(request.folder);
        dialog.selectFile(defaultName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().first();
    }), extensions);
    return path.isEmpty() ? FolderItem() : GetFolderItem(path);
}

FolderItem SelectFolder(const QString &prompt, const FolderItem &startFolder)
{
    ModalRequest request(ModalRequest::Kind::SelectFolder);
    request.prompt = prompt;
    request.folder = fileDialogStartFolder(startFolder);
    const QString path = askPath(request, [&] {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), prompt, request.folder);
    });
    return path.isEmpty() ? FolderItem() : GetFolderItem(path);
}
