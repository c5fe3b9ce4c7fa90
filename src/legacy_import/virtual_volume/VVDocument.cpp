/*
 * Loads a virtual-volume document into a window and can write one in the same layout. The loader
 * checks the window and the busy state, opens the volume, picks the format from the version member
 * and only then lets a Reader fill the window, settings first and sections last. VVRecords decodes
 * the bytes; the Reader decides where each value goes and what stands in for a missing one.
 * Missing or damaged members do not stop the load: they leave a text in the shared
 * fileModule::theErrorMsg, which the loader turns into its result at the end.
 */
#include "src/legacy_import/virtual_volume/VVDocument.h"

#include "src/legacy_import/virtual_volume/VVRecords.h"
#include "src/legacy_import/StoredNames.h"

#include "src/document/StyleOrder.h"
#include "src/document/docWindow.h"
#include "src/document/records/HeadFootRecord.h"
#include "src/document/records/PrintGlobals.h"
#include "src/document/records/StoredFields.h"
#include "src/document/records/styleClass.h"
#include "src/shared/AppState.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/FormatValues.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/RecentAndWindows.h"
#include "src/shared/progressWindow.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/statistics/Statistics.h"

#include "platform/files/BinaryStream.h"
#include "platform/files/FolderItem.h"
#include "platform/files/VirtualVolume.h"
#include "platform/ui/ListBox.h"

#include <algorithm>

using StoredFields::Fields;

namespace VVDocument {
namespace {

// Files longer than this load with the progress window.
constexpr qint64 kProgressFileSize = 300000;

// The members of one open volume, read for one load; errors go to fileModule::theErrorMsg, the
// last one kept.
class Reader {
public:
    // The document and the format are kept by reference, so both must outlive the reader.
    Reader(FolderItem root, docWindow &doc, const ovFileFormatVV_1p0 &format)
        : root_(std::move(root)), doc_(doc), format_(format) {}

    // A string member's text; empty for a missing, empty or damaged member (the last two
    // without and with an error text).
    QString string(const QString &name)
    {
        QByteArray bytes;
        if (!VVRecords::memberBytes(root_.Child(name), &bytes)) {
            missing(name);
            return QString();
        }
        // An empty member has to be caught before readString, which needs four bytes for the
        // length and would report it as damaged.
        if (bytes.isEmpty())
            return QString();
        QString text;
        if (!VVRecords::readString(bytes, &text))
            damaged(name);
        return text;
    }

    // Without a text the window keeps the colour it has. Fields count from 1, so "255 128 0" gives
    // red 255, green 128 and blue 0.
    void readBackgroundColor()
    {
        const QString text = string(QStringLiteral("textbackgroundcolor.bin"));
        if (text.isEmpty())
            return;
        const Fields f(text, u' ');
        doc_.wpText->setBackColor(RGB(f.integer(1), f.integer(2), f.integer(3)));
    }

    void readHTMLPrefs()
    {
        const QString text = string(QStringLiteral("htmlexportprefs.bin"));
        doc_.HTMLPrefs = StoredFields::readHTMLPrefsRecord(text);
    }

    // The member holds one name a line while the document keeps them TAB-separated: "Intro" LF
    // "Body" becomes "Intro" TAB "Body". saveDocumentVV turns the TABs back into line feeds.
    void readSectionRange()
    {
        doc_.theSectionRange = string(QStringLiteral("sectionrangeinfo.bin")).replace(u'\n', u'\t');
    }

    // The first field is the visibility, the second the toolbar view. The view is brought into 0
    // to 2, so a stored 7 becomes 2 and a stored -1 becomes 0. It is set even when the toolbar is
    // hidden, so the view is right once it is shown again.
    void readToolbar()
    {
        const Fields f(string(QStringLiteral("buttonbarstate.bin")), u'\t');
        doc_.gToolbar = f.text(1).compare(QLatin1String("OFF"), Qt::CaseInsensitive) != 0;
        doc_.toolbarCanvasChangeView(std::clamp(f.integer(2), 0, 2));
        if (!doc_.gToolbar) {
            doc_.toolbarCanvasHide(true);
            doc_.updateToolbar();
        }
    }

    // Six TAB-separated fields: left, top, width, height, column and selected row. Without the
    // member the window keeps its place and size, and the selected row stays at the 0 set when the
    // load began.
    void readWindowInfo()
    {
        const QString text = string(QStringLiteral("windowinfo.bin"));
        if (text.isEmpty())
            return;
        const Fields f(text, u'\t');
        if (!fileModule::newFile) {
            doc_.setLeft(f.integer(1));
            doc_.setTop(f.integer(2));
        }
        doc_.setWidth(f.integer(3));
        doc_.setHeight(f.integer(4));
        doc_.oldColumn = f.integer(5);
        // Only remembered here, because the section list is filled later by readSections;
        // loadTheDocumentVV brings the value into the list's range once the rows exist.
        fileModule::defaultListIndex = f.integer(6);
    }

    void readPrintingPrefs()
    {
        const QString text = string(QStringLiteral("printingprefs.bin"));
        // Flags stored "T"/"F" each, or only the ones that are on: both read as stored when no
        // flag that is off comes before one that is on.
        doc_.docPrint = StoredFields::readDocPrintRecord(text);
        // This setting belongs to the application, not to the document: loading replaces it for
        // every open document, also when the member is missing.
        GlobalsModule::gPrinterSettings = StoredNames::cleanText(string(QStringLiteral("pagesetupsettings.bin")));
    }

    void readHeaderFooter()
    {
        doc_.docHeadFoot[0] = HeadFootRecord::readOrPrintTime(string(QStringLiteral("headerinfo.bin")), 0);
        doc_.docHeadFoot[1] = HeadFootRecord::readOrPrintTime(string(QStringLiteral("footerinfo.bin")), 1);
    }

    // Entry 0 of the stylesheet is not a style and is carried over; the styles follow from index
    // 1. A volume without style members gets the single style "Normal".
    void readStylesheets()
    {
        const QList<FolderItem> members = VVRecords::membersInOrder(root_.Child(QStringLiteral("stylefolder")));
        const styleClass zero = doc_.theStylesheet.value(0);
        doc_.theStylesheet = {zero};
        if (members.isEmpty()) {
            doc_.theStylesheet.append(newNormalStyle());
        } else {
            // Every member adds a style, even one that is missing or damaged: such a member is
            // reported and its style keeps whatever could be read, so one bad record does not cost
            // the styles after it.
            for (const FolderItem &member : members) {
                styleClass style;
                QByteArray bytes;
                if (!VVRecords::memberBytes(member, &bytes))
                    missing(QStringLiteral("stylefolder/") + member.Name());
                else if (!VVRecords::readStyle(bytes, style))
                    damaged(QStringLiteral("stylefolder/") + member.Name());
                StoredNames::cleanStyle(style);
                doc_.theStylesheet.append(style);
            }
            if (GlobalsModule::gStylePaletteOpen) {
                // Set before loadStyles, which is given no document of its own.
                GlobalsModule::gCurrentDoc = &doc_;
                Stylesheets::sortStyles(doc_);
                GlobalsModule::paletteServices().loadStyles();
            }
        }
        doc_.defaultStyle = StoredNames::cleanText(string(QStringLiteral("defaultstyle.bin")));
        // The document is left with a default style name in any case, also when the member is
        // missing, damaged or empty.
        if (doc_.defaultStyle.isEmpty())
            doc_.defaultStyle = QStringLiteral("Normal");
    }

    // The member at position k goes to theText[k] and becomes row k - 1 of the section list, so
    // the list and theText must be filled together and in the same order. A missing or damaged
    // member still takes its place, with the text that could be read.
    void readSections(bool progress)
    {
        const QList<FolderItem> members = VVRecords::membersInOrder(root_.Child(QStringLiteral("section_texts")));
        if (progress)
            progressWindow::get().resetMax(int(members.size()) + 1);
        doc_.theText.resize(members.size() + 1);
        for (qsizetype k = 1; k <= members.size(); ++k) {
            const FolderItem &member = members[k - 1];
            TextClass section;
            // Gives the section a styled text even when its member is missing and readSection is
            // not called.
            section.sText = StyledText();
            QByteArray bytes;
            if (!VVRecords::memberBytes(member, &bytes))
                missing(QStringLiteral("section_texts/") + member.Name());
            else if (!VVRecords::readSection(bytes, format_.sectionsStoreScroll(), section))
                damaged(QStringLiteral("section_texts/") + member.Name());
            // The final name must be set before the section is moved into theText, because the
            // list row is made from it there.
            section.name = StoredNames::sectionName(doc_, section.name);
            doc_.theText[k] = std::move(section);
            doc_.topicsList->AddRow(doc_.theText[k].name);
        }
        if (progress)
            progressWindow::get().resetMax(0);
    }

private:
    static void missing(const QString &name) { fileModule::theErrorMsg = QStringLiteral("Nilfile error: ") + name; }
    static void damaged(const QString &name)
    {
        fileModule::theErrorMsg = QStringLiteral("Damaged member: ") + name;
    }

    FolderItem root_;
    docWindow &doc_;
    const ovFileFormatVV_1p0 &format_;
};

// Closes a window that nothing of the load may be kept of, without the save question.
void discard(docWindow *doc)
{
    // The window is closed only if it is still open, and dontSave must be set before Close for the
    // save question to be skipped.
    WindowRef<docWindow> ref(doc);
    if (ref.isOpen()) {
        doc->dontSave = true;
        doc->Close();
    }
}

// Nine TAB-separated fields, taken from the first entry of each list; an unset record is written
// with the values of a default one. The colour is one field with commas, such as "255,0,0". A TAB
// inside the text would shift the fields after it, so it is written as a line feed.
QString headFootText(const std::optional<pSnippetClass> &record)
{
    const pSnippetClass r = record.value_or(pSnippetClass());
    const Color c = r.fontColor.value(0);
    return QStringList{FormatValues::bstr(r.fontBold.value(0)),
                       QStringLiteral("%1,%2,%3").arg(c.Red).arg(c.Green).arg(c.Blue),
                       FormatValues::bstr(r.fontItalic.value(0)),
                       r.fontName.value(0),
                       QString::number(r.fontSize.value(0)),
                       FormatValues::bstr(r.fontUnderline.value(0)),
                       QString(r.s.value(0)).replace(u'\t', u'\n'),
                       FormatValues::bstr(r.line),
                       QString::number(r.lineWeight)}
        .join(u'\t');
}

bool writeMember(const FolderItem &folder, const QString &name, const QByteArray &bytes)
{
    FolderItem item = folder.Child(name);
    const std::shared_ptr<BinaryStream> stream = item.CreateBinaryFile(QStringLiteral("binary"));
    if (!stream)
        return false;
    stream->Write(bytes);
    stream->Close();
    // Asked for after Write and Close, so that an error recorded by either counts.
    return !stream->WriteError();
}

} // namespace

fileModule::LoadResult loadTheDocumentVV(docWindow *doc, const FolderItem &source, bool newFile)
{
    using fileModule::LoadFailure;
    // These two early returns come before any shared state is touched and leave the window open,
    // whereas a volume that cannot be opened or has an unknown version closes it.
    if (!doc)
        return {LoadFailure::NoWindow, QStringLiteral("Error: No docWindow.")};
    if (fileModule::isBusy())
        return {LoadFailure::Busy, fileModule::busyMessage()};
    // Holds the shared state: no save or autosave runs until the load is over.
    fileModule::BusyGuard busy;
    fileModule::theErrorMsg.clear();
    fileModule::newFile = newFile;
    fileModule::defaultListIndex = 0;
    fileModule::theDoc = doc;
    // A copy, since source is const; the error code below must come from this same item, on which
    // the open was tried.
    FolderItem file = source;
    const bool progress = file.Length() > kProgressFileSize;

    const std::shared_ptr<VirtualVolume> volume = file.OpenAsVirtualVolumeReadOnly();
    if (!volume) {
        const int code = file.LastErrorCode();
        discard(doc);
        return {code == FolderItem::AccessDenied ? LoadFailure::Locked : LoadFailure::Unreadable,
                QStringLiteral("Error: Couldn't open VV file. (") + QString::number(code) + QLatin1Char(')')};
    }
    const FolderItem root = volume->Root();
    fileModule::saveString = QStringLiteral("Opening file \u201C") + file.Name() + QStringLiteral("\u201D");
    fileModule::theMax = 0;

    // The version member alone decides the format; the platform word is not looked at.
    QByteArray versionBytes;
    QString versionText;
    if (VVRecords::memberBytes(root.Child(QStringLiteral("version.bin")), &versionBytes))
        VVRecords::readString(versionBytes, &versionText);
    // "mac 1.1" gives the platform "mac" and the version "1.1". A missing or damaged version
    // member gives two empty words, and so no format. Exactly one blank is expected: with two, the
    // second word is empty and the file is refused.
    const QStringList words = versionText.split(u' ');
    fileModule::platform = words.value(0);
    fileModule::version = words.value(1);
    std::unique_ptr<ovFileFormatVV_1p0> format;
    if (fileModule::version == QLatin1String("1.0"))
        format = std::make_unique<ovFileFormatVV_1p0>();
    else if (fileModule::version == QLatin1String("1.1"))
        format = std::make_unique<ovFileFormatVV_1p1>();
    // Refused before a Reader exists, so nothing from the volume has reached the window and no
    // progress window is open yet.
    if (!format) {
        discard(doc);
        return {LoadFailure::Refused, QStringLiteral("Error: Unknown Orvella VV file version.")};
    }

    if (progress)
        progressWindow::get().startProgress(fileModule::saveString, QString(), 0);
    Reader reader(root, *doc, *format);
    if (progress)
        progressWindow::get().updateProgress(QStringLiteral("Loading document settings"), 0);
    reader.readBackgroundColor();
    reader.readHTMLPrefs();
    reader.readSectionRange();
    reader.readToolbar();
    reader.readWindowInfo();
    reader.readPrintingPrefs();
    reader.readHeaderFooter();
    reader.readStylesheets();
    if (progress)
        progressWindow::get().updateProgress(QStringLiteral("Loading Sections"), 0);
    reader.readSections(progress);
    if (progress)
        progressWindow::get().stopProgress();

    Statistics::loadInfo(*doc);
    // With 5 sections a stored row 9 becomes 4 and a stored -1 becomes 0; without sections the
    // value is -1, which also keeps std::clamp from getting an upper bound below its lower one.
    const int rows = doc->topicsList->ListCount();
    fileModule::defaultListIndex = rows > 0 ? std::clamp(fileModule::defaultListIndex, 0, rows - 1) : -1;
    // The window is not closed here: it holds everything that could be read, and the caller
    // decides what to do with it.
    if (!fileModule::theErrorMsg.isEmpty())
        return {LoadFailure::Unreadable, fileModule::theErrorMsg};
    return {};
}

// Member names, field order and separators must match what the Reader methods take, so a change on
// one side needs the same change on the other.
QString saveDocumentVV(const docWindow &doc, FolderItem file, const ovFileFormatVV_1p0 &format)
{
    const std::shared_ptr<VirtualVolume> volume = file.CreateVirtualVolume();
    if (!volume)
        return QStringLiteral("Error: Couldn't create VV file. (") + QString::number(file.LastErrorCode()) + QLatin1Char(')');
    const FolderItem root = volume->Root();
    bool ok = true;
    auto string = [&](const char *name, const QString &text) {
        // writeMember stands before "&& ok" so that it runs even after an earlier failure; the
        // other way round, the first failure would skip the members that follow.
        ok = writeMember(root, QString::fromLatin1(name), VVRecords::writeString(text)) && ok;
    };
    string("version.bin", format.versionText());
    const Color bg = doc.wpText->BackColor();
    string("textbackgroundcolor.bin", QStringLiteral("%1 %2 %3").arg(bg.Red).arg(bg.Green).arg(bg.Blue));
    const HTMLPrefsClass h = doc.HTMLPrefs.value_or(HTMLPrefsClass());
    string("htmlexportprefs.bin", QStringList{FormatValues::bstr(h.oneFile), FormatValues::bstr(h.generateTOC),
                                              FormatValues::bstr(h.lcase), FormatValues::bstr(h.keepFonts),
                                              h.templateName}.join(u'\t'));
    string("sectionrangeinfo.bin", QString(doc.theSectionRange).replace(u'\t', u'\n'));
    string("buttonbarstate.bin", (doc.gToolbar ? QStringLiteral("ON\t") : QStringLiteral("OFF\t"))
                                     + QString::number(doc.toolbarCanvasView()));
    string("windowinfo.bin", QStringList{QString::number(doc.Left()), QString::number(doc.Top()),
                                         QString::number(doc.Width()), QString::number(doc.Height()),
                                         QString::number(doc.oldColumn),
                                         QString::number(doc.topicsList->ListIndex())}.join(u'\t'));
    if (doc.docPrint) {
        const docPrintingClass &p = *doc.docPrint;
        string("printingprefs.bin", QStringList{QString::number(p.topMargin), QString::number(p.bottomMargin),
                                                QString::number(p.leftMargin), QString::number(p.rightMargin),
                                                QString::number(p.autoResize), QString::number(p.lineSpacing),
                                                FormatValues::bstr(p.sectionsNewPage), FormatValues::bstr(p.useFooter),
                                                FormatValues::bstr(p.useHeader)}.join(u'\t'));
    } else {
        // An empty text is still written as a member with a length of zero, so the reader finds it
        // and reports nothing missing.
        string("printingprefs.bin", QString());
    }
    string("pagesetupsettings.bin", GlobalsModule::gPrinterSettings);
    string("headerinfo.bin", headFootText(doc.docHeadFoot[0]));
    string("footerinfo.bin", headFootText(doc.docHeadFoot[1]));

    FolderItem styles = root.Child(QStringLiteral("stylefolder"));
    styles.CreateAsFolder();
    // Entry 0 is skipped and the rest are named by index, "1.bin", "2.bin" and so on;
    // membersInOrder sorts by these numbers when reading, which restores the order.
    for (qsizetype k = 1; k < doc.theStylesheet.size(); ++k)
        ok = writeMember(styles, QString::number(k) + QStringLiteral(".bin"), VVRecords::writeStyle(doc.theStylesheet[k])) && ok;
    string("defaultstyle.bin", doc.defaultStyle);

    FolderItem sections = root.Child(QStringLiteral("section_texts"));
    sections.CreateAsFolder();
    for (qsizetype k = 1; k < doc.theText.size(); ++k)
        ok = writeMember(sections, QString::number(k) + QStringLiteral(".bin"),
                         VVRecords::writeSection(doc.theText[k], format.sectionsStoreScroll())) && ok;
    // The volume is saved even when a member failed. An error from the save is returned first, and
    // a failed member is reported only when the save itself went well.
    const QString error = volume->Save();
    if (!error.isEmpty())
        return error;
    return ok ? QString() : QStringLiteral("Error: a member could not be written.");
}

} // namespace VVDocument
