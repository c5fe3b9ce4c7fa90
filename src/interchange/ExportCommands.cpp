// File > Export as Text, as RTF and as Palm DOC.

#include "src/interchange/Interchange.h"

#include "src/document/DocumentCommands.h"
#include "src/document/docWindow.h"
#include "src/document/myEditClass.h"
#include "src/interchange/DOCModule.h"
#include "src/interchange/ExportNames.h"
#include "src/interchange/OutputCodes.h"
#include "src/interchange/RTFexporter.h"
#include "src/interchange/SectionOutput.h"
#include "src/shared/progressWindow.h"

#include "platform/files/AtomicSave.h"
#include "platform/files/FileCheck.h"
#include "platform/files/FolderItem.h"
#include "platform/ui/Application.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/dialogs/FileDialogs.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <optional>


namespace {

// A one-section text export of more characters than this shows the progress window.
constexpr int kTextProgressAbove = 30000;

enum class Kind { Text, RTF, PalmDOC };

// The progress window for the length of an export, in front of every other window.
class ExportProgress {
public:
    ExportProgress(const QString &title, const QString &label)
    {
        progressWindow &progress = progressWindow::get();
        progress.startProgress(title, label, 0);
        progress.setBlocksOtherWindows(true);
    }
    ~ExportProgress() { progressWindow::get().stopProgress(); }
    ExportProgress(const ExportProgress &) = delete;
    ExportProgress &operator=(const ExportProgress &) = delete;
};

QString selectedRowName(const docWindow &doc)
{
    const int row = doc.topicsList->ListIndex();
    return row >= 0 ? doc.topicsList->List(row) : QString();
}

// The proposed name for several sections: the document's name without its own ending.
QString documentName(const docWindow &doc, const QString &ending)
{
    return ExportNames::fileName(ExportNames::documentBaseName(doc.Title()), ending);
}

// The chosen sections, one by itself or several joined, with their inserts expanded, in the runs
// the hidden buffer would hold; none when the window closed meanwhile. With codes, the codes of
// every removal that stand in the text found in the same pass as the inserts.
std::optional<StyledText> preparedText(docWindow &doc, const QStringList &chosen, Kind kind,
                                       Interchange::CodesFound *codes = nullptr)
{
    if (doc.theText.size() < 2)
        return std::nullopt;
    const Interchange::SectionSnapshot sections(doc);
    const EditField &buffer = *doc.hiddenEdit4;
    StyledText text;
    if (chosen.size() == 1) {
        const TextClass &section = doc.theText[sections.number(chosen[0])];
        if (kind == Kind::Text || !section.sText)
            text = Interchange::plainInBufferForm(section.text, buffer);
        else
            text = Interchange::inBufferForm(*section.sText, buffer);
    } else {
        doc.exportKind = kind == Kind::RTF ? QStringLiteral("RTF") : QStringLiteral("TEXT");
        text = Interchange::combinedInBufferForm(doc, sections, chosen, buffer);
    }
    doc.nestedCount = 0;
    const std::optional<Interchange::CodesFound> found =
        Interchange::expandInBufferForm(doc, sections, text, buffer, Interchange::AllCodes);
    if (!found)
        return std::nullopt;
    if (codes)
        *codes = *found;
    return text;
}

bool removeAllCodes(docWindow &doc, StyledText &text)
{
    return Interchange::removeOutputCodes(doc, text, Interchange::AllCodes);
}

void reportFailure(const FolderItem &file, const QString &error)
{
    Beep();
    // A pipe, a device or a socket is refused before anything is written: the refusal says it all.
    if (error == FileCheck::notAFileToWriteMessage(file.NativePath()))
        MsgBox(error);
    else
        MsgBox(QStringLiteral("The file \u201C") + file.Name() + QStringLiteral("\u201D could not be written. ") + error);
}

void writeFile(const FolderItem &file, const QByteArray &bytes, const QString &fileType)
{
    const QString error = AtomicSave::write(file, bytes, fileType);
    if (!error.isEmpty())
        reportFailure(file, error);
}

void textExport(docWindow &doc, StyledText text, const QString &defaultName, bool progressWhenLong)
{
    WindowRef<docWindow> alive(&doc);
    const FolderItem file = GetSaveFolderItem(QStringLiteral("exporttext"), defaultName);
    if (!file || !alive.isOpen())
        return;
    std::optional<ExportProgress> progress;
    if (progressWhenLong && text.Length() > kTextProgressAbove)
        progress.emplace(QStringLiteral("Saving file \"") + file.Name() + QStringLiteral("\"..."), QString());
    if (removeAllCodes(doc, text))
        writeFile(file, ExportNames::withLineFeeds(text.Text()).toUtf8(), QStringLiteral("exporttext"));
}

void rtfExport(docWindow &doc, StyledText text, const QString &defaultName, bool /*flag: the writer has no use for it*/)
{
    WindowRef<docWindow> alive(&doc);
    const FolderItem file = GetSaveFolderItem(QStringLiteral("exportRTF"), defaultName);
    if (!file || !alive.isOpen() || !removeAllCodes(doc, text))
        return;
    const QString rtf = RTFexporter::convertToRTF(text);
    // Every character of the RTF is ASCII: the writer escapes the others.
    writeFile(file, rtf.toLatin1(), QStringLiteral("exportRTF"));
}

} // namespace

namespace Interchange {

void textExportSection(docWindow &doc, const StyledText &expanded)
{
    textExport(doc, expanded, ExportNames::fileName(selectedRowName(doc), QStringLiteral(" Exported Text.txt")), true);
}

void textExportAll(docWindow &doc, const StyledText &expanded)
{
    textExport(doc, expanded, documentName(doc, QStringLiteral(" Exported Text.txt")), false);
}

void RTFExportSection(docWindow &doc, const StyledText &expanded, bool flag)
{
    rtfExport(doc, expanded, ExportNames::fileName(selectedRowName(doc), QStringLiteral(".rtf")), flag);
}

void RTFExportAll(docWindow &doc, const StyledText &expanded, bool flag)
{
    rtfExport(doc, expanded, documentName(doc, QStringLiteral(".rtf")), flag);
}

void menuExportText(docWindow &doc)
{
    documentCommands().sections().storeShownSection(doc);
    const QStringList chosen = chooseSections(doc, QStringLiteral("Export as Text"), true);
    if (chosen.isEmpty())
        return;
    const std::optional<StyledText> text = preparedText(doc, chosen, Kind::Text);
    if (!text)
        return;
    if (chosen.size() == 1)
        textExportSection(doc, *text);
    else
        textExportAll(doc, *text);
}

void menuExportRTF(docWindow &doc)
{
    documentCommands().sections().storeShownSection(doc);
    const QStringList chosen = chooseSections(doc, QStringLiteral("Export as RTF"), true);
    if (chosen.isEmpty())
        return;
    // Open through the save dialog and the writing, closed also when nothing is written.
    const ExportProgress progress(QStringLiteral("Convert to RTF"), QStringLiteral("Preparing..."));
    const std::optional<StyledText> text = preparedText(doc, chosen, Kind::RTF);
    if (!text)
        return;
    if (chosen.size() == 1)
        RTFExportSection(doc, *text, true);
    else
        RTFExportAll(doc, *text, true);
}

void menuExportPalmDOC(docWindow &doc)
{
    WindowRef<docWindow> alive(&doc);
    documentCommands().sections().storeShownSection(doc);
    const QStringList chosen = chooseSections(doc, QStringLiteral("Export as Palm DOC"), true);
    const FolderItem file = GetSaveFolderItem(QStringLiteral("exportPalmDOC"), documentName(doc, QStringLiteral(".pdb")));
    if (!file || chosen.isEmpty() || !alive.isOpen())
        return;
    Interchange::CodesFound codes;
    std::optional<StyledText> text = preparedText(doc, chosen, Kind::PalmDOC, &codes);
    if (!text || !Interchange::removeOutputCodes(doc, *text, Interchange::AllCodes, codes))
        return;
    const QString error = DOCModule::savePalmDOCFile(file, *text);
    if (!error.isEmpty())
        reportFailure(file, error);
}

} // namespace Interchange
