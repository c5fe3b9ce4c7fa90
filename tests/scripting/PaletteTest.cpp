/*
 * Exercises the scripts palette and the script editor windows against a real Scripts folder, which
 * the fixture empties before each of its tests. A test writes script files, has palette() build
 * the list, selects a row and sends a command or presses a button, then checks rows, buttons,
 * document text and the files on disk. The palette is reached through static accessors, and its
 * place and open state go through the globals gScriptPaletteLocation and gScriptPalette. Message
 * boxes are answered by a TestResponder, which must have its answers queued before the command
 * that shows them.
 */
#include "ScriptingTestSupport.h"

#include "src/code_editor_control/CodeEditField.h"
#include "src/scripting/ScriptFiles.h"
#include "src/scripting/ScriptWindow.h"
#include "src/scripting/scriptPalette.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/SupportFolder.h"
#include "src/shared/progressWindow.h"

#include "platform/graphics/Picture.h"
#include "platform/ui/BevelButton.h"
#include "platform/ui/PushButton.h"

#include "platform/ui/Screen.h"
#include "platform/ui/WindowPlacement.h"

#include "tests/support/BytesRead.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>

#include <cmath>
#include <iostream>

#include <sys/stat.h>

using namespace GlobalsModule;

class PaletteTest : public ScriptingTest {
protected:
    void SetUp() override
    {
        ScriptingTest::SetUp();
        // The Scripts item is inside the support folder only once that folder exists.
        QDir().mkpath(returnSupportFileLocation(QString()).NativePath());
        scripts = scriptModule::scriptsLocation().NativePath();
        // Removed and made again, so that no script of an earlier test shows up in the list.
        QDir(scripts).removeRecursively();
        QDir().mkpath(scripts);
    }

    // Writes the bytes as given, with the encoding and line ends the test chose, and makes the
    // folders on the way. The assertion ends only this helper; the calling test goes on after the
    // failure is recorded.
    void write(const QString &relative, const QByteArray &bytes)
    {
        const QString full = scripts + "/" + relative;
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Writes a script with the header line, a one-line description and a blank line, so the body
    // begins on the fourth line. The blank line is what ends the description the palette shows as
    // its help tag.
    void script(const QString &relative, const QByteArray &body = "Print \"hi\"")
    {
        write(relative, "// OVScript API=\"1.0\"\r// Says hello.\r\r" + body);
    }

    // Call it after the files are written, since the list is read from disk here. When the folder
    // is empty the palette keeps the rows it had.
    scriptPalette &palette()
    {
        scriptPalette &p = scriptPalette::get();
        p.init(scriptModule::scriptsLocation());
        p.updateList();
        return p;
    }
    // The rows from top to bottom, each with one ">" for every level it is nested: Inner.ovs
    // inside Tools reads ">Inner.ovs".
    static QStringList rows(const scriptPalette &p)
    {
        QStringList names;
        for (int r = 0; r < p.scriptLB->ListCount(); ++r)
            names.append(QString(p.scriptLB->RowDepth(r), '>') + p.scriptLB->List(r));
        return names;
    }
    // Finds the first row of that bare name at any depth, or -1. A script in a closed folder has
    // no row, so its folder has to be expanded first.
    static int rowOf(const scriptPalette &p, const QString &name)
    {
        for (int r = 0; r < p.scriptLB->ListCount(); ++r)
            if (p.scriptLB->List(r) == name)
                return r;
        return -1;
    }
    // One digit per button, 1 when enabled, in the order New, Edit, Duplicate, Hide, Run: "11000"
    // means only New and Edit can be pressed.
    static QString buttons(const scriptPalette &p)
    {
        QString s;
        for (int i = 0; i < 5; ++i)
            s += p.tinyButton[i]->Enabled() ? '1' : '0';
        return s;
    }

    QString scripts;
};

TEST_F(PaletteTest, ListsHeadedScriptsAndFoldersButNeverUnusedScripts)
{
    script("Good.ovs");
    // The header counts only on the first line, with the value 1.0 and in an .ovs file. These
    // three files each miss one of those conditions and stay out of the top level.
    write("Second line.ovs", "Print 1\r// OVScript API=\"1.0\"");
    write("Other value.ovs", "// OVScript API=\"1.1\"");
    write("Header.txt", "// OVScript API=\"1.0\"");
    script("Unused Scripts/Hidden.ovs");
    script("Tools/Inner.ovs");
    write("Tools/NoHeader.ovs", "Print 2");
    write("Tools/notes.txt", "x");
    script("Tools/Unused Scripts/Deep.ovs");
    scriptPalette &p = palette();
    QStringList listed = rows(p);
    listed.sort();
    EXPECT_EQ(listed, QStringList({"Good.ovs", "Tools"}));
    p.scriptLB->setExpanded(rowOf(p, "Tools"), true);
    listed = rows(p);
    EXPECT_TRUE(listed.contains(">Inner.ovs"));
    EXPECT_TRUE(listed.contains(">NoHeader.ovs")) << "no header test inside a folder";
    // Only the top-level Unused Scripts is left out; a folder of that name deeper down is listed
    // like any other.
    EXPECT_TRUE(listed.contains(">Unused Scripts"));
    EXPECT_FALSE(listed.contains(">notes.txt"));
    // Open folders come back open after a rebuild, nested ones too.
    p.scriptLB->setExpanded(rowOf(p, "Unused Scripts"), true);
    p.updateList();
    EXPECT_TRUE(rows(p).contains(">>Deep.ovs")) << rows(p).join(",").toStdString();
    // An empty or missing folder keeps the rows.
    const int count = p.scriptLB->ListCount();
    // The folder is there again but empty when the list is rebuilt, and the count must not drop to
    // zero.
    QDir(scripts).removeRecursively();
    QDir().mkpath(scripts);
    p.updateList();
    EXPECT_EQ(p.scriptLB->ListCount(), count);
}

TEST_F(PaletteTest, ButtonsHelpTagAndMenusFollowTheSelection)
{
    script("Good.ovs");
    write("library.ovs", "// OVScript API=\"1.0\"\r' the library\rSub X()\rEnd Sub");
    QDir().mkpath(scripts + "/Folder");
    scriptPalette &p = palette();
    EXPECT_TRUE(p.contextualMenuItems().isEmpty()) << "no document: no menu";
    p.scriptLB->setListIndex(rowOf(p, "Good.ovs"));
    EXPECT_EQ(buttons(p), "00000") << "no document: all disabled";
    threeSections();
    // With a document open but no row selected, the menu offers only what needs no script.
    p.scriptLB->setListIndex(-1);
    EXPECT_EQ(p.contextualMenuItems(), QStringList({"New Script", "-", "Show on Disk"}));
    p.scriptLB->setListIndex(rowOf(p, "Good.ovs"));
    EXPECT_EQ(buttons(p), "11111");
    // The tag holds the lines up to the first blank one, joined by carriage returns as in the
    // file; the body is not part of it.
    EXPECT_EQ(p.scriptLB->HelpTag(), "// OVScript API=\"1.0\"\r// Says hello.");
    EXPECT_EQ(p.contextualMenuItems(), QStringList({"Run Script", "-", "New Script", "Edit Script", "Duplicate Script",
                                                    "Hide Script", "-", "Show on Disk"}));
    // A script named library.ovs can be edited but not run, duplicated or hidden.
    p.scriptLB->setListIndex(rowOf(p, "library.ovs"));
    EXPECT_EQ(buttons(p), "11000");
    EXPECT_EQ(p.contextualMenuItems(), QStringList({"Edit Script", "-", "Show on Disk"}));
    {
        // The count taken beforehand shows that running the library beeps once.
        const int beeps = beepCount();
        p.doCommand("run script");
        EXPECT_EQ(beepCount(), beeps + 1);
    }
    // A folder enables only New. The tag is checked too, because the description of the script
    // selected before must not linger.
    p.scriptLB->setListIndex(rowOf(p, "Folder"));
    EXPECT_EQ(buttons(p), "10000");
    EXPECT_EQ(p.scriptLB->HelpTag(), "");
    EXPECT_EQ(p.contextualMenuItems(), QStringList({"-", "Show on Disk"}));
}

TEST_F(PaletteTest, RunDuplicateEditAndHide)
{
    docWindow *doc = threeSections();
    script("Hello.ovs", "typeText(\"from the palette \")");
    script("Tools/Deep.ovs");
    // Takes the name Hello.ovs in Unused Scripts, so that hiding the other Hello.ovs below meets a
    // clash.
    script("Unused Scripts/Hello.ovs", "' the older hidden one");
    scriptPalette &p = palette();
    p.scriptLB->setListIndex(rowOf(p, "Hello.ovs"));
    p.doCommand("Run Script");
    // The script types in front of the text the document already has, hence a test of the
    // beginning only.
    EXPECT_TRUE(doc->wpText->Text().startsWith("from the palette ")) << doc->wpText->Text().toStdString();
    EXPECT_TRUE(doc->textHasChanged());

    p.doCommand("Duplicate Script");
    // The number goes between the name and the extension: Hello.ovs gives Hello1.ovs.
    EXPECT_TRUE(QFile::exists(scripts + "/Hello1.ovs"));
    EXPECT_EQ(QFile(scripts + "/Hello1.ovs").size(), QFile(scripts + "/Hello.ovs").size());
    EXPECT_GE(rowOf(p, "Hello1.ovs"), 0) << "the list is rebuilt";

    // Selected afresh, because duplicating rebuilt the list and may have moved the rows or the
    // selection.
    p.scriptLB->setListIndex(rowOf(p, "Hello.ovs"));
    p.doCommand("Edit Script");
    ScriptWindow *editor = scriptModule::frontmostWindow();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Title(), "Hello.ovs");
    EXPECT_TRUE(editor->TestField->Text().startsWith("// OVScript"));
    p.doCommand("Edit Script");
    EXPECT_EQ(scriptModule::scriptWindows().size(), 1) << "an open file is shown again, not opened twice";

    // Hiding moves the file. As Unused Scripts already holds a Hello.ovs, the moved one becomes
    // "Hello 2.ovs" and the older one is not overwritten.
    p.doCommand("Hide Script");
    EXPECT_EQ(rowOf(p, "Hello.ovs"), -1);
    EXPECT_FALSE(QFile::exists(scripts + "/Hello.ovs"));
    QFile older(scripts + "/Unused Scripts/Hello.ovs");
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_TRUE(older.readAll().contains("older hidden one")) << "the hidden script of that name stays";
    EXPECT_TRUE(QFile::exists(scripts + "/Unused Scripts/Hello 2.ovs"));
    // The row went at once; reading the folder again must not bring it back.
    p.updateList();
    EXPECT_EQ(rowOf(p, "Hello.ovs"), -1) << "it stays out after a rebuild";

    // A script from a sub-folder goes into the top-level Unused Scripts, made when missing.
    QDir(scripts + "/Unused Scripts").removeRecursively();
    // Deep.ovs has a row to select only while Tools is open.
    p.scriptLB->setExpanded(rowOf(p, "Tools"), true);
    p.scriptLB->setListIndex(rowOf(p, "Deep.ovs"));
    // Lower case here and capitals above: the command is recognised either way.
    p.doCommand("hide script");
    EXPECT_TRUE(QFile::exists(scripts + "/Unused Scripts/Deep.ovs"));
}

TEST_F(PaletteTest, OpenFlagAndStoredLocation)
{
    scriptPalette &p = palette();
    p.Show();
    p.setWidth(200);
    p.setHeight(300);
    p.setTop(120);
    p.setLeft(840);
    // The order is top, left, width, height, so top 120, left 840, width 200 and height 300 give
    // "120 840 200 300". Moving or sizing the window is enough to store it.
    EXPECT_EQ(gScriptPaletteLocation, "120 840 200 300");
    gScriptPalette = true;
    // The argument says that the application is quitting, and a false result lets the close go on.
    // A close at quitting and one by the user differ only in what happens to the flag.
    EXPECT_FALSE(p.Event_CancelClose(true)) << "quitting closes it";
    EXPECT_TRUE(gScriptPalette) << "and leaves the flag for the next launch";
    p.Close();
    EXPECT_FALSE(gScriptPalette) << "the close box clears it";
    EXPECT_EQ(scriptPalette::existing(), &p) << "hidden, kept";
}

TEST_F(PaletteTest, OpeningAScriptFileDecodesItAndMarksTheLibrary)
{
    QFile fixture(QStringLiteral(ORVELLA_FIXTURES "/script_encodings/utf-16.ovs"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    // The fixture is copied byte for byte, so the decoding is left wholly to openTheFile.
    write("Wide.ovs", fixture.readAll());
    write("LIBRARY.ovs", "' lib");
    write("library.ovs.bak", "' not the library");
    scriptModule::openTheFile(GetFolderItem(scripts + "/Wide.ovs"));
    ScriptWindow *wide = scriptModule::frontmostWindow();
    ASSERT_NE(wide, nullptr);
    EXPECT_TRUE(wide->TestField->Text().startsWith("Dim s As String = \"caf\u00e9"));
    // Filling the field from the file must not count as an edit.
    EXPECT_FALSE(wide->TestField->IsDirty());
    EXPECT_TRUE(wide->runScriptButton->Enabled());
    // The library is known by its whole file name, whatever its capitals: LIBRARY.ovs cannot be
    // run, while library.ovs.bak can.
    scriptModule::openTheFile(GetFolderItem(scripts + "/LIBRARY.ovs"));
    EXPECT_FALSE(scriptModule::frontmostWindow()->runScriptButton->Enabled());
    scriptModule::openTheFile(GetFolderItem(scripts + "/library.ovs.bak"));
    EXPECT_TRUE(scriptModule::frontmostWindow()->runScriptButton->Enabled());
    scriptModule::openTheFile(GetFolderItem(scripts + "/missing.ovs"));
    // A missing file adds no window, so the three opened before it are still the count.
    EXPECT_EQ(scriptModule::scriptWindows().size(), 3);
}

TEST_F(PaletteTest, UntitledScriptsAreNumberedAndStartFromTheTemplate)
{
    // The counter is static and would otherwise carry on from the untitled windows of earlier
    // tests.
    scriptModule::untitledWindowCount = 0;
    ScriptWindow *first = scriptModule::NewDocument();
    scriptModule::NewDocument();
    // Closing a window does not give its number back: the next one is 3, though only one other is
    // open.
    first->Close();
    ScriptWindow *third = scriptModule::NewDocument();
    EXPECT_EQ(third->Title(), "Untitled Script 3.ovs");
    // Length, line count and line ends are pinned here, so a change to the template has to change
    // these numbers too.
    EXPECT_EQ(kScriptTemplate.size(), 130);
    EXPECT_EQ(kScriptTemplate.count('\n'), 11);
    EXPECT_FALSE(kScriptTemplate.contains('\r'));
    EXPECT_TRUE(kScriptTemplate.endsWith("\n\n"));
    const QString text = third->TestField->Text();
    EXPECT_TRUE(text.startsWith("// OVScript API=\"1.0\"\n//\n// Script Name\n// Version 1.0 - "));
    EXPECT_FALSE(text.contains("*today*") || text.contains("*year*") || text.contains("*author*"));
    EXPECT_TRUE(text.contains("// Copyright " + QString::number(QDate::currentDate().year()) + " by "));
    // The first line has to satisfy the palette's own test, or a new script saved into the folder
    // would not be listed.
    EXPECT_TRUE(ScriptFiles::passesHeaderTest(text.section('\n', 0, 0)));
}

// The width is the line plus 75, as long as that is at most 950 for an available 1000: 870 gives
// 945 and 875 gives exactly 950. One more, 876, would make 951 and falls back to 900. An empty
// line still gets the 75.
TEST(ScriptWidth, WidestLineRule)
{
    EXPECT_EQ(scriptModule::widthForLine(870, 1000), 945);
    EXPECT_EQ(scriptModule::widthForLine(876, 1000), 900);
    EXPECT_EQ(scriptModule::widthForLine(875, 1000), 950);
    EXPECT_EQ(scriptModule::widthForLine(0, 1000), 75);
}

// Scripts that spend the script heap through arrays, objects and Split, run from the palette
// against a document: each ends in the run-time error message, the progress window closes, and
// the palette, the document and the editors go on working.
TEST_F(PaletteTest, ExhaustingTheScriptHeapLeavesThePaletteAndTheApplicationUsable)
{
    docWindow *doc = threeSections();
    // Neither this loop nor the next has an end of its own; only running out of heap stops them.
    script("Arrays.ovs", "Dim keep() As String\rWhile True\rkeep.Append \"x\" + Str(keep.Ubound)\rWend");
    script("Objects.ovs", "Dim keep() As Node\rWhile True\rkeep.Append New Node\rWend\rClass Node\rV As Integer\rEnd Class");
    // The string doubles from one comma until it reaches 30,000,000 characters, which takes 25
    // doublings to 33,554,432. Split would then need 33,554,433 parts. The Print is not reached,
    // since the one message expected is the error.
    script("Split.ovs", "Dim s As String = \",\"\rWhile Len(s) < 30000000\rs = s + s\rWend\r"
                        "Dim parts() As String = Split(s, \",\")\rPrint Str(parts.Ubound)");
    script("Typed.ovs", "typeText(\"still here \")");
    scriptPalette &p = palette();
    for (const QString name : {"Arrays.ovs", "Objects.ovs", "Split.ovs"}) {
        SCOPED_TRACE(name.toStdString());
        // Cleared before each run, so that a mark found afterwards can only come from the run
        // itself.
        doc->textHasChanged(false);
        ASSERT_GE(rowOf(p, name), 0);
        p.scriptLB->setListIndex(rowOf(p, name));
        TestResponder responder;
        responder.press("OK");
        p.doCommand("Run Script");
        // An assertion rather than an expectation, because the next line reads the first message.
        ASSERT_EQ(responder.messages().size(), 1);
        EXPECT_TRUE(responder.messages()[0].startsWith("Script runtime error: line ")) << responder.messages()[0].toStdString();
        EXPECT_FALSE(progressWindow::running()) << "the progress window is closed";
        EXPECT_FALSE(doc->textHasChanged()) << "a run that changed nothing leaves the document unmarked";
    }
    p.updateList();
    EXPECT_EQ(rows(p), QStringList({"Arrays.ovs", "Objects.ovs", "Split.ovs", "Typed.ovs"}));
    p.scriptLB->setListIndex(rowOf(p, "Typed.ovs"));
    EXPECT_EQ(buttons(p).left(1), "1") << "Run Script is enabled";
    p.doCommand("Run Script");
    EXPECT_TRUE(doc->wpText->Text().startsWith("still here ")) << doc->wpText->Text().toStdString();
    // Inserted at the selection, which the script left just behind the text it typed, so the two
    // read on in order.
    doc->wpText->setSelText("typed by hand ");
    EXPECT_TRUE(doc->wpText->Text().startsWith("still here typed by hand "));
    ScriptWindow *editor = scriptModule::NewDocument();
    editor->TestField->setText("typeText(\"from the editor \")");
    editor->runScriptButton_Action();
    EXPECT_TRUE(doc->wpText->Text().contains("from the editor ")) << "the front document still takes scripts";
}

// The Window menu's Scripts palette shows the scripts as it opens, before any click.
// A click on Run in a palette that was not active activates it first, which rebuilds the list:
// the selected script stays selected and is the one that runs, in every nesting of its row.
TEST_F(PaletteTest, RunOnAnInactivePaletteRunsTheSelectedScript)
{
    docWindow *doc = threeSections();
    script("Alpha.ovs", "typeText(\"alpha \")");
    script("Tools/Deep.ovs", "typeText(\"deep \")");
    scriptPalette &p = palette();
    p.scriptLB->setExpanded(rowOf(p, "Tools"), true);
    for (const char *name : {"Alpha.ovs", "Deep.ovs"}) {
        SCOPED_TRACE(name);
        p.scriptLB->setListIndex(rowOf(p, name));
        ASSERT_EQ(buttons(p), "11111");
        // Emptied so that the text can be compared exactly: one run of the right script and
        // nothing else.
        doc->wpText->setText(QString());
        // The two calls stand for a click on an inactive palette, in that order: activation
        // rebuilds the list, then button 4, Run, acts on the row selected.
        p.Event_Activate();
        EXPECT_EQ(p.scriptLB->ListIndex(), rowOf(p, name)) << "the selection survives the rebuild";
        EXPECT_EQ(buttons(p), "11111");
        p.tinyButton_Action(4);
        EXPECT_EQ(doc->wpText->Text(), QString(name) == "Alpha.ovs" ? "alpha " : "deep ");
    }
}

// A script saved into the Scripts folder, or into a folder open in the list, shows in the list by
// itself, without a click on the palette; one removed leaves it.
TEST_F(PaletteTest, TheListFollowsTheFolderOnDisk)
{
    script("Alpha.ovs");
    script("Tools/Deep.ovs");
    scriptPalette &p = palette();
    p.scriptLB->setExpanded(rowOf(p, "Tools"), true);
    // Polls until the rows match or 5 seconds have passed, handling events meanwhile, as the
    // palette hears of changes on disk only through the event loop. It returns the rows as they
    // are at the end, so a timeout fails with the real list shown.
    auto waitFor = [&p](const QStringList &wanted) {
        QElapsedTimer clock;
        clock.start();
        while (rows(p) != wanted && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return rows(p);
    };
    // From here on no updateList is called; the palette has to notice each change itself.
    script("Beta.ovs");
    EXPECT_EQ(waitFor({"Alpha.ovs", "Beta.ovs", "Tools", ">Deep.ovs"}), QStringList({"Alpha.ovs", "Beta.ovs", "Tools", ">Deep.ovs"}));
    script("Tools/Deeper.ovs");
    EXPECT_EQ(waitFor({"Alpha.ovs", "Beta.ovs", "Tools", ">Deep.ovs", ">Deeper.ovs"}),
              QStringList({"Alpha.ovs", "Beta.ovs", "Tools", ">Deep.ovs", ">Deeper.ovs"}));
    ASSERT_TRUE(QFile::remove(scripts + "/Alpha.ovs"));
    EXPECT_EQ(waitFor({"Beta.ovs", "Tools", ">Deep.ovs", ">Deeper.ovs"}),
              QStringList({"Beta.ovs", "Tools", ">Deep.ovs", ">Deeper.ovs"}));
}

// Save As of a script editor offers the Scripts folder, where the palette lists it.
TEST_F(PaletteTest, ScriptSaveAsStartsInTheScriptsFolder)
{
    ScriptWindow *w = scriptModule::NewDocument();
    TestResponder responder;
    // The dialog is cancelled, so saveAs returns false and writes nothing; only the folder it
    // started in matters.
    responder.cancel();
    EXPECT_FALSE(w->saveAs());
    ASSERT_EQ(responder.shown().size(), 1u);
    // Canonical paths are compared, since the same folder can be spelled differently, through a
    // link for instance.
    EXPECT_EQ(QDir(responder.shown()[0].folder).canonicalPath(), QDir(scripts).canonicalPath());
}

TEST_F(PaletteTest, TheListIsFilledWhenThePaletteOpens)
{
    script("Hello.ovs");
    script("Tools/Inner.ovs");
    // Rows left in an existing palette would let the test pass without a refill, so they are
    // removed.
    if (scriptPalette *open = scriptPalette::existing())
        open->scriptLB->DeleteAllRows();
    gScriptPaletteLocation.clear();
    // Opened the way the application does it and not through palette(), whose updateList would
    // fill the list and hide a failure to do so.
    application.showScriptPalette();
    scriptPalette *p = scriptPalette::existing();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->Visible());
    EXPECT_EQ(rows(*p), QStringList({"Hello.ovs", "Tools"}));
}

// Scripts in every encoding the editor reads are listed, their description is decoded alike, and
// they run from the palette.
TEST_F(PaletteTest, ScriptsInEveryEncodingTheEditorReadsAreListedWithTheirDescription)
{
    const QString fixtures = QStringLiteral(ORVELLA_FIXTURES "/script_palette/");
    const QStringList names = QDir(fixtures).entryList({"*.ovs"}, QDir::Files, QDir::Name);
    // The fixed count makes a missing or incomplete fixture folder fail, where an empty list would
    // skip the loops.
    ASSERT_EQ(names.size(), 8);
    for (const QString &name : names)
        ASSERT_TRUE(QFile::copy(fixtures + name, scripts + "/" + name)) << name.toStdString();
    threeSections();
    scriptPalette &p = palette();
    QStringList listed = rows(p);
    listed.sort();
    EXPECT_EQ(listed, names);
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        p.scriptLB->setListIndex(rowOf(p, name));
        // The tag separates lines with a carriage return, while the editor's text below has line
        // feeds. The words have to be the same in both.
        EXPECT_EQ(p.scriptLB->HelpTag(), "// OVScript API=\"1.0\"\r// Caf\u00e9 cr\u00e8me, na\u00efve");
        {
            // The responder lives only for the run, so it is gone before the editor opens the
            // file.
            TestResponder responder;
            responder.press("OK");
            p.doCommand("Run Script");
            EXPECT_EQ(responder.messages(), QStringList{"ok"}) << "it runs from the palette";
        }
        scriptModule::openTheFile(GetFolderItem(scripts + "/" + name));
        EXPECT_EQ(scriptModule::frontmostWindow()->TestField->Text().section('\n', 0, 1),
                  "// OVScript API=\"1.0\"\n// Caf\u00e9 cr\u00e8me, na\u00efve") << "the editor reads it the same";
    }
}

namespace {

// The largest resident size this process has had, in kB.
qint64 peakResidentKb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

} // namespace

// A FIFO among the scripts is never waited on (open() would wait for a writer for ever), a link
// to /dev/zero never read, and a 2 GB script is never read whole: the palette opens at once and lists the sound scripts; the editor
// and Run refuse the huge one with a message that names it.
TEST_F(PaletteTest, AFifoAndAHugeScriptNeitherHangNorFillMemory)
{
    script("Hello.ovs");
    script("Tools/Inner.ovs");
    // One pipe lies at the top level and one inside Tools, as the two levels are listed by
    // different rules.
    ASSERT_EQ(::mkfifo(QFile::encodeName(scripts + "/Pipe.ovs").constData(), 0644), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(scripts + "/Tools/Deep pipe.ovs").constData(), 0644), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", scripts + "/Zero.ovs"));
    script("Huge.ovs", "' a description\rPrint 1\r");
    {
        QFile huge(scripts + "/Huge.ovs");
        // Growing the file keeps the header and description at its start and leaves zeros behind
        // them. The LL is needed because 2,147,483,648 does not fit in a 32-bit int.
        ASSERT_TRUE(huge.resize(2LL * 1024 * 1024 * 1024)); // sparse: no disk is spent
    }
    docWindow *doc = threeSections();
    // Both starting values are taken after the document is open, so its cost is not charged to the
    // palette.
    const qint64 peakBefore = peakResidentKb();
    const qint64 readBefore = bytesReadSoFar();
    if (scriptPalette *open = scriptPalette::existing())
        open->scriptLB->DeleteAllRows();
    application.showScriptPalette();
    scriptPalette &p = *scriptPalette::existing();
    // Opening the folder and selecting the huge script belong to the measured part, as the pipe
    // inside the folder and the help tag are dealt with here.
    p.scriptLB->setExpanded(rowOf(p, "Tools"), true);
    p.scriptLB->setListIndex(rowOf(p, "Huge.ovs"));
    // At once: the first lines of each script read, not the huge one's 2 GB.
    const qint64 read = bytesReadSoFar() - readBefore;
    EXPECT_LT(read, 16 * 1024 * 1024) << "bytes read";
    // The pipes and the link to the device are missing at both levels, while the huge script, an
    // ordinary file, is listed.
    EXPECT_EQ(rows(p), QStringList({"Hello.ovs", "Huge.ovs", "Tools", ">Inner.ovs"}));
    EXPECT_EQ(p.scriptLB->HelpTag(), "// OVScript API=\"1.0\"\r// Says hello.") << "from the first lines only";

    const QString tooLarge = "\u201cHuge.ovs\u201d is too large to read (2.0 GB; at most 64 MB).";
    {
        TestResponder responder;
        // One OK for the refusal by Edit and one for the refusal by Run.
        responder.press("OK").press("OK");
        p.doCommand("Edit Script");
        p.doCommand("Run Script");
        EXPECT_EQ(responder.messages(), QStringList({tooLarge, tooLarge}));
    }
    EXPECT_TRUE(scriptModule::scriptWindows().isEmpty());
    EXPECT_FALSE(doc->wpText->Text().contains("1"));
    // These two have no row to select, so they are opened directly. Each must be refused with a
    // message before anything is read from it.
    for (const char *strange : {"Pipe.ovs", "Zero.ovs"}) {
        TestResponder responder;
        responder.press("OK");
        scriptModule::openTheFile(GetFolderItem(scripts + "/" + strange));
        EXPECT_EQ(responder.messages(),
                  QStringList{"\u201c" + QString(strange) + "\u201d cannot be opened: it is not a file (a pipe, a device or a socket)."});
    }
    EXPECT_TRUE(scriptModule::scriptWindows().isEmpty());
    // 200 MB is a tenth of the huge file, so reading it whole could not stay below this.
    EXPECT_LT(peakResidentKb() - peakBefore, 200 * 1024) << "peak memory grew by that many kB";
    std::cout << "palette over a FIFO and a 2 GB script: " << read / 1024 << " kB read, peak memory +"
              << (peakResidentKb() - peakBefore) / 1024 << " MB" << std::endl;
}

// The palette's place is kept in the device-independent pixels the windows report, and one
// stored on a larger screen (or before the scale changed: 1920 x 1080 at 1.5 is a 1280 x 720
// screen) opens wholly on the screen there is.
TEST_F(PaletteTest, TheStoredPlaceOpensOnTheScreen)
{
    // The available height is 30 less than the screen's, so a window has to keep clear of the
    // bottom strip as well.
    Screen::setTestScreens(QList<Screen::Geometry>{{.Left = 0, .Top = 0, .Width = 1280, .Height = 720,
                                                    .AvailableLeft = 0, .AvailableTop = 0, .AvailableWidth = 1280,
                                                    .AvailableHeight = 690}});
    const QRect area(0, 0, 1280, 690);
    // Stored as top, left, width, height. The first ends at 420 down and 1040 across and fits, so
    // it is kept. The second starts beyond 1280 x 690, the third ends at -180, left of the screen,
    // and the fourth is taller than the 690 there is, so it cannot keep its size.
    const struct { const char *stored; bool kept; } cases[] = {
        {"120 840 200 300", true},
        {"900 1700 200 300", false},
        {"-50 -400 220 260", false},
        {"10 10 200 2000", false},
    };
    for (const auto &c : cases) {
        gScriptPaletteLocation = QString::fromLatin1(c.stored);
        application.showScriptPalette();
        scriptPalette &p = *scriptPalette::existing();
        const QString opened = QStringLiteral("%1 %2 %3 %4").arg(p.Top()).arg(p.Left()).arg(p.Width()).arg(p.Height());
        // The frame is tested and not just the content, so the title bar has to be on the screen
        // too.
        EXPECT_TRUE(area.contains(WindowPlacement::frameRect(p))) << c.stored << " opened at " << opened.toStdString();
        EXPECT_EQ(opened == QString::fromLatin1(c.stored), c.kept) << c.stored << " opened at " << opened.toStdString();
        // A corrected place is stored in turn, so the next opening starts from it.
        EXPECT_EQ(gScriptPaletteLocation, opened) << c.stored;
        // Hidden so that the next case opens the palette anew from its own stored place.
        p.Hide();
    }
    // Back to the real screen, which the second half measures against.
    Screen::setTestScreens(std::nullopt);

    // On the screen this run has, at whatever scale it runs (QT_SCALE_FACTOR), once the window
    // system has placed the window.
    const Screen main(0);
    // One and a half times the screen's height and width, so off the screen at any size: on 1280 x
    // 720 this is top 1080, left 1920.
    gScriptPaletteLocation = QStringLiteral("%1 %2 200 300").arg(main.Height() * 3 / 2).arg(main.Width() * 3 / 2);
    application.showScriptPalette();
    QCoreApplication::processEvents();
    scriptPalette &p = *scriptPalette::existing();
    EXPECT_GE(p.Left(), main.AvailableLeft());
    EXPECT_GE(p.Top(), main.AvailableTop());
    EXPECT_LE(p.Left() + p.Width(), main.AvailableLeft() + main.AvailableWidth());
    EXPECT_LE(p.Top() + p.Height(), main.AvailableTop() + main.AvailableHeight());
    EXPECT_EQ(gScriptPaletteLocation, QStringLiteral("%1 %2 %3 %4").arg(p.Top()).arg(p.Left()).arg(p.Width()).arg(p.Height()));
    p.Hide();
}

// With a desktop theme that has the whole row, and the whole toolbar's beside it, the buttons show
// its icons at a small icon's full size and in their colour, and say their command when pointed at;
// the words stand in when it lacks one of them, or when the document window's toolbar is drawn.
TEST_F(PaletteTest, TheButtonsTakeTheThemesIconsWhenItHasTheWholeRow)
{
    // The icon theme belongs to the whole process, so both settings are kept and put back at the
    // end.
    const QStringList paths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    scriptPalette &p = palette();
    QIcon::setThemeSearchPaths({QStringLiteral(ORVELLA_FIXTURES "/icons")});
    QIcon::setThemeName(QStringLiteral("whole-test-theme"));
    p.showThemeIcons();
    // In the order of the buttons, 0 to 4; buttons() and tinyButton_Action use the same indexes.
    const char *const commands[] = {"New Script", "Edit Script", "Duplicate Script", "Hide Script", "Run Script"};
    // The size in real pixels: 16 at a ratio of 1, and 24 at 1.5.
    const int size = int(std::lround(16 * Picture::screenRatio()));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(p.tinyButton[i]->Icon());
        const QImage icon = p.tinyButton[i]->Icon()->toImage();
        EXPECT_EQ(std::pair(icon.width(), icon.height()), std::pair(size, size)) << "a small icon at its full size";
        EXPECT_EQ(qRed(icon.pixel(icon.width() / 2, icon.height() / 2)), 220);
        // With an icon the word leaves the button, and the help tag carries the full command in
        // its place.
        EXPECT_EQ(p.tinyButton[i]->Caption(), "");
        EXPECT_EQ(p.tinyButton[i]->HelpTag(), commands[i]);
        EXPECT_GE(p.tinyButton[i]->Height() - 4, 16) << "the button holds its icon whole";
    }
    for (const char *lacking : {"partial-test-theme", "plain-test-theme"}) {
        SCOPED_TRACE(lacking); // one of the palette's icons; the toolbar's find
        QIcon::setThemeName(QString::fromLatin1(lacking));
        p.showThemeIcons();
        // It is all icons or all words: one icon missing from the theme takes them off the other
        // buttons too. The first and last buttons stand for the row.
        EXPECT_FALSE(p.tinyButton[0]->Icon()) << "one look";
        EXPECT_EQ(p.tinyButton[0]->Caption(), "New");
        EXPECT_EQ(p.tinyButton[4]->Caption(), "Run");
    }
    QIcon::setThemeName(theme);
    QIcon::setThemeSearchPaths(paths);
    // Called again after the theme is put back, since the buttons would otherwise keep the look of
    // the test theme.
    p.showThemeIcons();
}

// Under GNOME's own theme, whose actions lack some of the toolbar's and are drawn small and grey
// where it has them, the document window draws its own toolbar, and the palette beside it shows
// its words, not the theme's grey icons.
TEST_F(PaletteTest, UnderGnomesThemeTheButtonsShowTheirWordsAsTheToolbarIsDrawn)
{
    const QStringList paths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    // Without the theme no icon would be found and the words would show anyway, so the test would
    // prove nothing.
    ASSERT_TRUE(QIcon::hasThemeIcon(QStringLiteral("media-playback-start"))) << "adwaita-icon-theme is not installed";
    scriptPalette &p = palette();
    p.showThemeIcons();
    // The captions and icons are gathered first and judged only after the theme is restored, so a
    // failed expectation leaves no foreign theme behind.
    QStringList captions;
    bool icons = false;
    for (int i = 0; i < 5; ++i) {
        captions.append(p.tinyButton[i]->Caption());
        // Becomes true if even one button has an icon.
        icons = icons || p.tinyButton[i]->Icon();
    }
    QIcon::setThemeName(theme);
    QIcon::setThemeSearchPaths(paths);
    p.showThemeIcons();
    EXPECT_FALSE(icons);
    EXPECT_EQ(captions, (QStringList{"New", "Edit", "Dup", "Hide", "Run"}));
}
