/*
 * Drives the application object through opening files, making documents from a template or blank,
 * reverting, quitting and launching again, then checks the windows, the shared globals and the
 * dialogs that came up. The fixture launches the application for each test, closes the windows
 * that brings up and empties the recent list, so counts and "Untitled" numbers start from a known
 * state. Most tests open copies of the default template. A TestResponder has to exist before the
 * call that raises a dialog, with its answers queued in the order the dialogs come. Test screens
 * outlive the call that sets them, so tests hand them back with std::nullopt.
 */
#include "AppShellTestSupport.h"

#include "src/document/ConfirmSaveDialog.h"
#include "src/document/canvasIconClass.h"
#include "src/printing/LineBreaker.h"
#include "src/printing/Printing.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/RuntimeMenus.h"
#include "src/storage/FileTypes.h"
#include "src/storage/fileModule.h"
#include "src/toolbar/OVToolbarController.h"
#include "src/toolbar/OVToolbarItem.h"

#include "platform/ui/dialogs/FileDialogs.h"
#include "platform/ui/menus/Menus.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StaticText.h"

#include "tests/support/BytesRead.h"
#include "tests/support/FifoRelease.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <optional>

#include <sys/stat.h>

using namespace GlobalsModule;

// Opening files, templates and new documents, with the support folder of a first launch.
class OpeningTest : public AppShellTest {
protected:
    void SetUp() override
    {
        // Set before the base SetUp, so that the flag already holds when that code and the launch
        // run.
        keepSupportFolder = true;
        AppShellTest::SetUp();
        launch();
        closeEveryWindowUnsaved();
        // The list counts from 1 behind an empty entry 0: size 1 means that no file is listed, and
        // the first file opened lands at index 1.
        gRecentDocs = {QString()};
        resetBeepCount();
        templatePath = supportPath() + "/templates/Default Template.ovx";
    }
    // QFile::copy does not overwrite, so a name used twice in one test would keep its first
    // contents. The path comes back whether or not the copy was made.
    QString copyOfTemplate(const QString &name)
    {
        QFile::copy(templatePath, path(name));
        return path(name);
    }
    QString templatePath;
};

TEST_F(OpeningTest, AnOpenFileIsRecognisedByItsCanonicalPath)
{
    // The folder has to exist, or "sub/../Draft.ovx" would lead nowhere when the path is resolved
    // below.
    QDir().mkpath(path("sub"));
    const QString draft = copyOfTemplate("Draft.ovx");
    QFile::link(draft, path("Link.ovx"));
    // This makes a second file only where the file system tells upper from lower case.
    QFile::copy(draft, path("draft.ovx"));
    application->openFile(GetFolderItem(draft));
    ASSERT_EQ(documents().size(), 1);
    docWindow *first = documents().first();

    // A symbolic link and a detour through a folder both resolve to Draft.ovx, so each must be
    // found open and add no window.
    for (const QString &same : {path("Link.ovx"), path("sub/../Draft.ovx")}) {
        SCOPED_TRACE(same.toStdString());
        EXPECT_TRUE(application->docExists(GetFolderItem(same)));
        application->openFile(GetFolderItem(same));
        EXPECT_EQ(documents().size(), 1);
    }
    // Another file that differs in letter case only is another document.
    EXPECT_FALSE(application->docExists(GetFolderItem(path("draft.ovx"))));
    application->openFile(GetFolderItem(path("draft.ovx")));
    EXPECT_EQ(documents().size(), 2);
    // Asking again does not bring the first window forward.
    application->openFile(GetFolderItem(draft));
    // The front window comes first in documents(). After the second file opened, that is its
    // window, and it must still be so here.
    EXPECT_NE(documents().first(), first);

    // Revert's one-shot pass: the next test answers "not open", the one after looks again.
    application->amReverting = true;
    EXPECT_FALSE(application->docExists(GetFolderItem(draft)));
    EXPECT_TRUE(application->docExists(GetFolderItem(draft)));
}

TEST_F(OpeningTest, AnOpenedDocumentIsTitledListedAndUnchanged)
{
    const QString file = copyOfTemplate("Chapter.ovx");
    application->openFile(GetFolderItem(file));
    ASSERT_EQ(documents().size(), 1);
    docWindow *doc = documents().first();
    EXPECT_EQ(doc->Title(), "Chapter.ovx");
    EXPECT_EQ(doc->document.AbsolutePath(), file);
    // value(1) gives an empty string when the list is too short, so a missing entry fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(gRecentDocs.value(1), file);
    // As in the recent list, entry 0 stands for no document: one open window makes size 2.
    ASSERT_EQ(gWindowMenuItems.size(), 2);
    EXPECT_EQ(gWindowMenuItems[1].theWindowRef.get(), doc);
    // The list counts rows from 0 and oldCategory from 1, so the first topic is row 0 and category
    // 1. With nothing selected they are -1 and 0, as the blank document further down shows.
    EXPECT_EQ(doc->topicsList->ListIndex(), 0);
    EXPECT_EQ(doc->oldCategory, 1);
    EXPECT_FALSE(doc->textHasChanged());
    EXPECT_EQ(gCurrentDoc.get(), doc);
}

TEST_F(OpeningTest, FailedOpensReportAndLeaveTheCurrentDocumentAsItWas)
{
    // A document is open beforehand, so that each failed open has a current document it could
    // wrongly replace.
    application->newDoc();
    docWindow *current = application->returnFrontDoc();
    ASSERT_EQ(gCurrentDoc.get(), current);

    QFile notXml(path("Broken.ovx"));
    ASSERT_TRUE(notXml.open(QIODevice::WriteOnly));
    notXml.write("this is no document");
    notXml.close();
    // This one is well-formed, so it gets past the XML parser and has to be refused for what it
    // contains.
    QFile other(path("Other.ovx"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("<?xml version=\"1.0\"?><root><Version platform=\"Mac\" version=\"1.3\" product=\"Else\"/></root>");
    other.close();

    struct Case {
        QString file;
        QString messageStart;
    };
    // Neither Missing.ovx nor notes.txt is created. The first has a known extension and fails on
    // reading; the second gets the message about its type, so the kind is judged before the file
    // is looked for. Only the start of each message is compared, which leaves the line number
    // after "Line (" open.
    const QList<Case> cases = {
        {path("Missing.ovx"), "Couldn't open text file."},
        {path("Broken.ovx"), "Sorry, can't open this file. Bad XML in Line ("},
        {path("Other.ovx"), "Sorry, this is not a Orvella document. I cannot open it."},
        {path("notes.txt"), "Unknown file type. Can't open it."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // A responder for each case keeps messages()[0] the message of this file and not of an
        // earlier one.
        TestResponder responder;
        responder.press("OK");
        resetBeepCount();
        application->openFile(GetFolderItem(c.file));
        ASSERT_EQ(responder.messages().size(), 1);
        EXPECT_TRUE(responder.messages()[0].startsWith(c.messageStart)) << responder.messages()[0].toStdString();
        EXPECT_GE(beepCount(), 1);
        EXPECT_EQ(documents().size(), 1);
        EXPECT_EQ(gCurrentDoc.get(), current);
        // Only the empty entry 0 is left: neither the failed file nor the untitled document is
        // listed.
        EXPECT_EQ(gRecentDocs.size(), 1);
    }
}

TEST_F(OpeningTest, ALockedFileIsOfferedAsACopyAndNeverChanged)
{
    const QString file = copyOfTemplate("Locked.ovx");
    // Taking away the write permission is what makes the file count as locked.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    // Contents and permissions are both taken after locking, so the checks at the end compare like
    // with like and would notice the file being unlocked as well as being written.
    const QByteArray before = [&] { QFile f(file); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    const auto permissions = QFileInfo(file).permissions();

    {
        // The block ends this responder before the next begins, so the two answers to the same
        // dialog cannot mix.
        TestResponder responder;
        responder.press("Cancel");
        application->openFile(GetFolderItem(file));
        EXPECT_EQ(responder.shown().value(0).title, "Locked File!");
        EXPECT_TRUE(documents().isEmpty());
    }
    {
        TestResponder responder;
        responder.press("Open a duplicate of the file");
        application->openFile(GetFolderItem(file));
    }
    ASSERT_EQ(documents().size(), 1);
    docWindow *copy = documents().first();
    // The duplicate is handled as a new document: it has a number for a title and no file of its
    // own, so it keeps no tie to the locked one. The number is 1 because the cancelled attempt
    // took none.
    EXPECT_EQ(copy->Title(), "Untitled 1");
    EXPECT_FALSE(copy->document);
    EXPECT_EQ(copy->theText.value(1).name, "Untitled");
    EXPECT_EQ(QFileInfo(file).permissions(), permissions);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(OpeningTest, NewDocumentsComeFromTheTemplateOrBlankAndShareTheNumbering)
{
    // From the default template.
    application->newDoc();
    docWindow *fromTemplate = application->returnFrontDoc();
    ASSERT_TRUE(fromTemplate);
    EXPECT_EQ(fromTemplate->Title(), "Untitled 1");
    EXPECT_FALSE(fromTemplate->document);
    // Styles count from 1, so size 2 is the single style at index 1. Sections work the same way:
    // below, a theText of size 2 goes with one row in the topics list.
    EXPECT_EQ(fromTemplate->theStylesheet.size(), 2);
    EXPECT_EQ(fromTemplate->theStylesheet[1].name, "Normal");

    // Blank, from the defaults.
    gTemplate.clear();
    gDefaultSectionName = "Part";
    // The fraction shows how margins become whole numbers: 72.9 must arrive as 72, cut off, where
    // rounding would give 73.
    gPrintMargins = MarginClass{72.9, 36, 10, 20};
    application->newDoc();
    docWindow *blank = application->returnFrontDoc();
    // Had newDoc made no window, the earlier document would still be in front and the checks below
    // would look at the wrong one.
    ASSERT_NE(blank, fromTemplate);
    EXPECT_EQ(blank->Title(), "Untitled 2");
    ASSERT_EQ(blank->theText.size(), 2);
    EXPECT_EQ(blank->theText[1].name, "Part");
    EXPECT_EQ(blank->topicsList->ListCount(), 1);
    // A blank document selects no topic although it has one, unlike an opened file, which selects
    // its first.
    EXPECT_EQ(blank->topicsList->ListIndex(), -1);
    EXPECT_EQ(blank->oldCategory, 0);
    ASSERT_EQ(blank->theStylesheet.size(), 2);
    EXPECT_EQ(blank->theStylesheet[1].name, "Normal");
    EXPECT_EQ(blank->theStylesheet[1].fkey, -1);
    ASSERT_TRUE(blank->docPrint);
    EXPECT_EQ(blank->docPrint->leftMargin, 72);
    ASSERT_TRUE(blank->HTMLPrefs);
    EXPECT_TRUE(blank->HTMLPrefs->oneFile);
    EXPECT_TRUE(blank->HTMLPrefs->lcase);
    EXPECT_FALSE(blank->textHasChanged());
    // The flag must be down again once newDoc returns; it is shared by the whole program, not kept
    // per window.
    EXPECT_FALSE(gIsOpening);
    EXPECT_EQ(gWindowMenuItems.size(), 3);

    // Closing an unchanged new document asks nothing.
    TestResponder responder;
    blank->Close();
    EXPECT_TRUE(responder.shown().isEmpty());
}

TEST_F(OpeningTest, SectionNamesAreMadeUniqueByANumber)
{
    application->newDoc();
    docWindow *doc = application->returnFrontDoc();
    TextClass taken;
    taken.name = "Chapter";
    doc->theText.append(taken);
    taken.name = "chapter 1";
    doc->theText.append(taken);
    EXPECT_EQ(application->checkNameMatch(*doc, "Notes"), "Notes");
    // Names are compared without regard to case: "CHAPTER" meets "Chapter", "CHAPTER 1" meets
    // "chapter 1", and 2 is the first free number. The result keeps the capitals that were asked
    // for.
    EXPECT_EQ(application->checkNameMatch(*doc, "CHAPTER"), "CHAPTER 2");
}

TEST_F(OpeningTest, FileOpenOffersEveryKindItReadsFirst)
{
    TestResponder responder;
    responder.cancel();
    application->chooseAndOpenFile();
    ASSERT_EQ(responder.shown().size(), 1);
    EXPECT_EQ(responder.shown().first().filter, FileTypes::Openable());
    EXPECT_EQ(responder.shown().first().allKindsLabel, "All Orvella documents");
    // The first filter is the one checked, since the dialog's list has to begin with the entry
    // that joins all the extensions.
    EXPECT_EQ(fileDialogNameFilters(responder.shown().first().filter, responder.shown().first().allKindsLabel).first(),
              "All Orvella documents (*.ovx *.ov *.ovl *.oart *.rtf *.rtfd *.pdb *.prc *.doc)");
    EXPECT_TRUE(documents().isEmpty());
}

TEST_F(OpeningTest, AMissingDefaultTemplateAsksForAnother)
{
    gTemplate = path("Gone.ovx");
    {
        TestResponder responder;
        responder.press("Cancel");
        application->newDoc();
        EXPECT_EQ(responder.shown().value(0).title, "Default Template Error!");
    }
    // Cancelling leaves the setting alone, which is why the next newDoc finds the same missing
    // file and asks again. A document is made all the same.
    EXPECT_EQ(gTemplate, path("Gone.ovx"));
    ASSERT_EQ(documents().size(), 1);
    EXPECT_EQ(documents().first()->Title(), "Untitled 1");

    const QString mine = copyOfTemplate("Mine.ovx");
    {
        TestResponder responder;
        // Two answers for two dialogs in a row: the button in the alert, then the path in the file
        // dialog. The file dialog is therefore entry 1 of shown().
        responder.press("Select a Default Template File...").choosePath(mine);
        application->newDoc();
        EXPECT_EQ(responder.shown().value(1).filter, "Orvella 1.5 (XML);Orvella 1.5 (VV)");
    }
    EXPECT_EQ(gTemplate, mine);
    // The chosen file serves as a template only: the document takes the next number and is not
    // tied to Mine.ovx.
    EXPECT_EQ(documents().first()->Title(), "Untitled 2");
    EXPECT_FALSE(documents().first()->document);
}

TEST_F(OpeningTest, ATemplateThatCannotBeReadIsReportedThenABlankDocumentFollows)
{
    QFile bad(path("Bad.ovx"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The element is never closed, so parsing fails. The file does exist, so the outcome is an
    // error message and not the offer to select another template.
    bad.write("<root>");
    bad.close();
    gTemplate = path("Bad.ovx");
    TestResponder responder;
    responder.press("OK");
    application->newDoc();
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_TRUE(responder.messages()[0].startsWith("Sorry, can't open this file."));
    ASSERT_EQ(documents().size(), 1);
    // The failed template used up no number.
    EXPECT_EQ(documents().first()->Title(), "Untitled 1");
}

TEST_F(OpeningTest, TemplatesRefuseOpenDocumentsAndOtherKinds)
{
    // Opening the same template twice gives two documents, because neither of them counts as that
    // file being open. Nor does either enter the recent list, which stays at its one empty entry.
    const QString file = copyOfTemplate("T.ovx");
    application->openTemplate(GetFolderItem(file));
    application->openTemplate(GetFolderItem(file));
    ASSERT_EQ(documents().size(), 2);
    EXPECT_EQ(documents()[0]->Title(), "Untitled 2");
    EXPECT_EQ(documents()[1]->Title(), "Untitled 1");
    EXPECT_EQ(gRecentDocs.size(), 1);

    // Now the file itself is open as the third document, and that alone makes the next
    // openTemplate refuse what it accepted twice before.
    application->openFile(GetFolderItem(file));
    TestResponder responder;
    responder.press("OK").press("OK");
    application->openTemplate(GetFolderItem(file));
    application->openTemplate(GetFolderItem(path("notes.txt")));
    // The list holds the same message twice: once for the open document and once for the unknown
    // kind.
    EXPECT_EQ(responder.messages(),
              (QStringList(2, "Unable to open template. Either it's an unknown format or there's an unknown problem.")));
    EXPECT_EQ(documents().size(), 3);
}

TEST_F(OpeningTest, QuitRemembersSavedDocumentsBackToFrontAndACancelledQuitClearsQuitting)
{
    const QString a = copyOfTemplate("A.ovx");
    const QString b = copyOfTemplate("B.ovx");
    application->openFile(GetFolderItem(a));
    application->openFile(GetFolderItem(b));
    application->newDoc();
    docWindow *untitled = application->returnFrontDoc();
    // The change is what makes quitting ask, and so gives "Cancel" a dialog to answer.
    untitled->textHasChanged(true);

    TestResponder responder;
    responder.press("Cancel");
    application->_FileQuit_Action();
    // After the empty entry 0 come the files from the back window to the front: A was opened first
    // and lies behind B. The untitled document has no file and is left out, and the list is filled
    // even though the quit is cancelled.
    EXPECT_EQ(gRememberPath, (QStringList{"", a, b}));
    EXPECT_FALSE(gQuitting);
    EXPECT_EQ(documents().size(), 3);
    EXPECT_EQ(application->theResult, "Cancel");

    // Opening a further file shows that the cancelled quit left the application able to take
    // documents.
    application->Event_OpenDocument(GetFolderItem(copyOfTemplate("C.ovx")));
    EXPECT_EQ(documents().size(), 4);
}

TEST_F(OpeningTest, WindowsAreFittedToTheScreenThatHoldsTheirCorner)
{
    Screen::setTestScreens(QList<Screen::Geometry>{
        {.Left = 0, .Top = 0, .Width = 1280, .Height = 800, .AvailableWidth = 1280, .AvailableHeight = 778},
        {.Left = 1280, .Top = 0, .Width = 1024, .Height = 768, .AvailableWidth = 1024, .AvailableHeight = 700}});
    struct Case {
        int left, top, width, height;
        int wantLeft, wantTop, wantWidth, wantHeight;
    };
    // The first screen offers 1280 by 778. A width of 2000 becomes 1260, which is 20 less than the
    // screen's. A height may reach 748 (778 - 30), but 749 drops to 728 (778 - 50), so the limit
    // and the new height differ. A corner at 1400 lies on the second screen, where 1100 becomes
    // 1004 (1024 - 20).
    const QList<Case> cases = {
        {100, 100, 600, 400, 100, 100, 600, 400},
        {-500, 100, 600, 400, 10, 50, 600, 400},  // corner on no screen
        {100, 100, 2000, 400, 100, 100, 1260, 400},
        {100, 100, 600, 748, 100, 100, 600, 748}, // exactly the available height - 30
        {100, 100, 600, 749, 100, 100, 600, 728},
        {1400, 100, 1100, 400, 1400, 100, 1004, 400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.left);
        Window window;
        window.setBounds(c.left, c.top, c.width, c.height);
        application->adjustWindowSize(window);
        EXPECT_EQ(window.Left(), c.wantLeft);
        EXPECT_EQ(window.Top(), c.wantTop);
        EXPECT_EQ(window.Width(), c.wantWidth);
        EXPECT_EQ(window.Height(), c.wantHeight);
    }
    Screen::setTestScreens(std::nullopt);
}

TEST_F(OpeningTest, AFailedRevertKeepsTheWindowItsChangesAndItsPlaceAsCurrentDocument)
{
    const QString file = copyOfTemplate("Revert.ovx");
    application->openFile(GetFolderItem(file));
    ASSERT_EQ(documents().size(), 1);
    docWindow *doc = documents().first();
    doc->textHasChanged(true);
    QFile broken(file);
    // The file is spoiled behind the open window, which then holds the only good copy of the text.
    // Reverting must not give that up before the file has been read.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("<root>");
    broken.close();

    TestResponder responder;
    // Two answers are queued because another message comes before the one about the unreadable
    // file.
    responder.press("OK").press("OK");
    doc->_FileRevert_Action();
    ASSERT_EQ(responder.messages().size(), 2);
    EXPECT_TRUE(responder.messages()[1].startsWith("Sorry, can't open this file."));
    ASSERT_EQ(documents().size(), 1);
    // Comparing pointers shows that the very same window survived, not a new one in its place.
    EXPECT_EQ(documents().first(), doc);
    EXPECT_TRUE(doc->textHasChanged());
    EXPECT_EQ(gCurrentDoc.get(), doc);
    // Left set, the flag would make the next docExists deny that an open file is open.
    EXPECT_FALSE(application->amReverting);
}

TEST_F(OpeningTest, NewWindowsCascadeShowTheWholeToolbarAndEverySectionButtonAndFitTheScreen)
{
    // A missing template would make newDoc raise a dialog, and no responder stands ready here.
    ASSERT_TRUE(QFileInfo::exists(gTemplate));
    Screen::setTestScreens(QList<Screen::Geometry>{
        {.Left = 0, .Top = 0, .Width = 1280, .Height = 1024, .AvailableWidth = 1280, .AvailableHeight = 1024}});
    application->newDoc();
    ASSERT_EQ(documents().size(), 1);
    docWindow *first = documents().first();
    application->newDoc();
    ASSERT_EQ(documents().size(), 2);
    // Takes whichever window is not the first, so the test does not depend on how documents()
    // orders them.
    docWindow *second = documents().first() == first ? documents().last() : documents().first();
    // Each new window stands down and to the right of the one before, not on top of it.
    EXPECT_EQ(second->Left(), first->Left() + 28);
    EXPECT_EQ(second->Top(), first->Top() + 28);
    for (docWindow *w : {first, second}) {
        // The template's window (630 wide) grows until no toolbar item goes to the overflow.
        EXPECT_GT(w->Width(), 630);
        const auto &items = w->ToolbarCanvas->ButtonArray;
        // The first and last entries are left out. Writing i + 1 < size() also copes with an empty
        // array, where size() - 1 would wrap round to a huge unsigned number.
        for (size_t i = 1; i + 1 < items.size(); ++i)
            if (items[i] && items[i]->IsVisible) {
                EXPECT_TRUE(items[i]->Visible()) << items[i]->caption.toStdString();
            }
        // The divider stands clear of the sixth section button.
        const canvasIconClass *last = w->sectionCanvas[5];
        ASSERT_NE(last, nullptr);
        EXPECT_LE(last->Left() + last->Width(), w->moveBar->Left());
    }

    // On a screen too small for all that (1280 x 1024 at scale 2), the window fits inside it.
    Screen::setTestScreens(QList<Screen::Geometry>{
        {.Left = 0, .Top = 0, .Width = 640, .Height = 512, .AvailableWidth = 640, .AvailableHeight = 512}});
    // With the earlier windows gone, the count below is that of the one window laid out for the
    // small screen.
    closeEveryWindowUnsaved();
    application->newDoc();
    ASSERT_EQ(documents().size(), 1);
    docWindow *small = documents().first();
    // Only the bounds are checked here: on a small screen fitting inside comes before showing the
    // whole toolbar.
    EXPECT_GE(small->Left(), 0);
    EXPECT_GE(small->Top(), 0);
    EXPECT_LE(small->Left() + small->Width(), 640);
    EXPECT_LE(small->Top() + small->Height(), 512);
    Screen::setTestScreens(std::nullopt);
}

// A document saved by a window narrower than the toolbar needs (the template's 630) opens as
// wide as a new window: File > Open, then a relaunch that reopens it.
TEST_F(OpeningTest, AReopenedNarrowWindowWidensToShowTheWholeToolbar)
{
    Screen::setTestScreens(QList<Screen::Geometry>{
        {.Left = 0, .Top = 0, .Width = 1280, .Height = 1024, .AvailableWidth = 1280, .AvailableHeight = 1024}});
    const QString file = copyOfTemplate("Narrow.ovx");
    application->newDoc();
    ASSERT_EQ(documents().size(), 1);
    // The width is measured from a new window on the same screen, so the test holds no pixel
    // figure that a change to the toolbar would make wrong.
    const int newWidth = documents().first()->Width();
    closeEveryWindowUnsaved();
    {
        TestResponder responder;
        responder.choosePath(file);
        Menus::choose("FileOpen");
    }
    ASSERT_EQ(documents().size(), 1);
    docWindow *doc = documents().first();
    EXPECT_EQ(doc->Width(), newWidth);
    const auto &items = doc->ToolbarCanvas->ButtonArray;
    for (size_t i = 1; i + 1 < items.size(); ++i)
        if (items[i] && items[i]->IsVisible) {
            EXPECT_TRUE(items[i]->Visible()) << items[i]->caption.toStdString();
        }
    // Widening on opening must not count as an edit, or closing an untouched document would ask
    // about saving.
    EXPECT_FALSE(doc->textHasChanged());
    Screen::setTestScreens(std::nullopt);
}

// An opened document has the print layout's line-break threads set up its text's fonts in the
// background while the user reads, so that the first Print Preview finds them ready.
TEST_F(OpeningTest, AnOpenedDocumentHasThePrintFontsSetUpAhead)
{
    application->openFile(GetFolderItem(copyOfTemplate("Fonts.ovx")));
    ASSERT_EQ(documents().size(), 1);
    docWindow *doc = documents().first();
    // A style no other test lays out: no thread has its font yet.
    StyleRun run;
    run.Text = QStringLiteral("Words in a size of their own.");
    run.Font = QStringLiteral("Times");
    run.Size = 57;
    run.Italic = true;
    StyledText text;
    text.AppendStyleRun(run);
    // The plain and the styled text are set together from one source, so that they agree when the
    // document is saved.
    doc->theText[1].text = text.Text();
    doc->theText[1].sText = text;
    const QString saved = path("Fonts of its own.ovx");
    // The save reports an error as text, so an empty result means success.
    ASSERT_TRUE(fileModule::saveTheDocumentXML(doc, GetFolderItem(saved), QString()).isEmpty());
    closeEveryWindowUnsaved();

    application->openFile(GetFolderItem(saved));
    ASSERT_EQ(documents().size(), 1);
    QElapsedTimer waited;
    waited.start();
    // Without this, a count of zero would end the loop at once, and the last check could pass with
    // no font set up.
    ASSERT_GE(Printing::threadsSetUpAhead(), 1);
    // Processing events keeps the application's own work going during the wait. The ten seconds
    // are only an upper limit: the loop ends as soon as enough threads have reported.
    while (lineBreakThreadsPrepared() < Printing::threadsSetUpAhead() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // After a timeout this check fails and prints both counts.
    EXPECT_EQ(lineBreakThreadsPrepared(), Printing::threadsSetUpAhead());
}

// File > Open of a pipe or of a link to a device, named as a document or as an RTF file: refused
// at once with a message that names it, nothing read and no window opened. "At once" is counted in
// work, not time: the pipe is never waited on (its release never finds a reader) and no more is
// read than the program's own small files.
TEST_F(OpeningTest, APipeOrADeviceIsRefusedAtOnceAndNothingIsRead)
{
    application->newDoc();
    const int windows = int(documents().size());
    struct Case {
        QString name;
        bool pipe; // else a link to /dev/zero
    };
    const Case cases[] = {{"Pipe.ovx", true}, {"Pipe.rtf", true}, {"Zero.ovx", false}, {"Zero.rtf", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString file = path(c.name);
        // Opening a pipe for reading normally blocks until a writer comes, and /dev/zero never
        // reaches an end. A program that simply read either one would hang or read on without
        // limit.
        if (c.pipe)
            ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link("/dev/zero", file));
        QStringList messages;
        qint64 read = 0;
        bool waitedOn = false;
        {
            // Made for pipes only. If the open does wait on the pipe, the release lets it go, so
            // the test fails on waitedOn instead of hanging.
            std::optional<FifoRelease> release;
            if (c.pipe)
                release.emplace(file, 2000);
            TestResponder responder;
            responder.press("OK");
            // Taken right before the open and subtracted right after it, so that making the pipe
            // or link is not counted.
            const qint64 before = bytesReadSoFar();
            application->openFile(GetFolderItem(file));
            read = bytesReadSoFar() - before;
            messages = responder.messages();
            // Has to be read inside the block, while the release still exists. For a device there
            // is none, and the result stays false.
            waitedOn = release && release->released();
        }
        EXPECT_FALSE(waitedOn) << "the pipe was opened and waited on";
        EXPECT_LT(read, 1024 * 1024) << "bytes read";
        // The whole list is compared, so a second message would fail the test as well.
        EXPECT_EQ(messages, QStringList{"\u201c" + c.name + "\u201d cannot be opened: it is not a file (a pipe, a device or a socket)."});
        EXPECT_EQ(int(documents().size()), windows);
    }
}

// Open Recent names the documents most recent first, and so it does after a quit with all of them
// open and a relaunch: the quit closing the windows one by one reorders nothing.
TEST_F(OpeningTest, OpenRecentListsTheMostRecentFirstAfterARelaunch)
{
    const QStringList opened = {copyOfTemplate("First.ovx"), copyOfTemplate("Second.ovx"),
                                copyOfTemplate("Third.ovx")};
    for (const QString &file : opened) {
        TestResponder responder;
        responder.choosePath(file);
        Menus::choose("FileOpen");
    }
    ASSERT_EQ(documents().size(), 3);
    // Has the menu brought up to date first, then reads its items from index 1 until none is
    // found. It thus checks what the user sees, not the list behind it.
    auto shownRecent = [] {
        Menus::EnableMenuItems();
        QStringList names;
        for (int k = 1; auto item = menuItem(QStringLiteral("RecentMenuItem"), k); ++k)
            names.append(item->Text());
        return names.join(QStringLiteral(", ")).toStdString();
    };
    const std::string mostRecentFirst = "Third.ovx, Second.ovx, First.ovx";
    EXPECT_EQ(shownRecent(), mostRecentFirst);
    // None of the documents was changed, so the quit asks nothing and needs no responder.
    ASSERT_TRUE(application->_FileQuit_Action());
    ASSERT_TRUE(documents().isEmpty());
    // The second launch runs in the same process. Only the menu is compared, whatever windows it
    // opens.
    launch();
    EXPECT_EQ(shownRecent(), mostRecentFirst) << "after a relaunch";
}
