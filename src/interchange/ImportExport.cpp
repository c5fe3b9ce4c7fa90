#include "src/interchange/Interchange.h"

#include "src/interchange/DOCModule.h"
#include "src/document/RtfEditField.h"
#include "src/interchange/rtf/RtfImport.h"
#include "src/interchange/rtf/RtfStyledTarget.h"

#include "src/document/StyleOrder.h"
#include "src/document/docWindow.h"
#include "src/document/myEditClass.h"
#include "src/findmarks/Findmarks.h"
#include "src/document/DocumentCommands.h"
#include "src/document/SectionLookups.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/progressWindow.h"

#include "platform/core/TextEncoding.h"
#include "platform/files/AppleDouble.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/FileCheck.h"
#include "platform/files/FileType.h"
#include "platform/files/FolderItem.h"
#include "platform/files/ResourceFork.h"
#include "platform/ui/Application.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/dialogs/FileDialogs.h"
#include "platform/ui/dialogs/MsgBox.h"

using namespace GlobalsModule;

namespace Interchange {

bool refusedAsTooLarge(const FolderItem &file)
{
    if (!file || file.Directory() || file.Length() <= kMaxImportBytes)
        return false;
    Beep();
    MsgBox(QStringLiteral("\u201C") + file.Name() + QStringLiteral("\u201D is too large to import (")
           + QString::number(file.Length() / (1024 * 1024)) + QStringLiteral(" MB). Orvella imports files of up to ")
           + QString::number(kMaxImportBytes / (1024 * 1024)) + QStringLiteral(" MB."));
    return true;
}

std::optional<QByteArray> readFileBytes(const FolderItem &file)
{
    if (file.Directory() || refusedAsTooLarge(file))
        return std::nullopt;
    if (!file.IsVirtual()) {
        int err = 0;
        bool notAFile = false;
        const std::unique_ptr<QFile> in = FileCheck::openForReading(file.NativePath(), &err, &notAFile);
        if (notAFile) {
            Beep();
            MsgBox(FileCheck::notAFileMessage(file.NativePath()));
        }
        QByteArray bytes;
        if (!in || !FileCheck::readAtMost(*in, kMaxImportBytes, &bytes))
            return std::nullopt;
        return bytes;
    }
    FolderItem item = file;
    const std::shared_ptr<BinaryStream> stream = item.OpenAsBinaryFile(false);
    if (!stream)
        return std::nullopt;
    const QByteArray bytes = stream->Read(stream->Length());
    stream->Close();
    return bytes;
}

bool refusedAsNotRtf(const FolderItem &file, bool opening)
{
    if (!file || file.Directory())
        return false;
    FolderItem item = file;
    const std::shared_ptr<BinaryStream> stream = item.OpenAsBinaryFile(false);
    if (!stream)
        return false;
    const QByteArray head = stream->Read(std::min<qint64>(stream->Length(), RtfImport::kHeadBytes));
    stream->Close();
    if (RtfImport::beginsAsRtf(head))
        return false;
    Beep();
    MsgBox(QStringLiteral("\u201C") + file.Name() + QStringLiteral("\u201D cannot be ")
           + (opening ? QStringLiteral("opened") : QStringLiteral("imported"))
           + QStringLiteral(": it is not an RTF file (it does not begin with \u201C{\\rtf\u201D)."));
    return true;
}

std::optional<StyledText> readRtfStyled(const FolderItem &file, const QString &font, int size,
                                         const QStringList &styleNames)
{
    std::optional<QByteArray> bytes = readFileBytes(file);
    if (!bytes)
        return std::nullopt;
    RtfStyledTarget target;
    target.styleNames = styleNames;
    RtfImport::readRtf(*bytes, target);
    bytes.reset();
    std::vector<StyleRun> runs = target.takeRuns();
    for (StyleRun &run : runs) {
        if (run.Font.isEmpty())
            run.Font = font;
        if (run.Size <= 0)
            run.Size = size;
    }
    return StyledText(std::move(runs));
}

bool loadStyledText(const FolderItem &file, EditField &field)
{
    const auto sidecar = AppleDouble::readFor(file.NativePath());
    if (!sidecar || sidecar->resourceFork.isEmpty())
        return false;
    const auto fork = ResourceFork::fromBytes(sidecar->resourceFork);
    const QByteArray styl = fork ? fork->GetResource(QStringLiteral("styl"), 128) : QByteArray();
    if (styl.isEmpty())
        return false;
    field.SetTextAndStyle(Encodings::MacRoman.decode(readFileBytes(file).value_or(QByteArray())), styl);
    return true;
}

namespace {

// Files here carry Mac types only through their name's file-type row or a sidecar. RTF files
// get the RTF row's type, and a file of no known type (a Palm database, a name without an
// extension) has none; both are taken too, and the content decides.
bool importedType(const FolderItem &item)
{
    const QString type = item.MacType();
    return type.isEmpty() || type.compare(u"TEXT", Qt::CaseInsensitive) == 0
        || type.compare(u"PRC ", Qt::CaseInsensitive) == 0
        || type.compare(u"BINA", Qt::CaseInsensitive) == 0
        || type.compare(u"RTF ", Qt::CaseInsensitive) == 0;
}


} // namespace

bool refusedAsNotPalmDOC(const FolderItem &file, bool opening)
{
    const QString name = file.Name();
    if (!DOCModule::isPalmDatabaseName(name)) {
        const FileType *palmRow = FileTypeRegistry::byName(QStringLiteral("exportPalmDOC"));
        if (!palmRow || !palmRow->matchesFileName(name) || !readFileBytes(file).value_or(QByteArray()).contains('\0'))
            return false;
    }
    Beep();
    MsgBox(QStringLiteral("\u201C") + name + QStringLiteral("\u201D cannot be ")
           + (opening ? QStringLiteral("opened") : QStringLiteral("imported"))
           + QStringLiteral(": it is not a Palm DOC file that Orvella can read (it is damaged, cut short or of "
                            "another kind)."));
    return true;
}

void replaceTabs(EditField &buffer)
{
    if (gTabWidth == QLatin1String("<tab>") || !buffer.Text().contains(u'\t'))
        return;
    buffer.setStyledText(withTabsReplaced(buffer.StyledText()));
}

StyledText withTabsReplaced(StyledText styled)
{
    if (gTabWidth == QLatin1String("<tab>"))
        return styled;
    int first = 0;
    while (first < styled.StyleRunCount() && !styled.StyleRun(first).Text.contains(u'\t'))
        ++first;
    if (first == styled.StyleRunCount())
        return styled;
    // Run by run, so the replacement takes the style of the tab it replaces.
    std::vector<StyleRun> runs;
    runs.reserve(size_t(styled.StyleRunCount()));
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        runs.push_back(styled.StyleRun(i));
        if (i >= first)
            runs.back().Text.replace(u'\t', gTabWidth);
    }
    return StyledText(std::move(runs));
}

QString decodePlainText(const QByteArray &bytes)
{
    QString text = Encodings::UTF8.decode(bytes);
    if (text.contains(QChar::ReplacementCharacter))
        text = Encodings::WindowsLatin1.decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(u'\n', u'\r');
    return text;
}

void menuImportFolder(docWindow &doc)
{
    gImportFolder = SelectFolder(QStringLiteral("Import Folder"));
    if (gImportFolder)
        importDoc(doc);
}

void menuImportFile(docWindow &doc)
{
    const FolderItem file = GetOpenFolderItem(QStringLiteral("exporttext;exportRTF;exportPalmDOC;binary"), QString(),
                                              FolderItem(), QStringLiteral("Import File"));
    if (file)
        importFile(doc, file);
}

void importDoc(docWindow &doc)
{
    const FolderItem folder = gImportFolder;
    const int count = folder ? folder.Count() : 0;
    if (count >= 1) {
        progressWindow &progress = progressWindow::get();
        progress.startProgress(QStringLiteral("Importing files..."), QString(), count);
        for (int i = 1; i <= count; ++i) {
            const FolderItem item = folder.Item(i);
            progress.updateProgress(
                QStringLiteral("Importing file \"%1\"...").arg(item ? item.Name() : QString()), 1);
            if (item && !item.Directory() && item.Visible() && importedType(item))
                importFile(doc, item);
        }
        progress.stopProgress();
    }
    gImportFolder = FolderItem();
    Findmarks::buildNamedBookmarks(doc);
}

void importFile(docWindow &doc, const FolderItem &file)
{
    if (!file || !file.Exists() || file.Directory() || refusedAsTooLarge(file))
        return;
    myEditClass &buffer = *doc.hiddenEdit4;
    buffer.setText(QString());
    buffer.setTextFont(gDefaultFont);
    buffer.setTextSize(gDefaultSize);

    const QString name = file.Name();
    if (RtfImport::isRtfName(name)) {
        if (refusedAsNotRtf(file))
            return;
        const std::optional<StyledText> rtf = readRtfStyled(file, doc.hiddenEdit->TextFont(), doc.hiddenEdit->TextSize(),
                                                                     Stylesheets::styleNames(doc));
        if (rtf)
            documentCommands().sections().addDroppedSection(doc, name, rtf->Text(), rtf);
        return;
    }

    const std::optional<QString> docText = DOCModule::readPalmDOC(file);
    if (docText) {
        buffer.setText(*docText);
    } else if (refusedAsNotPalmDOC(file)) {
        return;
    } else if (file.MacCreator().compare(u"ttxt", Qt::CaseInsensitive) != 0
               || !loadStyledText(file, buffer)) {
        // A file of no known type holding zero bytes is binary data, not text.
        const QByteArray bytes = readFileBytes(file).value_or(QByteArray());
        if (!file.MacType().isEmpty() || !bytes.contains('\0'))
            buffer.setText(decodePlainText(bytes));
    }
    if (buffer.Text().isEmpty())
        return;
    replaceTabs(buffer);

    TextClass record;
    record.name = Sections::returnValidName(doc, name);
    record.text = buffer.Text();
    record.sText = buffer.StyledText();
    doc.theText.append(record);
    doc.topicsList->AddRow(record.name);
    doc.textHasChanged(true);
}

} // namespace Interchange
