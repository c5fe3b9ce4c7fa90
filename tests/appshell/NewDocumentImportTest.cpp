#include "AppShellTestSupport.h"

#include "src/interchange/DOCModule.h"
#include "src/interchange/rtf/rtfProgressWindow.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/progressWindow.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/ui/menus/Menus.h"

#include "platform/testing/Growth.h"
#include "platform/testing/ProseRtf.h"
#include "platform/ui/ListBox.h"

#include <QFile>

using namespace GlobalsModule;

// New documents made from an RTF file, a Palm DOC file and a folder of files.
class NewDocumentImportTest : public AppShellTest {
protected:
    void SetUp() override
    {
        keepSupportFolder = true;
        AppShellTest::SetUp();
        launch();
        closeEveryWindowUnsaved();
        gTemplate.clear(); // a blank new document, no template
        gTabWidth = QStringLiteral("    ");
        resetBeepCount();
    }

    void expectNothingPending()
    {
        EXPECT_FALSE(application->openAsText);
        EXPECT_FALSE(gImportFolder);
        EXPECT_FALSE(gIsOpening);
        EXPECT_EQ(progressWindow::get().depth(), 0);
        EXPECT_FALSE(rtfProgressWindow::isOpen());
    }
};

TEST_F(NewDocumentImportTest, AnRtfFileBecomesTheFirstSectionOfANewDocument)
{
    QFile::copy(QStringLiteral(ORVELLA_FIXTURES "/rtf/table-cells.rtf"), path("Table.RTF"));
    application->openFile(GetFolderItem(path("Table.RTF")));
    ASSERT_EQ(documents().size(), 1);
    const docWindow *doc = documents().first();
    ASSERT_EQ(doc->theText.size(), 2);
    EXPECT_EQ(doc->theText[1].name, u"Table.RTF");
    EXPECT_EQ(doc->theText[1].text, u"Name    Age\rAnn    42\rAfter."); // tabs replaced; a row is one line
    ASSERT_TRUE(doc->theText[1].sText.has_value());
    EXPECT_EQ(doc->theText[1].sText->Text(), doc->theText[1].text);
    EXPECT_EQ(doc->topicsList->Cell(0, 0), u"Table.RTF");
    expectNothingPending();
}

// File > Open of a file that is imported: the new window shows the section's text at once, with
// its styles, and the section is selected in the list.
TEST_F(NewDocumentImportTest, FileOpenOfAnImportedFileShowsItsSectionAtOnce)
{
    ASSERT_EQ(DOCModule::savePalmDOCFile(GetFolderItem(path("Book.pdb")), "Line one\nLine two"), "");
    QFile::copy(QStringLiteral(ORVELLA_FIXTURES "/rtf/bold-group.rtf"), path("Bold.rtf"));
    struct Case {
        const char *file;
        const char *text;
        int boldFrom; // -1: no bold run
    };
    for (const Case &c : {Case{"Bold.rtf", "Plain bold after.", 6}, Case{"Book.pdb", "Line one\rLine two", -1}}) {
        SCOPED_TRACE(c.file);
        closeEveryWindowUnsaved();
        {
            TestResponder responder;
            responder.choosePath(path(c.file));
            Menus::choose("FileOpen");
            EXPECT_EQ(responder.shown().size(), 1);
        }
        ASSERT_EQ(documents().size(), 1);
        docWindow *doc = documents().first();
        EXPECT_EQ(doc->topicsList->ListIndex(), 0);
        EXPECT_EQ(doc->wpText->Text(), QString::fromUtf8(c.text));
        if (c.boldFrom >= 0) {
            doc->wpText->setSelStart(c.boldFrom);
            doc->wpText->setSelLength(4);
            EXPECT_TRUE(doc->wpText->SelBold());
        }
        expectNothingPending();
    }
}

// File > Open of an RTF file as another word processor saves one: a paragraph's properties, then
// runs in groups of their own, accented letters as Unicode escapes with their fallback. Four
// times the paragraphs take about four times as long to import and show (a step that looked at
// the whole text for every run or paragraph would make it about sixteen).
TEST_F(NewDocumentImportTest, OpeningAnRtfFileTakesTimeInProportionToItsLength)
{
    // The corpus novel's paragraphs as RTF, with bold and italic spans and escaped letters.
    ASSERT_FALSE(proseParagraphs().isEmpty()) << qPrintable(proseNovelPath());
    auto writeRtf = [this](int paragraphs) {
        const QString file = path(QStringLiteral("Book%1.rtf").arg(paragraphs));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(proseRtfHeader());
        int written = 0;
        forProseRtfParagraphs([&](int, qint64) { return written < paragraphs; },
                              [&](const QByteArray &paragraph) {
                                  out.write(paragraph);
                                  ++written;
                              });
        out.write("}");
        return file;
    };
    const int n = 1500;
    const QString small = writeRtf(n);
    const QString large = writeRtf(4 * n);
    auto open = [&](int paragraphs) {
        application->openFile(GetFolderItem(paragraphs == n ? small : large));
        ASSERT_EQ(documents().size(), 1);
        EXPECT_EQ(documents().first()->theText[1].text.count(QChar(13)), paragraphs);
        closeEveryWindowUnsaved();
    };
    open(n); // the fonts and windows made once
    EXPECT_LT(cpuGrowthRatioBelow(5.0, open, n, 3), 5.0);
    expectNothingPending();
}

// Import File reads an RTF file as File > Open does: the same text, the same runs, and in about
// the same time (not laid out in a hidden field first).
TEST_F(NewDocumentImportTest, ImportFileReadsAnRtfFileAsFileOpenDoesAndAsFast)
{
    const QString file = path(QStringLiteral("Long.rtf"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times;}{\\f1\\fswiss Helvetica;}}\n");
        const QByteArray paragraph = "\\pard\\plain\\f0\\fs24 {\\f1\\fs20\\i the writer keeps one long work, "
                                     "caf\\u233\\'e9 }{\\b\\fs26 in sections }{\\ul and notes.}\\par\n";
        for (int p = 0; p < 12000; ++p)
            out.write(paragraph);
        out.write("}");
    }
    auto sameRuns = [](const StyledText &a, const StyledText &b) {
        if (a.StyleRunCount() != b.StyleRunCount())
            return false;
        for (int i = 0; i < a.StyleRunCount(); ++i)
            if (a.StyleRun(i).Text != b.StyleRun(i).Text || !a.StyleRun(i).sameStyle(b.StyleRun(i)))
                return false;
        return true;
    };
    double openSeconds = 1e9, importSeconds = 1e9;
    // The fastest of each, measured again while above the bound: the process's other threads
    // (fonts set up ahead, the memory worker) can add to either road's processor time.
    for (int attempt = 0; attempt < 6 && (attempt == 0 || importSeconds > 1.5 * openSeconds); ++attempt) {
        closeEveryWindowUnsaved();
        double start = processCpuSeconds();
        application->openFile(GetFolderItem(file));
        openSeconds = std::min(openSeconds, processCpuSeconds() - start);
        ASSERT_EQ(documents().size(), 1);
        docWindow *doc = documents().first();
        const TextClass opened = doc->theText[1];
        ASSERT_TRUE(opened.sText.has_value());
        ASSERT_TRUE(opened.text.startsWith(u"the writer keeps one long work, caf\u00E9 in sections and notes.\r"));
        {
            TestResponder responder;
            responder.choosePath(file);
            start = processCpuSeconds();
            EXPECT_TRUE(Menus::choose("ImportFile"));
            importSeconds = std::min(importSeconds, processCpuSeconds() - start);
        }
        ASSERT_EQ(doc->theText.size(), 3);
        const TextClass &imported = doc->theText[2];
        EXPECT_EQ(imported.text, opened.text);
        ASSERT_TRUE(imported.sText.has_value());
        EXPECT_TRUE(sameRuns(*imported.sText, *opened.sText));
    }
    std::printf("[ figures ] File > Open %.0f ms, Import File %.0f ms (processor time)\n", openSeconds * 1000,
                importSeconds * 1000);
    EXPECT_LT(importSeconds, 1.5 * openSeconds);
    expectNothingPending();
}

TEST_F(NewDocumentImportTest, APalmDocFileBecomesTheFirstSectionOfANewDocument)
{
    ASSERT_EQ(DOCModule::savePalmDOCFile(GetFolderItem(path("Book.pdb")), "Line one\nLine\ttwo"), "");
    application->openFile(GetFolderItem(path("Book.pdb")));
    ASSERT_EQ(documents().size(), 1);
    const docWindow *doc = documents().first();
    ASSERT_EQ(doc->theText.size(), 2);
    EXPECT_EQ(doc->theText[1].name, u"Book.pdb");
    EXPECT_EQ(doc->theText[1].text, u"Line one\rLine    two");
    EXPECT_TRUE(application->palmText.isEmpty());
    expectNothingPending();
}

// File > Open of a Palm DOC file that does not read as one opens nothing and names it; a plain
// text named ".doc" still opens as text.
TEST_F(NewDocumentImportTest, ADamagedPalmDocFileIsRefusedByName)
{
    QFile cut(path("Cut.pdb"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(QByteArray("BOOKMOBI", 8) + QByteArray(40, '\0'));
    cut.close();
    TestResponder responder;
    responder.press("OK");
    application->openFile(GetFolderItem(path("Cut.pdb")));
    EXPECT_EQ(documents().size(), 0);
    EXPECT_EQ(responder.pendingAnswers(), 0);
    EXPECT_EQ(responder.messages().value(0),
              "\u201CCut.pdb\u201D cannot be opened: it is not a Palm DOC file that Orvella can read (it is "
              "damaged, cut short or of another kind).");
    expectNothingPending();

    QFile notes(path("Notes.doc"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("Plain notes\n");
    notes.close();
    application->openFile(GetFolderItem(path("Notes.doc")));
    ASSERT_EQ(documents().size(), 1);
    EXPECT_EQ(documents().first()->theText[1].text, u"Plain notes\r");
    expectNothingPending();
}

// A file named ".rtf" that does not begin as RTF does is refused by name, through File > Open and
// through Import File, and nothing is made of it; an RTF file with blanks or a byte-order mark
// before its group still opens, and so do a header broken over lines and a fragment without one
// ("{", blanks, a control word).
TEST_F(NewDocumentImportTest, AFileNamedRtfThatIsNotRtfIsRefusedByName)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *text; // nullptr: refused
    };
    const Case cases[] = {
        {"Notes.rtf", "Just plain notes, no markup.\n", nullptr},
        {"foobar.rtf", "foobar", nullptr},
        {"Empty.rtf", "", nullptr},
        {"Slash.rtf", "/{\\rtf1\\ansi After a slash}", nullptr},
        {"Brace.rtf", "{ plain text in braces}", nullptr},
        {"Marked.rtf", "\xEF\xBB\xBF\r\n {\\rtf1\\ansi Marked}", "Marked"},
        // A header broken over lines, and the fragments a converter writes without one, group
        // after group, in Windows-1252.
        {"Pretty.rtf", "{\r\n  \\rtf1\\ansi\r\nPretty}", "Pretty"},
        {"Fragment.rtf", "{\\pard \\ql Simple table with caption:\\par}\n{\\trowd x\\cell\\row}\n{\\pard Caf\\'e9\\par}",
         "Simple table with caption:\rx\rCaf\xC3\xA9\r"},
        {"Field.rtf", "\xEF\xBB\xBF {\\field{\\*\\fldinst{HYPERLINK \"x\"}}{\\fldrslt{Linked}}}\n{\\pard  text\\par}",
         "Linked text\r"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(path(c.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        closeEveryWindowUnsaved();
        {
            TestResponder responder;
            responder.choosePath(path(c.name));
            if (!c.text)
                responder.press("OK");
            Menus::choose("FileOpen");
            EXPECT_EQ(responder.pendingAnswers(), 0);
            if (!c.text) {
                EXPECT_EQ(documents().size(), 0);
                EXPECT_EQ(responder.messages().value(1),
                          QStringLiteral("\u201C%1\u201D cannot be opened: it is not an RTF file (it does not begin "
                                         "with \u201C{\\rtf\u201D).")
                              .arg(c.name));
                expectNothingPending();
                continue;
            }
        }
        ASSERT_EQ(documents().size(), 1);
        EXPECT_EQ(documents().first()->theText[1].text, QString::fromUtf8(c.text));
    }

    // Import File into an open document adds nothing and names the file.
    closeEveryWindowUnsaved();
    application->newDoc();
    ASSERT_EQ(documents().size(), 1);
    docWindow *doc = documents().first();
    const qsizetype sections = doc->theText.size();
    TestResponder responder;
    responder.choosePath(path("Notes.rtf")).press("OK");
    EXPECT_TRUE(Menus::choose("ImportFile"));
    EXPECT_EQ(responder.pendingAnswers(), 0);
    EXPECT_EQ(responder.messages().value(1), QStringLiteral("\u201CNotes.rtf\u201D cannot be imported: it is not an RTF "
                                                            "file (it does not begin with \u201C{\\rtf\u201D)."));
    EXPECT_EQ(doc->theText.size(), sections);
    expectNothingPending();
}

TEST_F(NewDocumentImportTest, AFolderGivesOneSectionPerUsableItem)
{
    gImportFolder = GetFolderItem(QStringLiteral(ORVELLA_FIXTURES "/import-folder"));
    application->newDoc();
    ASSERT_EQ(documents().size(), 1);
    const docWindow *doc = documents().first();
    QStringList names;
    for (int i = 1; i < doc->theText.size(); ++i)
        names << doc->theText[i].name;
    names.sort();
    EXPECT_EQ(names, (QStringList{"book.pdb", "empty.txt", "notes.txt", "story.rtf"}));
    for (int i = 1; i < doc->theText.size(); ++i) {
        if (doc->theText[i].name == u"story.rtf") {
            EXPECT_EQ(doc->theText[i].text, u"Story bold    end.");
        } else if (doc->theText[i].name == u"notes.txt") {
            EXPECT_EQ(doc->theText[i].text, u"One    Two\rThree\r");
        }
    }
    EXPECT_GE(beepCount(), 4); // the sub-folder, the dot-file, the other type, the binary file
    expectNothingPending();
}

TEST_F(NewDocumentImportTest, AnUnreadableRtfLeavesNothingHalfBuilt)
{
    QDir().mkpath(path("Bundle.rtfd"));
    TestResponder responder;
    responder.press("OK");
    application->openFile(GetFolderItem(path("Bundle.rtfd")));
    ASSERT_EQ(documents().size(), 1);
    EXPECT_EQ(documents().first()->theText.size(), 2); // the one empty section stays
    EXPECT_EQ(documents().first()->theText[1].text, u"");
    expectNothingPending();
}
