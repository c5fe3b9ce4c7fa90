#include "platform/ui/dialogs/FileDialogs.h"

#include "platform/files/FileType.h"
#include "platform/ui/dialogs/ModalHook.h"

#include <QApplication>
#include <QFileDialog>

#include <functional>

QStringList fileDialogNameFilters(const QString &filter)
{
    QStringList out;
    bool anyFile = false;
    for (const QString &raw : filter.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = raw.trimmed();
        if (name.isEmpty())
            continue;
        QStringList patterns;
        QString label = name;
        if (const FileType *type = FileTypeRegistry::byName(name)) {
            label = type->Name();
            for (const QString &ext : type->extensionList())
                patterns << QStringLiteral("*.") + ext;
            if (patterns.isEmpty())
                anyFile = true;
        } else {
            patterns << QStringLiteral("*.") + name;
        }
        if (!patterns.isEmpty())
            out << label + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    if (out.isEmpty() || anyFile)
        out << QStringLiteral("All Files (*)");
    return out;
}

namespace {

QString askPath(ModalRequest &request, const std::function<QString()> &real)
{
    if (ModalHook::handleRequest(request))
        return request.path;
    return real();
}

} // namespace

FolderItem GetOpenFolderItem(const QString &filter)
{
    ModalRequest request(ModalRequest::Kind::OpenFile);
    request.filter = filter;
    const QString path = askPath(request, [&] {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(),
                                            fileDialogNameFilters(filter).join(QStringLiteral(";;")));
    });
    return path.isEmpty() ? FolderItem() : GetFolderItem(path);
}

FolderItem GetSaveFolderItem(const QString &fileType, const QString &defaultName)
{
    ModalRequest request(ModalRequest::Kind::SaveFile);
    request.filter = fileType;
    request.proposedName = defaultName;
    const QString path = askPath(request, [&] {
        QFileDialog dialog(QApplication::activeWindow());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(fileDialogNameFilters(fileType));
        dialog.selectFile(defaultName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().first();
    });
    return path.isEmpty() ? FolderItem() : GetFolderItem(path);
}

FolderItem SelectFolder(const QString &prompt)
{
    ModalRequest request(ModalRequest::Kind::SelectFolder);
    request.prompt = prompt;
    const QString path = askPath(request, [&] {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), prompt);
    });
    return path.isEmpty() ? FolderItem() : GetFolderItem(path);
}
