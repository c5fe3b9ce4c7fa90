/*
 * Runs the export, copy and table of contents commands as a user would and checks the files, the
 * clipboard or the text area afterwards. Each command opens its dialogs and returns only when they
 * are answered, so a test first queues the answers in a TestResponder, then calls the command,
 * then looks at what the responder was shown. For an export, the range dialog is entry 0 of
 * shown() and the save dialog entry 1. Most tests start from codedDocument, whose section A holds
 * the codes to be cleaned.
 */
#include "InterchangeTestSupport.h"

#include "src/interchange/ExportNames.h"

#include "src/interchange/DOCModule.h"
#include "src/editing/Editing.h"
#include "src/interchange/Interchange.h"
#include "src/sections/Sections.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/progressWindow.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/ui/clipboard/Clipboard.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

using namespace GlobalsModule;

namespace {

class ExportCommandsTest : public InterchangeTest {
protected:
    void SetUp() override
    {
        InterchangeTest::SetUp();
        // Each r code becomes a line end and the name code the section's name, so section A is
        // announced by an empty start of line, == A == and another line end. The line breaks
        // between exported sections come from this text.
        gSectionDividerText = QStringLiteral("<r>== <name> ==<r>");
        gAutoReduce = 0;
    }

    // A document whose sections use every code an export removes, section A shown.
    docWindow *codedDocument()
    {
        // Cleaned for a text export, A reads a1, a tab, then 23[b]456: the tab code becomes a tab,
        // the insert brings in B, and the other codes vanish. The braces in C are there for RTF,
        // where they have to be escaped.
        docWindow *w = documentWith({{"A", "a<N>1<tab>2<bookmark m>3<insert B>4<link C>5<h>6</h>"},
                                     {"B", "[b]"},
                                     {"C", "c{}"}});
        w->topicsList->setListIndex(0);
        return w;
    }

    QByteArray read(const QString &name)
    {
        // A file that cannot be opened reads as empty bytes, just like an empty file. It is opened
        // without text mode, so the line ends compared are exactly those on disk.
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(ExportCommandsTest, TextExportWritesTheCleanedSectionsUnderTheDefaultNames)
{
    docWindow *w = codedDocument();
    {
        TestResponder responder;
        chooseSections(responder, {"A"});
        responder.choosePath(path("one.text"));
        Interchange::menuExportText(*w);
        EXPECT_EQ(responder.shown().value(1).proposedName, "A Exported Text.txt");
    }
    EXPECT_EQ(read("one.text"), "a1\t23[b]456");

    // The text area's unstored edits are exported too.
    w->wpText->setText("a edited <insert c>");
    {
        TestResponder responder;
        chooseSections(responder, {"A", "C"});
        responder.choosePath(path("two.text"));
        Interchange::menuExportText(*w);
        // With two sections chosen the name comes from the document's title, without its ending;
        // with the single section A above it came from the section.
        EXPECT_EQ(responder.shown().value(1).proposedName,
                  ExportNames::documentBaseName(w->Title()) + " Exported Text.txt");
    }
    // Line feeds, as every Linux tool expects.
    EXPECT_EQ(read("two.text"), "\n== A ==\na edited c{}\n== C ==\nc{}");

    // Cancel in the range dialog: no save dialog, nothing written.
    TestResponder responder;
    // The last argument cancels the range dialog. The count of one below then shows that no save
    // dialog followed.
    chooseSections(responder, {}, true);
    Interchange::menuExportText(*w);
    EXPECT_EQ(responder.shown().size(), 1);
}

TEST_F(ExportCommandsTest, RTFExportWritesTheWritersDocument)
{
    docWindow *w = codedDocument();
    {
        TestResponder responder;
        chooseSections(responder, {"C"});
        responder.choosePath(path("c.rtf"));
        Interchange::menuExportRTF(*w);
        EXPECT_EQ(responder.shown().value(1).proposedName, "A.rtf"); // the shown section names it
    }
    const QByteArray rtf = read("c.rtf");
    EXPECT_TRUE(rtf.startsWith("{\\rtf0\\mac"));
    // The braces of the section's text are written with a backslash, since bare ones open and
    // close groups in RTF. The two bare ones at the end close the run's group and the document.
    EXPECT_TRUE(rtf.endsWith("\\pard\\ql{\\plain\\f1\\fs24\\cf0 c\\{\\}\r}}")) << rtf.toStdString();
    // The progress window is in front of every other window through the save dialog, and
    // closes also when that dialog is cancelled.
    TestResponder responder;
    chooseSections(responder, {"A", "B"});
    bool blocking = false;
    // This runs while the save dialog is waiting for its answer, the only moment at which the
    // progress window can be seen to be the active modal one. The result is kept in a variable
    // outside because the command has to return before it is checked. Clearing the path cancels
    // the dialog.
    responder.onRequest([&blocking](ModalRequest &request) {
        blocking = QApplication::activeModalWidget() == progressWindow::get().qtWidget();
        request.path.clear();
    });
    Interchange::menuExportRTF(*w);
    EXPECT_TRUE(blocking);
    EXPECT_FALSE(progressWindow::get().inited);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ExportCommandsTest, PalmDOCExportAsksForTheFileEvenAfterCancel)
{
    docWindow *w = codedDocument();
    {
        TestResponder responder;
        chooseSections(responder, {"A"});
        responder.choosePath(path("a.doc"));
        Interchange::menuExportPalmDOC(*w);
        // Here the document names the file even though a single section was chosen, unlike the
        // text export.
        EXPECT_EQ(responder.shown().value(1).proposedName, ExportNames::documentBaseName(w->Title()) + ".pdb");
    }
    EXPECT_EQ(DOCModule::readDocFile(GetFolderItem(path("a.doc"))), "a1\t23[b]456");
    {
        TestResponder responder;
        chooseSections(responder, {}, true);
        responder.choosePath(path("never.doc"));
        Interchange::menuExportPalmDOC(*w);
        // Two dialogs are shown although the first was cancelled: the save dialog still comes and
        // takes the queued path, but no file is written there.
        EXPECT_EQ(responder.shown().size(), 2);
    }
    EXPECT_FALSE(QFile::exists(path("never.doc")));
}

TEST_F(ExportCommandsTest, ProposedNamesAreCleanWholeAndWithoutTheDocumentsEnding)
{
    const QString long300(300, u'x');
    const QString japanese = QString(100, QChar(0x65E5)); // three bytes each in UTF-8
    const struct {
        // The base is made fit for a file name and the ending is always added whole. Slashes,
        // colons, backslashes, tabs and a leading dot each become an underscore, and a blank base
        // becomes Untitled. The length counts in UTF-8 bytes: an ending of 18 leaves 237 of 255
        // for the base, and .rtf leaves 251, which holds 83 characters of three bytes (249) and
        // never part of one.
        QString base, ending, name;
    } cases[] = {
        {"River Year", " Exported Text.txt", "River Year Exported Text.txt"},
        {"../../escape", " Exported Text.txt", "_._.._escape Exported Text.txt"},
        {"/abs/path", ".rtf", "_abs_path.rtf"},
        {".hidden", ".DOC", "_hidden.DOC"},
        {"a:b\\c\td", ".rtf", "a_b_c_d.rtf"},
        {"", ".rtf", "Untitled.rtf"},
        {"   ", " Exported Text.txt", "Untitled Exported Text.txt"},
        {"The Great American Novel (Sample Chapters)", ".rtf", "The Great American Novel (Sample Chapters).rtf"},
        {long300, " Exported Text.txt", QString(255 - 18, u'x') + " Exported Text.txt"},
        {japanese, ".rtf", QString(83, QChar(0x65E5)) + ".rtf"},
    };
    for (const auto &c : cases) {
        const QString name = ExportNames::fileName(c.base, c.ending);
        EXPECT_EQ(name, c.name) << c.base.toStdString();
        EXPECT_LE(name.toUtf8().size(), ExportNames::kLongestFileName);
    }
    // The program's own endings are dropped in either letter case, others such as .txt stay. A
    // title that is nothing but an ending is kept, as dropping it would leave no name.
    const struct {
        const char *title, *base;
    } titles[] = {{"River Year.ovx", "River Year"}, {"Notes.OVX", "Notes"}, {"old.ov", "old"}, {"light.ovl", "light"},
                  {"classic.oart", "classic"}, {"plain.txt", "plain.txt"}, {".ovx", ".ovx"}, {"No ending", "No ending"}};
    for (const auto &t : titles)
        EXPECT_EQ(ExportNames::documentBaseName(t.title), t.base) << t.title;
}

TEST_F(ExportCommandsTest, ATypedExtensionOfTheKindIsKept)
{
    docWindow *w = codedDocument();
    const struct {
        void (*command)(docWindow &);
        // typed is the path given to the save dialog and written the file expected from it. An
        // extension known for the kind of export is left alone, and a name without one gets the
        // default: .txt, .rtf or .pdb.
        const char *typed, *written;
    } cases[] = {
        {Interchange::menuExportText, "plain.txt", "plain.txt"},
        {Interchange::menuExportText, "plain.text", "plain.text"},
        {Interchange::menuExportText, "plain", "plain.txt"},
        {Interchange::menuExportRTF, "styled.rtf", "styled.rtf"},
        {Interchange::menuExportRTF, "styled", "styled.rtf"},
        {Interchange::menuExportPalmDOC, "book.pdb", "book.pdb"},
        {Interchange::menuExportPalmDOC, "book.prc", "book.prc"},
        {Interchange::menuExportPalmDOC, "book.doc", "book.doc"},
        {Interchange::menuExportPalmDOC, "novel", "novel.pdb"},
    };
    for (const auto &c : cases) {
        TestResponder responder;
        chooseSections(responder, {"A"});
        responder.choosePath(path(c.typed));
        c.command(*w);
        EXPECT_TRUE(QFile::exists(path(c.written))) << c.typed;
        // Compared as strings, because comparing the two char pointers would compare addresses.
        // Where an extension was added, nothing may be left under the name as typed.
        if (QString::fromLatin1(c.typed) != QString::fromLatin1(c.written)) {
            EXPECT_FALSE(QFile::exists(path(c.typed))) << c.typed;
        }
    }
}

TEST_F(ExportCommandsTest, AFailedWriteBeepsExplainsAndLeavesNoFile)
{
    docWindow *w = codedDocument();
    // The folder does not exist, so the file cannot be created there. The queued OK answers the
    // message that reports it.
    const QString target = path("missing folder/out.text");
    TestResponder responder;
    chooseSections(responder, {"A"});
    responder.choosePath(target);
    responder.press("OK");
    Interchange::menuExportText(*w);
    EXPECT_EQ(beepCount(), 1);
    EXPECT_TRUE(responder.messages().last().contains("could not be written")) << responder.messages().join("|").toStdString();
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(ExportCommandsTest, CopySectionsPutsTheCleanedTextOnTheClipboardAndSaysHowMany)
{
    docWindow *w = codedDocument();
    {
        TestResponder responder;
        chooseSections(responder, {"A"});
        responder.press("OK");
        Sections::copySections(*w);
        EXPECT_EQ(responder.messages().last(), "1 Sections placed on clipboard.");
    }
    // Page breaks stay for a copy; no divider for one section.
    EXPECT_EQ(Clipboard().Text(), "a<N>1\t23[b]456");
    // The copied text is also remembered in gLastCopyText, while gLastCopyStyle is left without a
    // value.
    EXPECT_EQ(gLastCopyText, "a<N>1\t23[b]456");
    EXPECT_FALSE(gLastCopyStyle.has_value());
    {
        TestResponder responder;
        chooseSections(responder, {"A", "B", "C"});
        responder.press("OK");
        Sections::copySections(*w);
        EXPECT_EQ(responder.messages().last(), "3 Sections placed on clipboard.");
    }
    // The clipboard's plain text has the desktop's line ends.
    EXPECT_EQ(Clipboard().Text(), "\n== A ==\na<N>1\t23[b]456\n== B ==\n[b]\n== C ==\nc{}");
    // Cancel: the clipboard stays and no message.
    TestResponder responder;
    chooseSections(responder, {}, true);
    Sections::copySections(*w);
    EXPECT_EQ(responder.shown().size(), 1);
    EXPECT_EQ(Clipboard().Text(), "\n== A ==\na<N>1\t23[b]456\n== B ==\n[b]\n== C ==\nc{}");
}

TEST_F(ExportCommandsTest, TableOfContentsGoesOnParagraphsOfItsOwnBeforeTheSelection)
{
    docWindow *w = documentWith({{"A", "x"}, {"B<link C>", "y"}});
    w->topicsList->setListIndex(0);
    w->wpText->setText("hello");
    w->wpText->setSelStart(1);
    // Selects el in hello. The list goes in at the selection's start, between h and ello, and the
    // selected letters are kept.
    w->wpText->setSelLength(2);
    {
        TestResponder responder;
        responder.press("Insert Numbered List");
        Sections::insertTableOfContents(*w);
        // Only the first 44 characters are compared, which is why the expected text breaks off
        // inside a word.
        EXPECT_EQ(responder.shown().value(0).message.left(44), "This feature will generate a Table of Conten");
    }
    // On paragraphs of its own, and one Undo takes it out.
    EXPECT_EQ(w->wpText->Text(), cr("h|1. A|2. B<link C>|ello"));
    Editing::doUndo(*w);
    EXPECT_EQ(w->wpText->Text(), "hello");
    TestResponder responder;
    responder.press("Insert Plain List");
    w->wpText->setSelStart(0);
    Sections::insertTableOfContents(*w);
    // At the very start of the text no paragraph end is needed before the list, only after it. In
    // both lists a section's name goes in as it stands, with the link code it contains.
    EXPECT_EQ(w->wpText->Text(), cr("A|B<link C>|hello"));
}

// The section chooser of an export starts with the shown section ticked; a range remembered from
// an earlier export stands instead.
TEST_F(ExportCommandsTest, TheSectionChooserStartsWithTheShownSectionTicked)
{
    docWindow *w = codedDocument();
    // List rows count from 0, so B is shown and the second tick is expected. With C remembered
    // only the third is set: the shown section is not added to the range.
    w->topicsList->setListIndex(1);
    const struct {
        const char *remembered;
        QList<bool> ticked;
    } cases[] = {
        {"", {false, true, false}},
        {"C", {false, false, true}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.remembered);
        w->theSectionRange = QString::fromLatin1(c.remembered);
        QList<bool> ticked;
        TestResponder responder;
        // Called with the dialog open, it notes the ticks before anything is chosen and then
        // cancels, so the export ends there. The cast to a reference throws if some other window
        // turns up. ticked is new for each case, since the handler appends to it.
        responder.onWindow([&](Window &window) {
            auto &dialog = dynamic_cast<RangeDialog &>(window);
            for (int r = 0; r < dialog.ListBox1->ListCount(); ++r)
                ticked.append(dialog.isChecked(r));
            dialog.cancelButton_Action();
        });
        Interchange::menuExportText(*w);
        EXPECT_EQ(ticked, c.ticked);
    }
}

// A code whose characters lie in several style runs is found, expanded and removed as one in
// one run.
TEST_F(ExportCommandsTest, CodesCutAcrossStyleRunsAreExpandedAndRemoved)
{
    docWindow *w = documentWith({{"A", ""}, {"B", "[b]"}});
    // Joined, the runs read x, an insert of B, y, a page code, z, a bookmark, w, a tab code and v.
    // Each of the four codes crosses a border between runs, and the insert spans three of them.
    setSection(w, 1, styled({run("x<"), run("in", "Times"), run("sert B>y<", "Geneva", 12, true), run("N>z<bookm", "Times"),
                             run("ark m>w<t"), run("ab>v", "Times")}));
    TestResponder responder;
    chooseSections(responder, {"A"});
    responder.choosePath(path("cut.pdb"));
    Interchange::menuExportPalmDOC(*w);
    // No answer is left over, so both the range dialog and the save dialog really came up and the
    // file read next is the one this export wrote.
    EXPECT_EQ(responder.pendingAnswers(), 0);
    EXPECT_EQ(DOCModule::readDocFile(GetFolderItem(path("cut.pdb"))), "x[b]yzw\tv");
}
