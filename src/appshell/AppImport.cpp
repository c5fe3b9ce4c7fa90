/*
 * Turns imported files into sections of a document window: importSingleFile() overwrites the first
 * section, importFolder() appends one for each file it can use. Files other than RTF are read into
 * the window's field hiddenEdit4, a work buffer whose text and styles are then copied into the
 * section. The source arrives in a global, openAsText or gImportFolder, which must be set before
 * the call and is emptied at the end, also when nothing could be read. Section list and topics
 * list are changed together.
 */
#include "src/appshell/App.h"

#include "src/document/StyleOrder.h"
#include "src/document/docWindow.h"
#include "src/document/myEditClass.h"
#include "src/interchange/DOCModule.h"
#include "src/interchange/Interchange.h"
#include "src/document/RtfEditField.h"
#include "src/interchange/rtf/RtfImport.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/progressWindow.h"
#include "src/shared/styledTextModule.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/files/FolderItem.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/dialogs/MsgBox.h"

using namespace GlobalsModule;

namespace {

// The RTF reading of both imports, as Import File reads: runs the file leaves without a font or
// size given the reading field's; tabs replaced by the Tab-key setting.
std::optional<StyledText> readRtfSection(docWindow &window, const FolderItem &file)
{
    std::optional<StyledText> styled =
        Interchange::readRtfStyled(file, window.hiddenEdit->TextFont(), window.hiddenEdit->TextSize(),
                                   Stylesheets::styleNames(window));
    if (styled)
        styled = Interchange::withTabsReplaced(std::move(*styled));
    return styled;
}

// The platform's styled reading of a file: the runs of its style resource where it has one,
// else its text in the buffer's font.
void readStyledOrPlain(const FolderItem &file, EditField &buffer)
{
    // Bytes that can't be read count as an empty array, so no failure reaches the caller from
    // here.
    if (!Interchange::loadStyledText(file, buffer))
        buffer.setText(Interchange::decodePlainText(Interchange::readFileBytes(file).value_or(QByteArray())));
}

// Letter case is ignored but length is not: "text" matches "TEXT", while "PRC" without its
// trailing blank doesn't match "PRC ".
bool isType(const QString &type, const char *code)
{
    return type.compare(QLatin1String(code), Qt::CaseInsensitive) == 0;
}

} // namespace

void App::replaceTabs(docWindow &window) { Interchange::replaceTabs(*window.hiddenEdit4); }

void App::importSingleFile(docWindow &window)
{
    progressWindow &progress = progressWindow::get();
    progress.startProgress(QStringLiteral("Importing file..."), QString(), 10);
    myEditClass &buffer = *window.hiddenEdit4;
    buffer.setText(QString());
    const FolderItem file = openAsText;
    bool read = true;
    std::optional<StyledText> rtf;
    // The name decides first, so a file with an RTF name is read as RTF even when palmText holds
    // text. Only this branch can clear read and lead to the message below.
    if (RtfImport::isRtfName(file.Name())) {
        rtf = readRtfSection(window, file);
        read = rtf.has_value();
    } else if (!palmText.isEmpty()) {
        buffer.setText(palmText);
    } else {
        readStyledOrPlain(file, buffer);
    }
    progress.updateProgress(QString(), 8);
    if (read) {
        // Section 1 is shown in row 0 of topicsList, so both must get the same name.
        TextClass &section = window.theText[1];
        section.name = checkNameMatch(window, file.Name());
        window.topicsList->setCell(0, 0, section.name);
        if (rtf) {
            // The plain text has to be taken before the move, which leaves rtf's value
            // unspecified. Its tabs were already replaced in readRtfSection(), so replaceTabs() is
            // called just for the other branch.
            section.text = rtf->Text();
            section.sText = std::move(rtf);
        } else {
            replaceTabs(window);
            section.text = buffer.Text();
            section.sText = styledTextModule::copyStyledText(buffer.StyledText());
        }
    } else {
        Beep();
        MsgBox(QStringLiteral("Can't read the file \"%1\".").arg(file.Name()));
    }
    openAsText = FolderItem();
    progress.stopProgress();
}

void App::importFolder(docWindow &window)
{
    const FolderItem folder = gImportFolder;
    // An empty folder skips the loop and the progress window, but gImportFolder is still emptied
    // below.
    const int count = folder.Count();
    if (count > 0) {
        progressWindow &progress = progressWindow::get();
        progress.startProgress(QStringLiteral("Importing files..."), QString(), count);
        window.wpText->setText(QString());
        myEditClass &buffer = *window.hiddenEdit4;
        // Counts the files that became sections, not the items visited: if item 1 is refused and
        // item 2 is read, made is 1 at item 2, and that file's text goes into wpText.
        int made = 0;
        for (int i = 1; i <= count; ++i) {
            const FolderItem item = folder.Item(i);
            progress.updateProgress(
                QStringLiteral("Importing file \"%1\"...").arg(item ? item.Name() : QString()), 1);
            if (!item) {
                Beep();
                continue;
            }
            const QString type = item.MacType();
            // Mac types come here from the file-type table or a sidecar: RTF files carry the RTF
            // row's, and a file of no known type has none; the content decides for those.
            const bool usable = !item.Directory() && item.Visible()
                && (type.isEmpty() || isType(type, "TEXT") || isType(type, "PRC ")
                    || isType(type, "BINA"));
            // Tested ahead of usable, so Mac type and visibility don't matter for a file with an
            // RTF name.
            if (RtfImport::isRtfName(item.Name())) {
                if (Interchange::refusedAsNotRtf(item))
                    continue;
                std::optional<StyledText> rtf = readRtfSection(window, item);
                if (!rtf) {
                    Beep();
                    continue;
                }
                buffer.setStyledText(*rtf);
            } else if (!usable) {
                Beep();
                continue;
            } else {
                // The buffer may still hold the previous item's text, so it is emptied before the
                // font and size are set.
                buffer.setText(QString());
                const bool styled = isType(item.MacCreator(), "ttxt");
                if (!styled) {
                    buffer.setTextFont(gDefaultFont);
                    buffer.setTextSize(gDefaultSize);
                }
                // A usable file is first tried as a DOC file; an empty result sends it on to the
                // refusal test and then to the styled or plain reading.
                const QString docText = DOCModule::readDocFile(item);
                if (!docText.isEmpty()) {
                    buffer.setText(docText);
                } else if (Interchange::refusedAsNotPalmDOC(item)) {
                    continue;
                } else if (styled) {
                    readStyledOrPlain(item, buffer);
                } else {
                    const QByteArray bytes = Interchange::readFileBytes(item).value_or(QByteArray());
                    // A file of no known type holding zero bytes is binary data, not text.
                    if (type.isEmpty() && bytes.contains('\0')) {
                        Beep();
                        continue;
                    }
                    buffer.setText(Interchange::decodePlainText(bytes));
                }
            }
            ++made;
            replaceTabs(window);
            TextClass section;
            section.name = checkNameMatch(window, item.Name());
            section.text = buffer.Text();
            section.sText = styledTextModule::copyStyledText(buffer.StyledText());
            window.theText.append(section);
            window.topicsList->AddRow(section.name);
            if (made == 1)
                styledTextModule::assignStyledText(*window.wpText, buffer.StyledText());
        }
        progress.stopProgress();
    }
    gImportFolder = FolderItem();
}
