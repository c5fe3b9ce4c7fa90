#include "platform/ui/dialogs/FileDialogs.h"

#include "platform/files/FileType.h"
#include "platform/files/NativeName.h"
#include "platform/ui/dialogs/ModalHook.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QMessageBox>

#include <sys/stat.h>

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

// The folder of the file or folder last chosen in any of the dialogs.
QString &lastChosenFolder()
{
    static QString folder;
    return folder;
}

// Remembers where a chosen path lies (a chosen folder is itself the place) and gives the path.
QString remembered(const QString &path, bool chosenFolder = false)
{
    if (!path.isEmpty())
        lastChosenFolder() = chosenFolder ? path : QFileInfo(path).absolutePath();
    return path;
}

// Qt's dialogs cannot hand back a name that is not UTF-8: Qt's own dialog does not list it (Qt
// leaves such entries out of every folder it reads), and a native one gives it with U+FFFD in
// place of each such byte. The name the user typed as this system shows it ("caf\xE9.ovx") or
// the one a dialog gave is matched with the entries of its folder, read with readdir
// (NativeName::fromShown), and the proposed name stands for itself.
QString askPath(ModalRequest &request, const std::function<QString()> &real, const QString &proposal = {})
{
    if (ModalHook::handleRequest(request))
        return NativeName::fromShown(request.path, proposal);
    return NativeName::fromShown(real(), proposal);
}

enum class Entry { None, File, Folder };

Entry entryAt(const QString &path)
{
    struct stat st {};
    if (::stat(NativeName::encode(path).constData(), &st) != 0)
        return Entry::None;
    return S_ISDIR(st.st_mode) ? Entry::Folder : Entry::File;
}

// Qt's dialog, taking what was typed for a name that is not UTF-8 (Qt's own dialog refuses a
// name it finds no file of, and asks nothing about replacing one). An open dialog is set up with
// choosing(Entry::File): it takes any name, as Qt's would an existing one, and refuses here
// what names no file. chosen() is the path the user chose, with the name's bytes.
class NameKeepingDialog : public QFileDialog {
public:
    NameKeepingDialog(QWidget *parent, const QString &title, const QString &folder, const QString &proposal = {})
        : QFileDialog(parent, title), proposal_(proposal)
    {
        // A folder whose name is not UTF-8 cannot be shown: the dialog starts in the nearest one
        // above it that can.
        QString shown = folder;
        while (shown.size() > 1 && NativeName::lossy(shown) != shown)
            shown = shown.left(qMax(qsizetype(1), shown.lastIndexOf(QLatin1Char('/'))));
        setDirectory(shown);
    }

    // What an open dialog must be given: an existing file, or an existing folder.
    void choosing(Entry wanted)
    {
        wanted_ = wanted;
        setFileMode(wanted == Entry::Folder ? Directory : AnyFile);
        if (wanted == Entry::Folder)
            setOption(ShowDirsOnly);
    }

    QString chosen() const { return chosen_; }

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (files.size() != 1) {
            QFileDialog::accept();
            if (result() == Accepted && !selectedFiles().isEmpty())
                chosen_ = selectedFiles().first();
            return;
        }
        const QString resolved = NativeName::fromShown(files.first(), proposal_);
        const Entry entry = entryAt(resolved);
        if (acceptMode() == AcceptSave) {
            if (resolved == files.first() || entry == Entry::Folder) {
                QFileDialog::accept(); // Qt's own questions, or into the folder
                if (result() == Accepted)
                    chosen_ = resolved;
                return;
            }
            if (entry == Entry::File && !testOption(DontConfirmOverwrite) && !askToReplace(resolved))
                return;
        } else if (entry == Entry::Folder && wanted_ == Entry::File) {
            // Into the folder, when Qt can show it.
            if (resolved == files.first())
                QFileDialog::accept();
            return;
        } else if (entry != wanted_) {
            QMessageBox::warning(this, windowTitle(),
                                 QFileDialog::tr("%1\nFile not found.\nPlease verify the correct file name was given.")
                                     .arg(NativeName::display(resolved.section(QLatin1Char('/'), -1))));
            return;
        }
        chosen_ = resolved;
        QDialog::accept();
    }

private:
    bool askToReplace(const QString &path)
    {
        const QString name = NativeName::display(path.section(QLatin1Char('/'), -1));
        return QMessageBox::warning(this, windowTitle(),
                                    QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(name),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    }

    QString proposal_;
    Entry wanted_ = Entry::None;
    QString chosen_;
};

QString runDialog(NameKeepingDialog &dialog)
{
    return dialog.exec() == QDialog::Accepted ? dialog.chosen() : QString();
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
    if (const FolderItem last = GetFolderItem(lastChosenFolder()); !lastChosenFolder().isEmpty() && usable(last))
        return last.NativePath();
    return QDir::homePath();
}

void forgetLastChosenFolder() { lastChosenFolder().clear(); }

FolderItem GetOpenFolderItem(const QString &filter, const QString &allKindsLabel, const FolderItem &startFolder,
                             const QString &title)
{
    ModalRequest request(ModalRequest::Kind::OpenFile);
    request.title = title;
    request.filter = filter;
    request.allKindsLabel = allKindsLabel;
    request.folder = fileDialogStartFolder(startFolder);
    const QString path = remembered(askPath(request, [&] {
        NameKeepingDialog dialog(QApplication::activeWindow(), title, request.folder);
        dialog.choosing(Entry::File);
        dialog.setNameFilters(fileDialogNameFilters(filter, allKindsLabel));
        return runDialog(dialog);
    }));
    return path.isEmpty() ? FolderItem() : GetFolderItem(path);
}

FolderItem GetSaveFolderItem(const QString &fileType, const QString &defaultName, const FolderItem &startFolder,
                             bool askToReplace)
{
    ModalRequest request(ModalRequest::Kind::SaveFile);
    request.filter = fileType;
    request.proposedName = NativeName::display(defaultName);
    request.folder = fileDialogStartFolder(startFolder);
    const QStringList extensions = saveExtensions(fileType);
    const QString path = withTypeExtension(askPath(request, [&] {
        NameKeepingDialog dialog(QApplication::activeWindow(), QString(), request.folder, defaultName);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !askToReplace);
        dialog.setNameFilters(fileDialogNameFilters(fileType));
        // Lets the dialog's own overwrite question see the name the file will really have.
        if (!extensions.isEmpty())
            dialog.setDefaultSuffix(extensions.first());
        dialog.selectFile(request.proposedName);
        return runDialog(dialog);
    }, defaultName), extensions);
    remembered(path);
    return path.isEmpty() ? FolderItem() : GetFolderItem(path);
}

FolderItem SelectFolder(const QString &prompt, const FolderItem &startFolder)
{
    ModalRequest request(ModalRequest::Kind::SelectFolder);
    request.prompt = prompt;
    request.folder = fileDialogStartFolder(startFolder);
    const QString path = remembered(askPath(request, [&] {
        NameKeepingDialog dialog(QApplication::activeWindow(), prompt, request.folder);
        dialog.choosing(Entry::Folder);
        return runDialog(dialog);
    }), true);
    return path.isEmpty() ? FolderItem() : GetFolderItem(path);
}
