// File > Export as EPUB, as Word Document (DOCX) and as OpenDocument Text (ODT).

#include "src/interchange/Interchange.h"

#include "src/document/DocumentEditing.h"
#include "src/document/DocumentCommands.h"
#include "src/document/docWindow.h"
#include "src/document/myEditClass.h"
#include "src/interchange/DocxWriter.h"
#include "src/interchange/EpubWriter.h"
#include "src/interchange/ExportNames.h"
#include "src/interchange/Manuscript.h"
#include "src/interchange/ManuscriptDialog.h"
#include "src/interchange/OdtWriter.h"
#include "src/interchange/OutputCodes.h"
#include "src/interchange/SectionOutput.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/GlobalsModule.h"
#include "src/shared/progressWindow.h"

#include "platform/files/AtomicSave.h"
#include "platform/files/FolderItem.h"
#include "platform/system/UserName.h"
#include "platform/ui/Application.h"
#include "platform/ui/dialogs/FileDialogs.h"
#include "platform/ui/dialogs/MessageDialog.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QUuid>

#include <optional>

using namespace GlobalsModule;

namespace {

using Manuscript::Book;
using Writer = QByteArray (*)(const Book &, QString &);

struct Format {
    const char *fileType;
    const char *ending;
    const char *title;
    bool manuscript; // a manuscript for editors: the page tick is asked
    Writer write;
};

const Format kEPUB{"exportEPUB", ".epub", "Export as EPUB", false, EpubWriter::write};
const Format kDOCX{"exportDOCX", ".docx", "Export as Word Document", true, DocxWriter::write};
const Format kODT{"exportODT", ".odt", "Export as OpenDocument Text", true, OdtWriter::write};

Manuscript::Look styleLook(const styleClass &style)
{
    return {style.textFont, style.textSize, style.bold, style.italic, style.underline, style.textColor};
}

Manuscript::PageText pageText(const std::optional<pSnippetClass> &record)
{
    if (!record || record->s.isEmpty())
        return {};
    const pSnippetClass &r = *record;
    return {Manuscript::xmlSafe(r.s.first()),
            {r.fontName.value(0), r.fontSize.value(0), r.fontBold.value(0), r.fontItalic.value(0),
             r.fontUnderline.value(0), r.fontColor.value(0)}};
}

// The chosen sections, in the list's order, each with its inserts expanded and its raw-HTML
// codes removed (nothing else can read them), and the document's details; none when the window
// closed meanwhile.
std::optional<Book> bookOf(docWindow &doc, const ManuscriptDialog::Answer &answer)
{
    const Interchange::SectionSnapshot sections(doc);
    const EditField &buffer = *doc.hiddenEdit4;
    Book book;
    book.title = ExportNames::documentBaseName(doc.Title()).trimmed();
    if (book.title.isEmpty())
        book.title = QStringLiteral("Untitled");
    book.title = Manuscript::xmlSafe(book.title);
    book.author = Manuscript::xmlSafe(answer.author);
    book.language = Manuscript::systemLanguage();
    book.identifier = doc.exportIdentifier;
    book.modified = QDateTime::currentDateTimeUtc();
    book.newPagePerSection = answer.newPagePerSection;
    for (int i = 1; i < doc.theStylesheet.size(); ++i)
        book.styles.push_back({Manuscript::xmlSafe(doc.theStylesheet[i].name), styleLook(doc.theStylesheet[i])});
    const int defaultStyle = Editing::returnStyleIndex(doc, doc.defaultStyle);
    book.body = defaultStyle >= 1 ? styleLook(doc.theStylesheet[defaultStyle])
                                  : Manuscript::Look{buffer.TextFont(), buffer.TextSize(), false, false, false, Color()};
    book.header = pageText(doc.docHeadFoot[0]);
    book.footer = pageText(doc.docHeadFoot[1]);
    for (const QString &name : gSectionRange.split(QChar(9))) {
        const int index = sections.firstOfName(name);
        if (index < 1)
            continue;
        StyledText text = Interchange::inBufferForm(sections.text(index), buffer);
        doc.nestedCount = 0;
        if (Interchange::HTMLHandleInsert(doc, sections, text) == Interchange::ExpandResult::WindowClosed
            || !Interchange::removeOutputCodes(doc, text, Interchange::HCodes))
            return std::nullopt;
        book.addSection(sections.name(index), text);
    }
    return book;
}

bool mayReplace(const FolderItem &file)
{
    MessageDialog d;
    d.setTitle(QStringLiteral("Replace File?"));
    d.setMessage(QStringLiteral("\u201C") + file.Name() + QStringLiteral("\u201D already exists. Do you want to replace it?"));
    d.setExplanation(QStringLiteral("Replacing it overwrites its contents."));
    d.setIcon(MessageDialog::GraphicCaution);
    d.ActionButton().setCaption(QStringLiteral("Replace"));
    d.CancelButton().setVisible(true);
    return d.ShowModal() == &d.ActionButton();
}

void exportAs(docWindow &doc, const Format &format)
{
    WindowRef<docWindow> alive(&doc);
    documentCommands().sections().storeShownSection(doc);
    Interchange::loadSelectionRange(doc, QString::fromLatin1(format.title), true);
    if (gSectionRange.isEmpty() || !alive.isOpen())
        return;

    ManuscriptDialog::Answer answer;
    answer.author = doc.exportAuthor.isEmpty() ? UserFullName() : doc.exportAuthor;
    ManuscriptDialog &dialog = ManuscriptDialog::get();
    dialog.setUp(QString::fromLatin1(format.title), format.manuscript, answer);
    dialog.ShowModal();
    if (!answer.confirmed || !alive.isOpen())
        return;
    // Kept in the document: the next export names the same author and the same publication.
    if (answer.author != doc.exportAuthor || doc.exportIdentifier.isEmpty()) {
        doc.exportAuthor = answer.author;
        if (doc.exportIdentifier.isEmpty())
            doc.exportIdentifier = QStringLiteral("urn:uuid:") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        doc.textHasChanged(true);
    }

    const QString fileType = QString::fromLatin1(format.fileType);
    const FolderItem file = GetSaveFolderItem(
        fileType, ExportNames::fileName(ExportNames::documentBaseName(doc.Title()), QString::fromLatin1(format.ending)),
        {}, false);
    if (!file || !alive.isOpen())
        return;
    if (file.Exists() && !mayReplace(file))
        return;

    progressWindow &progress = progressWindow::get();
    progress.startProgress(QStringLiteral("Saving file \"") + file.Name() + QStringLiteral("\"..."), QString(), 0);
    progress.setBlocksOtherWindows(true);
    const std::optional<Book> book = alive.isOpen() ? bookOf(doc, answer) : std::nullopt;
    QString error;
    const QByteArray bytes = book ? format.write(*book, error) : QByteArray();
    if (book && error.isEmpty())
        error = AtomicSave::write(file, bytes, fileType);
    progress.stopProgress();
    if (book && !error.isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("The file \u201C") + file.Name() + QStringLiteral("\u201D could not be written. ") + error);
    }
}

} // namespace

namespace Interchange {

void menuExportEPUB(docWindow &doc) { exportAs(doc, kEPUB); }
void menuExportDOCX(docWindow &doc) { exportAs(doc, kDOCX); }
void menuExportODT(docWindow &doc) { exportAs(doc, kODT); }

} // namespace Interchange
