// Light documents: reading every attribute form, the road through File > Open to a converted
// window that prints, exports HTML and opens its settings, the written form, and what the loader
// completes that the format does not carry.
#include "LegacyTestSupport.h"

#include "src/document/records/HeadFootRecord.h"
#include "src/document/records/styleClass.h"
#include "src/document_settings/documentPrefs.h"
#include "src/htmlexport/HTMLExportWindow.h"
#include "src/interchange/RangeDialog.h"
#include "src/printing/PrintingGlobals.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/storage/fileModule.h"

#include "platform/testing/TestResponder.h"
#include "platform/ui/menus/Menus.h"

#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

using namespace GlobalsModule;

namespace {

// The text becomes UTF-8 before it becomes base64, so é goes in as two bytes, and a loader has to
// undo both steps in the reverse order.
QByteArray b64(const QString &text) { return text.toUtf8().toBase64(); }

// The body goes in unescaped after the Version element and inside root, so a caller must pass
// complete sibling elements. The version text likewise lands raw inside an attribute.
QByteArray lightFile(const QByteArray &version, const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n<Version platform=\"Mac\" version=\"" + version
           + "\" product=\"Orvella Light\"/>\n" + body + "</root>\n";
}

// Every form the reader takes: b64 flags in several cases, LF, CR LF, CR and "&#013;" line
// ends, a selection stored as start and length, colours as hex, as commas and damaged, a
// Section with two children, a non-section child, and a range given by section numbers.
QByteArray everyForm()
{
    // The "&#013;" is hidden inside the base64 body, so the XML parser never resolves it and the
    // loader must convert it itself. CR LF has to count as one line end: the four line ends here
    // give four CRs in the expected text, not five.
    const QString first = QStringLiteral("One\nTwo\r\nThree\rFour&#013;Five \u00e9\u65e5");
    QByteArray body;
    // Tabs inside attributes are written as "&#9;" because an XML parser turns a literal tab in an
    // attribute into a space, which would merge the fields. The flags F, T, t, T are expected as
    // false, true, true, true, so a lower-case t also counts as on.
    body += "<Misc backgroundcolor=\"10 20 30\" HTMLprefs=\"F&#9;T&#9;t&#9;T&#9;Plain\" toolbar=\"ON&#9;2\" "
            "windowinfo=\"30&#9;50&#9;640&#9;480&#9;200&#9;2\" savesectionrange=\"1&#9;3&#9;9\"/>\n";
    body += "<SectionData>\n";
    // The cursorEnd of 3 is smaller than the cursorStart of 4, so a loader that took it for an end
    // position would get a selection of -1 instead of 3.
    body += "<Section b64=\"t\" name=\"" + b64(QStringLiteral("First <&> \u00e9")) + "\" cursorStart=\"4\" "
            "cursorEnd=\"3\" cursorScroll=\"2\" contentType=\"text\" bgColor=\"00ff80\">" + b64(first) + "</Section>\n";
    body += "<Section b64=\"Yes\" name=\"" + b64(QStringLiteral("Second")) + "\" bgColor=\"1,2,3\">"
            + b64(QStringLiteral("second text")) + "</Section>\n";
    // This child takes no section number. "Plain" below is the fourth child but the third section,
    // and it is the one that number 3 in savesectionrange must find.
    body += "<Note>not a section</Note>\n";
    // The tag is in lower case and still counts as a section. The flag "no" covers the name alone:
    // the body is base64 here too, and the test expects it decoded to "third".
    body += "<section b64=\"no\" name=\"Plain\" bgColor=\"12345\">" + b64(QStringLiteral("third")) + "</section>\n";
    body += "<Section b64=\"T\" name=\"" + b64(QStringLiteral("Two children")) + "\" bgColor=\"1,2\">"
            + b64(QStringLiteral("never read")) + "<b/></Section>\n";
    // Neither text nor colour is given; the section must still exist, with empty text and black,
    // and keep its place as number five.
    body += "<Section b64=\"T\" name=\"" + b64(QStringLiteral("Empty")) + "\"/>\n";
    body += "</SectionData>\n";
    return lightFile("1.0", body);
}

// Waits at most a minute for the tool and returns its standard output followed by its standard
// error, not interleaved. A crash is reported as -1 in exitCode. Callers look the tool up first,
// so a tool that is not installed does not reach this point.
QString run(const QString &tool, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess p;
    p.start(tool, arguments);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

} // namespace

// Adds a way to write a light file into the test's folder, to load it without the File > Open
// path, and to flatten a loaded window to text. A direct load hands the loader's message back as a
// return value, where File > Open shows it in a dialog.
class LightTest : public LegacyTest {
protected:
    // The file is closed and flushed when f goes out of scope, so the returned path can be loaded
    // at once. EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function that returns a
    // value.
    QString writeLight(const QString &name, const QByteArray &bytes)
    {
        const QString file = path(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return file;
    }

    // A hidden window loaded straight through the XML loader; none when the load closed it.
    docWindow *load(const QString &file, QString *message = nullptr)
    {
        auto *doc = newWindow<docWindow>();
        doc->Hide();
        // Taken before the load because a refused file makes the loader close the window. The raw
        // pointer must not be used after that, so isOpen decides whether it is handed out.
        WindowRef<docWindow> ref(doc);
        const QString result = fileModule::loadTheDocumentXML(doc, GetFolderItem(file), false);
        if (message)
            *message = result;
        return ref.isOpen() ? doc : nullptr;
    }

    // Everything the light format carries, as text, to compare two loads.
    static QString describe(const docWindow &doc)
    {
        QStringList out;
        // Entry 0 of theText is not a section, so the sections run from 1 to size() - 1.
        for (int i = 1; i < doc.theText.size(); ++i) {
            const TextClass &s = doc.theText[i];
            // The name and the text are filled in by one arg call, so a "%2" inside a section name
            // is not taken for the place of the text. A section without info gives -1, which
            // differs from one with zero words.
            out << QStringLiteral("%1|%2|%3|%4|%5|%6,%7,%8|%9")
                       .arg(s.name, s.text)
                       .arg(s.selStart)
                       .arg(s.selLength)
                       .arg(s.scrollPosition)
                       .arg(int(s.bgColor.Red))
                       .arg(int(s.bgColor.Green))
                       .arg(int(s.bgColor.Blue))
                       .arg(s.info ? s.info->wordQuantity : -1);
        }
        const Color back = doc.wpText->BackColor();
        // defaultListIndex is a static of fileModule, not part of the window, and the next load
        // can overwrite it. Call describe before another file is loaded.
        out << doc.theSectionRange << QStringLiteral("%1,%2,%3").arg(int(back.Red)).arg(int(back.Green)).arg(int(back.Blue))
            << QStringLiteral("%1 %2 %3 %4 %5").arg(doc.Width()).arg(doc.Height()).arg(doc.oldColumn)
                   .arg(doc.Left()).arg(doc.Top())
            << QString::number(fileModule::defaultListIndex);
        // A missing record adds no line at all, so a load that lost it compares unequal to one
        // that kept it.
        if (doc.HTMLPrefs)
            out << QStringLiteral("%1%2%3%4 %5").arg(doc.HTMLPrefs->oneFile).arg(doc.HTMLPrefs->generateTOC)
                       .arg(doc.HTMLPrefs->lcase).arg(doc.HTMLPrefs->keepFonts).arg(doc.HTMLPrefs->templateName);
        if (doc.docPrint)
            out << QStringLiteral("%1 %2 %3 %4 %5").arg(doc.docPrint->leftMargin).arg(doc.docPrint->topMargin)
                       .arg(doc.docPrint->lineSpacing).arg(doc.docPrint->sectionsNewPage).arg(doc.docPrint->useFooter);
        return out.join(u'\n');
    }
};

TEST_F(LightTest, ReadsEveryAttributeForm)
{
    docWindow *doc = load(writeLight(QStringLiteral("Forms.ovl"), everyForm()));
    ASSERT_TRUE(doc);
    // Five sections plus the unused entry 0; the Note element is not counted.
    ASSERT_EQ(doc->theText.size(), 6);
    const QString cr = QStringLiteral("\r");
    struct Expected {
        QString name;
        QString text;
        Color bg;
    } const expected[] = {
        {QStringLiteral("First <&> \u00e9"),
         QStringLiteral("One") + cr + "Two" + cr + "Three" + cr + "Four" + cr + QStringLiteral("Five \u00e9\u65e5"),
         Color(0, 255, 128)},
        {QStringLiteral("Second"), QStringLiteral("second text"), Color(1, 2, 3)},
        // b64 "no": the name is taken as it stands; five hex digits give black.
        {QStringLiteral("Plain"), QStringLiteral("third"), Color()},
        // More than the one text node: no text; two comma parts give black.
        {QStringLiteral("Two children"), QString(), Color()},
        {QStringLiteral("Empty"), QString(), Color()},
    };
    // Sections count from 1, while the expected table and the rows of topicsList count from 0,
    // hence the i - 1.
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        const TextClass &s = doc->theText[i];
        EXPECT_EQ(s.name, expected[i - 1].name);
        EXPECT_EQ(s.text, expected[i - 1].text);
        EXPECT_EQ(s.bgColor, expected[i - 1].bg);
        EXPECT_EQ(doc->topicsList->Cell(i - 1, 0), expected[i - 1].name);
        ASSERT_TRUE(s.sText);
        // The plain text and the styled text are separate members that must hold the same
        // characters.
        EXPECT_EQ(s.sText->Text(), s.text);
    }
    // cursorEnd is the length of the selection, not its end.
    EXPECT_EQ(doc->theText[1].selStart, 4);
    EXPECT_EQ(doc->theText[1].selLength, 3);
    EXPECT_EQ(doc->theText[1].scrollPosition, 2);
    // The range by numbers becomes names once the sections exist; a number past the last is dropped.
    EXPECT_EQ(doc->theSectionRange, expected[0].name + "\tPlain");
    EXPECT_EQ(doc->wpText->BackColor(), Color(10, 20, 30));
    ASSERT_TRUE(doc->HTMLPrefs);
    EXPECT_EQ(*doc->HTMLPrefs, (HTMLPrefsClass{false, true, true, true, QStringLiteral("Plain")}));
    EXPECT_EQ(doc->Width(), 640);
    EXPECT_EQ(doc->Height(), 480);
    EXPECT_EQ(doc->oldColumn, 200);
    // The stored row goes into the static and not into the list. The File > Open test below shows
    // the list itself selecting row 2.
    EXPECT_EQ(fileModule::defaultListIndex, 2);
    // The toolbar is never read.
    EXPECT_FALSE(doc->gToolbar);
}

TEST_F(LightTest, AnUnknownVersionIsRefusedAndItsWindowClosed)
{
    // The body is valid and only the version is off, so the refusal can come from nothing else.
    const QString file = writeLight(QStringLiteral("Later.ovl"), lightFile("1.1", "<SectionData/>\n"));
    QString message;
    EXPECT_EQ(load(file, &message), nullptr);
    EXPECT_EQ(message, "Sorry, this is an unknown version of a Orvella Light document. I cannot open it.");

    TestResponder responder;
    // The answer is queued first, because the message is shown while openFile is still running.
    responder.press(QStringLiteral("OK"));
    application->openFile(GetFolderItem(file));
    EXPECT_EQ(responder.messages(),
              QStringList{"Sorry, this is an unknown version of a Orvella Light document. I cannot open it."});
    EXPECT_TRUE(documents().isEmpty());
}

TEST_F(LightTest, WrittenFormIsWellFormedAndReadsBackEqual)
{
    docWindow *doc = load(writeLight(QStringLiteral("Forms.ovl"), everyForm()));
    ASSERT_TRUE(doc);
    // With start 1 and length 6 the end would be 7, so a writer that stored the end in cursorEnd
    // would read back as a different selection.
    doc->theText[2].selStart = 1;
    doc->theText[2].selLength = 6;
    // The order is reduction, new page, line spacing, left, right, top and bottom margin, header,
    // footer. The four margins differ, so two that were swapped on the way would show.
    doc->docPrint = docPrintingClass{0, false, 2.0, 36, 40, 50, 60, true, false};
    // The written window information takes the selected row.
    doc->topicsList->setListIndex(2);
    // Taken after the edits above, so that it describes what is about to be written and not what
    // was first loaded.
    const QString expected = describe(*doc);

    const QString written = path(QStringLiteral("Written.ovl"));
    ASSERT_EQ(fileModule::saveTheDocumentXML(doc, GetFolderItem(written), QStringLiteral("OVL1.0")), QString());
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
        std::printf("xmllint is not installed (libxml2-utils): the written form is not checked by it\n");
    } else {
        int code = -1;
        const QString out = run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), written}, &code);
        EXPECT_EQ(code, 0) << out.toStdString();
        // A warning can leave the exit code at 0, so the output has to be empty as well.
        EXPECT_EQ(out, QString());
    }

    // The first load left 2 here. Clearing it makes sure that the 2 in the expected text comes out
    // of the written file.
    fileModule::defaultListIndex = 0;
    docWindow *again = load(written);
    ASSERT_TRUE(again);
    EXPECT_EQ(describe(*again), expected);
}

TEST_F(LightTest, CompletedAsANewBlankDocumentIs)
{
    // The settings below get distinct values, so a field filled from the wrong setting shows up in
    // the comparison of docPrint further down.
    gPrintMargins = MarginClass{30, 31, 32, 33};
    PrintGlobals::gTheLeading = 1.5;
    gAutoReduce = -1;
    gNewPageForSection = false;
    gUseHeader = true;
    gUseFooter = false;
    gDefaultFont = QStringLiteral("Courier");
    gDefaultSize = 14;
    PrintGlobals::gPrintHeadFoot[0]->s[0] = QStringLiteral("Print-time header");
    PrintGlobals::gPrintHeadFoot[1]->s[0] = QStringLiteral("Print-time footer");
    // No Misc and no PrintPrefs: nothing of the settings is stored.
    const QString file = writeLight(
        QStringLiteral("Bare.ovl"),
        lightFile("1.0", "<SectionData><Section b64=\"T\" name=\"" + b64(QStringLiteral("Only")) + "\">"
                             + b64(QStringLiteral("Some text")) + "</Section></SectionData>\n"));
    docWindow *doc = load(file);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->docPrint);
    EXPECT_EQ(*doc->docPrint, (docPrintingClass{-1, false, 1.5, 30, 31, 32, 33, true, false}));
    ASSERT_TRUE(doc->HTMLPrefs);
    // These are the values for one file, no contents page, lcase off and fonts kept. The resource
    // fork's fallback in ResourceGroupsTest is different: there lcase is on and keepFonts is off.
    EXPECT_EQ(*doc->HTMLPrefs, (HTMLPrefsClass{true, false, false, true, QString()}));
    ASSERT_TRUE(doc->docHeadFoot[0] && doc->docHeadFoot[1]);
    EXPECT_EQ(doc->docHeadFoot[0]->s[0], "Print-time header");
    EXPECT_EQ(doc->docHeadFoot[1]->s[0], "Print-time footer");
    EXPECT_EQ(*doc->docHeadFoot[0], *PrintGlobals::gPrintHeadFoot[0]);
    ASSERT_EQ(doc->theStylesheet.size(), 2);
    const styleClass &normal = doc->theStylesheet[1];
    EXPECT_EQ(normal.name, "Normal");
    EXPECT_EQ(normal.textFont, "Courier");
    EXPECT_EQ(normal.textSize, 14);
    EXPECT_EQ(normal.textColor, Color());
    EXPECT_FALSE(normal.bold || normal.italic || normal.underline);
    // The value is -1 and not 0, because 0 is a real shortcut, the digit 0.
    EXPECT_EQ(normal.fkey, -1);
    EXPECT_EQ(doc->defaultStyle, "Normal");
    ASSERT_TRUE(doc->theText[1].sText);
    EXPECT_EQ(doc->theText[1].sText->StyleRunCount(), 1);
    EXPECT_EQ(doc->theText[1].sText->Text(), "Some text");
}

TEST_F(LightTest, OpensConvertedThenPrintsExportsAndOpensItsSettings)
{
    // The extension occurs twice and in mixed case. Both are dropped from the title, which leaves
    // "Notes draft" before "(converted)".
    const QString file = writeLight(QStringLiteral("Notes.ovl draft.OvL"), everyForm());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The time can only be set while the file is open, and the permissions come last because a
    // read-only file could not be opened for writing here.
    f.setFileTime(QDateTime(QDate(2002, 6, 5), QTime(4, 3, 2)), QFileDevice::FileModificationTime);
    f.close();
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const QByteArray before = everyForm();
    // Read back from the disk instead of reusing the constant, so that the later comparison has
    // the file system's own resolution on both sides.
    const QDateTime date = QFileInfo(file).lastModified();

    application->openFile(GetFolderItem(file));
    ASSERT_EQ(documents().size(), 1);
    docWindow *doc = documents().first();
    EXPECT_EQ(doc->Title(), "Notes draft (converted)");
    // No file is attached, so the window is not tied to the light file it came from.
    EXPECT_FALSE(doc->document);
    EXPECT_FALSE(doc->theTextHasChanged);
    EXPECT_EQ(doc->topicsList->ListIndex(), 2);
    EXPECT_EQ(doc->wpText->Text(), "third");

    // Printing, to a PDF file.
    gPrintPreview = false;
    const QString pdf = path(QStringLiteral("printed.pdf"));
    {
        TestResponder responder;
        // The window opens inside Menus::choose, so its handler is queued beforehand. The cast to
        // a reference throws if some other window appears, which fails the test.
        responder.onWindow([](Window &window) { dynamic_cast<RangeDialog &>(window).OKButton_Action(); });
        // The page set-up is asked, as no printer settings are stored yet.
        responder.confirmPageSetup(QStringLiteral("OrvellaPageSetup;paper=A4"));
        responder.choosePrinter(1, 1, 1, pdf);
        Menus::choose(QStringLiteral("FilePrintAll"));
    }
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        EXPECT_TRUE(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains("One"));
    }

    // HTML export: the stored settings say one file per section, for the stored range (1 and 3).
    const QString html = path(QStringLiteral("out/notes.html"));
    // A folder of its own lets the count of files below cover the export and nothing else.
    QDir().mkpath(path(QStringLiteral("out")));
    {
        TestResponder responder;
        responder.onWindow([](Window &window) { dynamic_cast<RangeDialog &>(window).OKButton_Action(); });
        responder.onWindow([](Window &window) { dynamic_cast<HTMLExportWindow &>(window).okButton_Action(); });
        responder.choosePath(html);
        Menus::choose(QStringLiteral("ExportasHTML"));
        EXPECT_EQ(responder.pendingAnswers(), 0) << responder.messages().join(" / ").toStdString();
    }
    // Generate Linked TOC is stored on: the chosen file is the contents page, beside the two pages.
    EXPECT_EQ(QDir(path(QStringLiteral("out"))).entryList(QDir::Files).size(), 3);
    QFile contents(html);
    ASSERT_TRUE(contents.open(QIODevice::ReadOnly));
    // The page for the section "Plain" gets its name in lower case, and the link has to match that
    // file name exactly.
    EXPECT_TRUE(contents.readAll().contains("href=\"plain.html\""));
    QFile exported(path(QStringLiteral("out/plain.html")));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_TRUE(exported.readAll().contains("third"));

    // The document settings open on the completed settings and are left unchanged.
    const docPrintingClass print = *doc->docPrint;
    {
        TestResponder responder;
        // Without this flag a menu command that opened nothing would pass, since the settings
        // would be unchanged in that case too.
        bool shown = false;
        responder.onWindow([&shown](Window &window) {
            shown = true;
            dynamic_cast<documentPrefs &>(window).ButtonCancel_Action();
        });
        Menus::choose(QStringLiteral("FileDocumentPreferences"));
        EXPECT_TRUE(shown);
    }
    EXPECT_EQ(*doc->docPrint, print);

    // The light file itself is never written.
    QFile source(file);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    EXPECT_EQ(source.readAll(), before);
    // The bytes alone would not reveal a rewrite with the same content; the date does.
    EXPECT_EQ(QFileInfo(file).lastModified(), date);
    EXPECT_EQ(beepCount(), 0);
}

TEST_F(LightTest, EntitiesOfADoctypeAreNeitherFetchedNorExpanded)
{
    QFile seed(QStringLiteral(ORVELLA_FIXTURES "/../fuzz/light-corpus/entities.ovl"));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    // The bytes are copied into the test's own folder, and the load runs on that copy instead of
    // the shared fixture.
    const QByteArray bytes = seed.readAll();
    QString message;
    docWindow *doc = load(writeLight(QStringLiteral("Entities.ovl"), bytes), &message);
    ASSERT_TRUE(doc) << message.toStdString();
    ASSERT_EQ(doc->theText.size(), 2);
    // Left as written: no file read in, nothing grown past the document's own size.
    EXPECT_EQ(doc->theText[1].name, "&c;&outside;");
    EXPECT_EQ(doc->theText[1].text, "hello");
    EXPECT_EQ(doc->wpText->BackColor(), Color());
}
