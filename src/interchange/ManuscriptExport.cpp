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
#include "src/document/records/PrintGlobals.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/TextHelpers.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/GlobalsModule.h"
#include "src/shared/progressWindow.h"

#include "platform/files/AtomicSave.h"
#include "platform/core/Strings.h"
#include "platform/files/FileCheck.h"
#include "platform/files/FolderItem.h"
#include "platform/graphics/FontTable.h"
#include "platform/print/PrinterSetup.h"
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

// What sets one kind of export apart; exportAs does the rest for all of them. The writer gives
// back the whole file as bytes and reports failure through its QString, which is what exportAs
// tests, not whether the bytes are empty.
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

// The values go in by position and must follow the order of Look's members. The last member, the
// style's name, is not given and stays empty.
Manuscript::Look styleLook(const styleClass &style)
{
    return {style.textFont, style.textSize, style.bold, style.italic, style.underline, style.textColor};
}

// The first entry of each list makes up the one look a PageText can hold. value(0) gives a default
// where a list is shorter than the text's, so a record lacking attributes still yields a usable
// look.
Manuscript::PageText pageText(const std::optional<pSnippetClass> &record)
{
    if (!record || record->s.isEmpty())
        return {};
    const pSnippetClass &r = *record;
    return {Manuscript::xmlSafe(r.s.first()),
            {r.fontName.value(0), r.fontSize.value(0), r.fontBold.value(0), r.fontItalic.value(0),
             r.fontUnderline.value(0), r.fontColor.value(0)}};
}

// The date format code of the preferences' field (1 the date, 3 the time), as printing reads it.
int dateFormat(int field)
{
    // The preference is a list parted by commas, its fields counted from 1: with "1,0,2", field 3
    // gives 2.
    return int(Val(NthField(gDefaultDateFormats, QStringLiteral(","), field)));
}

// The page: its size from Page Setup, else the locale's paper; the document's print margins.
Manuscript::Paper paperOf(const docWindow &doc)
{
    Manuscript::Paper paper = Manuscript::localePaper();
    // Page Setup replaces the width and height only; without one the locale's paper stands.
    if (!gPrinterSettings.isEmpty()) {
        PrinterSetup setup;
        setup.setSetupString(gPrinterSettings);
        paper.width = setup.Width();
        paper.height = setup.Height();
    }
    const docPrintingClass print = doc.docPrint ? *doc.docPrint : PrintGlobals::docPrintFromPrintSettings();
    // A margin too small to hold a header, or so large that no text fits, keeps the inch.
    const auto margin = [](int points, double side) { return points >= 18 && points * 3 < side ? double(points) : 72.0; };
    // On paper 612 wide, 36 is kept, 17 falls back to 72, and so does 204, as 204 * 3 is not less
    // than 612. A kept margin is under a third of its side, so two kept ones leave more than a
    // third for the text.
    paper.left = margin(print.leftMargin, paper.width);
    paper.right = margin(print.rightMargin, paper.width);
    paper.top = margin(print.topMargin, paper.height);
    paper.bottom = margin(print.bottomMargin, paper.height);
    return paper;
}

// The chosen sections, in the list's order, each with its inserts expanded and its raw-HTML
// codes removed (nothing else can read them), and the document's details; none when the window
// closed meanwhile.
std::optional<Book> bookOf(docWindow &doc, const QStringList &chosen, const ManuscriptDialog::Answer &answer,
                           const QString &coverType, const QByteArray &cover)
{
    const Interchange::SectionSnapshot sections(doc);
    const EditField &buffer = *doc.hiddenEdit4;
    Book book;
    // This must be set before the first ownLook below, which uses the list to turn a default font
    // into no font. Both the name and the family FontTable gives for it are listed, as a run may
    // carry either.
    book.defaultFonts = {QStringLiteral("Monaco"), FontTable::family(QStringLiteral("Monaco"))};
    book.title = answer.title.isEmpty() ? ExportNames::documentBaseName(doc.Title()).trimmed() : answer.title;
    if (book.title.isEmpty())
        book.title = QStringLiteral("Untitled");
    book.title = Manuscript::xmlSafe(book.title);
    book.author = Manuscript::xmlSafe(answer.author);
    book.language = answer.language;
    book.identifier = doc.exportIdentifier;
    book.modified = QDateTime::currentDateTimeUtc();
    book.date = returnDateOrTime(dateFormat(1));
    book.time = returnDateOrTime(dateFormat(3));
    book.newPagePerSection = answer.newPagePerSection;
    book.sectionHeadings = answer.sectionHeadings;
    book.standardManuscript = answer.standardManuscript;
    book.manuscriptFont = answer.manuscriptFont;
    book.contact = Manuscript::xmlSafe(answer.contact);
    book.cover = cover;
    book.coverType = coverType;
    book.paper = paperOf(doc);
    // Entry 0 of the stylesheet is left out, so entry 1 becomes book.styles[0]. The default style
    // below follows the same rule: an index under 1 means none, and the body then takes the hidden
    // field's font and size.
    for (int i = 1; i < doc.theStylesheet.size(); ++i)
        book.styles.push_back({Manuscript::xmlSafe(doc.theStylesheet[i].name), book.ownLook(styleLook(doc.theStylesheet[i]))});
    const int defaultStyle = Editing::returnStyleIndex(doc, doc.defaultStyle);
    book.body = book.ownLook(defaultStyle >= 1 ? styleLook(doc.theStylesheet[defaultStyle])
                                               : Manuscript::Look{buffer.TextFont(), buffer.TextSize(), false, false, false, Color()});
    book.header = pageText(doc.docHeadFoot[0]);
    book.footer = pageText(doc.docHeadFoot[1]);
    book.header.look = book.ownLook(book.header.look);
    book.footer.look = book.ownLook(book.footer.look);
    // This comes after the document's own header and footer have been read, because a standard
    // manuscript replaces both.
    if (book.standardManuscript) {
        // The running header agents ask for, against the right margin: "Surname / TITLE / 2".
        QString running = Manuscript::surnameOf(book.author);
        // "Ana Lúcia Reis" and "Night Ferry" give "Reis / NIGHT FERRY / #p"; without an author it
        // is "NIGHT FERRY / #p". The two TABs put in front leave the left and centre parts empty.
        running += (running.isEmpty() ? QString() : QStringLiteral(" / ")) + book.title.toUpper() + QStringLiteral(" / #p");
        book.header = {QString(QChar(9)) + QChar(9) + running, {}};
        book.footer = {};
    }
    for (const QString &name : chosen) {
        const int index = sections.firstOfName(name);
        // Positions count from 1 here, so a lower one means no section has that name, and the name
        // is passed over.
        if (index < 1)
            continue;
        StyledText text = Interchange::inBufferForm(sections.text(index), buffer);
        // The count starts afresh for each section, so inserts expanded in one do not count
        // towards the next.
        doc.nestedCount = 0;
        // Inserts are expanded first, so that raw-HTML codes they bring in are removed as well.
        // Either step can end with the window closed; doc must not be used after that, and the
        // whole book is given up rather than returned in part.
        if (Interchange::HTMLHandleInsert(doc, sections, text) == Interchange::ExpandResult::WindowClosed
            || !Interchange::removeOutputCodes(doc, text, Interchange::HCodes))
            return std::nullopt;
        // addSection goes by sectionHeadings and the default fonts, so both have to be set before
        // this loop.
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
    // Only the Replace button counts as consent; any other way out of the message means no.
    return d.ShowModal() == &d.ActionButton();
}

// Asks for the sections, the details and the file, then builds the book and writes it. The
// document's window can close while another window is up, so alive is tested after those steps
// before doc is used again.
void exportAs(docWindow &doc, const Format &format)
{
    WindowRef<docWindow> alive(&doc);
    // Done before the sections are listed and read, so that the one on display goes out as it now
    // stands.
    documentCommands().sections().storeShownSection(doc);
    const QStringList chosen = Interchange::chooseSections(doc, QString::fromLatin1(format.title), true);
    if (chosen.isEmpty() || !alive.isOpen())
        return;

    // The details start from those kept in the document; before the first export from the
    // document's name, the account's full name and the locale's language.
    ManuscriptDialog::Answer answer;
    // A kept title shows that the details were confirmed before, since an empty one is never
    // stored below. An author left blank that time then stays blank instead of turning back into
    // the account's name.
    const bool asked = !doc.exportTitle.isEmpty();
    answer.title = asked ? doc.exportTitle : ExportNames::documentBaseName(doc.Title()).trimmed();
    answer.author = asked || !doc.exportAuthor.isEmpty() ? doc.exportAuthor : AccountFullName();
    answer.language = doc.exportLanguage.isEmpty() ? Manuscript::systemLanguage() : doc.exportLanguage;
    answer.cover = doc.exportCover;
    answer.contact = doc.exportContact;
    // Copied before the dialog can overwrite answer, to tell later what the user changed.
    const ManuscriptDialog::Answer proposed = answer;
    ManuscriptDialog &dialog = ManuscriptDialog::get();
    dialog.setUp(QString::fromLatin1(format.title), format.manuscript, answer);
    dialog.ShowModal();
    if (!answer.confirmed || !alive.isOpen())
        return;
    if (answer.title.isEmpty())
        answer.title = ExportNames::documentBaseName(doc.Title()).trimmed();
    // Kept in the document: the next export names the same book and the same publication. An
    // export only reads the document, so only details the user typed mark it changed; those
    // proposed and the publication's identifier go with its next save.
    const std::pair<QString *, const QString *> kept[] = {{&doc.exportTitle, &answer.title},
                                                           {&doc.exportAuthor, &answer.author},
                                                           {&doc.exportLanguage, &answer.language},
                                                           {&doc.exportCover, &answer.cover},
                                                           {&doc.exportContact, &answer.contact}};
    // The order must match kept above, as the loop pairs the two by index.
    const QString *proposedValues[] = {&proposed.title, &proposed.author, &proposed.language, &proposed.cover,
                                       &proposed.contact};
    bool typed = false;
    for (size_t i = 0; i < std::size(kept); ++i) {
        *kept[i].first = *kept[i].second;
        // The comparison is with what was proposed, not with what the document held: an account
        // name accepted as offered is stored without marking the document changed, while an edited
        // one marks it.
        typed = typed || *kept[i].second != *proposedValues[i];
    }
    // Made once and then reused, so later exports carry the same identifier. The braces are left
    // off because a urn:uuid takes the bare UUID.
    if (doc.exportIdentifier.isEmpty())
        doc.exportIdentifier = QStringLiteral("urn:uuid:") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (typed)
        doc.textHasChanged(true);
    // The cover is read before anything is asked further: a picture gone or changed stops here.
    QString coverType;
    QByteArray cover;
    // A manuscript's dialog hides the cover but still hands back the path kept in the document.
    // The path survives for the next EPUB, and the picture is not read here, so a missing one
    // cannot stop a DOCX or ODT.
    if (!format.manuscript && !answer.cover.isEmpty()) {
        QString error;
        cover = Manuscript::readCover(answer.cover, error, &coverType);
        if (cover.isEmpty()) {
            Beep();
            MsgBox(error);
            return;
        }
    }

    const QString fileType = QString::fromLatin1(format.fileType);
    const FolderItem file = GetSaveFolderItem(
        fileType, ExportNames::fileName(ExportNames::documentBaseName(doc.Title()), QString::fromLatin1(format.ending)),
        {}, false);
    if (!file || !alive.isOpen())
        return;
    // Tested before the question about replacing, so the user is not asked to replace something
    // that would then be refused.
    if (FileCheck::isPipeDeviceOrSocket(file.NativePath())) {
        Beep();
        MsgBox(FileCheck::notAFileToWriteMessage(file.NativePath()));
        return;
    }
    if (file.Exists() && !mayReplace(file))
        return;

    progressWindow &progress = progressWindow::get();
    progress.startProgress(QStringLiteral("Saving file \"") + file.Name() + QStringLiteral("\"..."), QString(), 0);
    progress.setBlocksOtherWindows(true);
    // Tested once more, because the question about replacing and the progress window came after
    // the last test.
    const std::optional<Book> book = alive.isOpen() ? bookOf(doc, chosen, answer, coverType, cover) : std::nullopt;
    QString error;
    const QByteArray bytes = book ? format.write(*book, error) : QByteArray();
    // The file is written only when the writer reported no error, so a failed conversion leaves an
    // existing file as it was.
    if (book && error.isEmpty())
        error = AtomicSave::write(file, bytes, fileType);
    // The progress window blocks the others, so it is ended before a message is shown.
    progress.stopProgress();
    // Without a book the document's window was closed meanwhile, and the export ends with no file
    // and no message.
    if (book && !error.isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("The file \u201C") + file.Name() + QStringLiteral("\u201D could not be written. ") + error);
    }
}

} // namespace

namespace Interchange {

// The menu commands differ only in the Format they pass.
void menuExportEPUB(docWindow &doc) { exportAs(doc, kEPUB); }
void menuExportDOCX(docWindow &doc) { exportAs(doc, kDOCX); }
void menuExportODT(docWindow &doc) { exportAs(doc, kODT); }

} // namespace Interchange
