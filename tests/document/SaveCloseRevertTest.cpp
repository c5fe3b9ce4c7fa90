/*
 * Drives document windows through closing, saving, reverting and backing up, and checks what the
 * user is asked, what ends up on disk and which state the window keeps. A test queues its answers
 * on a TestResponder before it calls the window, because the dialogs are answered while that call
 * is running, and afterwards reads the recorded requests. Answers are used up in the order they
 * were queued. Settings and results also pass through GlobalsModule and the application object, so
 * tests set those values before a step or check them after it. The failure cases check both sides:
 * the file on disk stays as it was, and the window still counts as changed.
 */
#include "DocumentTestSupport.h"

#include "src/document/ConfirmSaveDialog.h"
#include "src/shared/AppState.h"
#include "src/shared/ConfirmDialog.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/storage/fileModule.h"

#include "platform/files/ReplacingFile.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/menus/Menus.h"

#include "platform/ui/Canvas.h"
#include "tests/platform_files/FileSizeLimit.h"
#include "platform/ui/Timer.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

namespace {

// Answers a modal window by pressing a button after recording the text of its "question".
std::function<void(Window &)> pressAfterReading(QString &question, const QString &caption)
{
    // The question is captured by reference, so the caller's string must outlive the modal window.
    // The caption is copied, because callers pass temporaries.
    return [&question, caption](Window &w) {
        // Without a "question" control the caller's string stays as it was, and the caller's
        // comparison then fails. The text is read before the press, since the press may close the
        // window.
        if (auto *text = w.Find<StaticText>(QStringLiteral("question")))
            question = text->Text();
        EXPECT_EQ(TestResponder::pressWindowButton(w, caption), QString());
    };
}

// A file that cannot be opened reads as empty, so two missing files would compare equal. Tests
// that compare a backup with its source first establish that the files exist.
QByteArray contentsOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(DocumentTest, TheModifiedMarkFollowsTheChangedFlag)
{
    docWindow *w = newDocument();
    // Going true, false, true covers setting the flag, clearing it and setting it again. Each time
    // the getter, the field and the window's modified mark must agree.
    for (bool changed : {true, false, true}) {
        w->textHasChanged(changed);
        EXPECT_EQ(w->textHasChanged(), changed);
        EXPECT_EQ(w->theTextHasChanged, changed);
        EXPECT_EQ(w->Modified(), changed);
    }
}

TEST_F(DocumentTest, AnUnchangedWindowClosesWithoutAQuestion)
{
    TestResponder responder;
    docWindow *w = newDocument();
    EXPECT_TRUE(w->Close());
    EXPECT_TRUE(responder.shown().isEmpty());
    // The closing flag must be down again once Close returns, whether the window closed, as here,
    // or stayed open, as after Cancel in the next test.
    EXPECT_FALSE(GlobalsModule::gIsClosing);
}

TEST_F(DocumentTest, AChangedWindowAsksBeforeClosing)
{
    struct Case {
        const char *answer;
        bool closes;
    };
    for (const Case &c : {Case{"Cancel", false}, Case{"Don't Save", true}}) {
        SCOPED_TRACE(c.answer);
        // Each case needs its own responder and window: the count of one shown request below would
        // otherwise include the earlier case.
        TestResponder responder;
        docWindow *w = newDocument();
        // Quotes inside the title show that it goes into the question unaltered: My "Novel" is
        // simply wrapped in another pair of quotes.
        w->setTitle(QStringLiteral("My \"Novel\""));
        w->textHasChanged(true);
        QString question;
        responder.onWindow(pressAfterReading(question, QString::fromLatin1(c.answer)));
        EXPECT_EQ(w->Close(), c.closes);
        EXPECT_EQ(question, QStringLiteral("Do you want to save \"My \"Novel\"\" before closing?"));
        EXPECT_EQ(responder.shown().size(), 1);
        EXPECT_FALSE(GlobalsModule::gIsClosing);
        // Cancel must leave the window open and still changed. Both answers also leave a word in
        // theResult, which tells them apart after the dialog has gone.
        if (!c.closes) {
            EXPECT_FALSE(w->isClosed());
            EXPECT_TRUE(w->textHasChanged());
            EXPECT_EQ(application.theResult, "Cancel");
        } else {
            EXPECT_EQ(application.theResult, "Nosave");
        }
    }
}

TEST_F(DocumentTest, SaveOnANeverSavedDocumentRunsSaveAsAndCancellingKeepsTheWindow)
{
    TestResponder responder;
    docWindow *w = newDocument();
    w->textHasChanged(true);
    // Two answers for two dialogs: Save answers the closing question, then cancel answers the file
    // dialog that follows because the document has no file yet.
    responder.press(QStringLiteral("Save")).cancel();
    EXPECT_FALSE(w->Close());
    ASSERT_EQ(responder.shown().size(), 2);
    EXPECT_TRUE(responder.shown()[0].isWindow);
    EXPECT_EQ(responder.shown()[1].kind, ModalRequest::Kind::SaveFile);
    // The proposal is the title of the new window, "Untitled", plus the extension.
    EXPECT_EQ(responder.shown()[1].proposedName, "Untitled.ovx");
    EXPECT_EQ(responder.shown()[1].filter, "ovx");
    EXPECT_FALSE(w->isClosed());
    EXPECT_TRUE(w->textHasChanged());
    EXPECT_TRUE(w->Modified());
    // A document only gets its file once a save has succeeded, so a cancelled Save As must leave
    // this empty.
    EXPECT_FALSE(w->document);
}

TEST_F(DocumentTest, SaveAnsweredWithAFileSavesAndCloses)
{
    TestResponder responder;
    docWindow *w = newDocument();
    w->textHasChanged(true);
    const QString file = path(QStringLiteral("Chapter.ovx"));
    responder.press(QStringLiteral("Save")).choosePath(file);
    EXPECT_TRUE(w->Close());
    EXPECT_TRUE(QFile::exists(file));
    // Existence alone would also hold for an empty file; finding the root element shows that XML
    // was written.
    EXPECT_TRUE(contentsOf(file).contains("<root"));
}

TEST_F(DocumentTest, SaveAsTitlesTheWindowAndMarksItUnchanged)
{
    TestResponder responder;
    docWindow *w = newDocument();
    w->textHasChanged(true);
    const QString file = path(QStringLiteral("Draft.ovx"));
    responder.choosePath(file);
    // False does not mean failure here: the action returns it after this successful save and also
    // when the file is missing in a later test. The outcome has to be read from the title, the
    // file and the changed flag.
    EXPECT_FALSE(w->_FileSave_Action());
    EXPECT_EQ(w->Title(), "Draft.ovx");
    ASSERT_TRUE(w->document);
    EXPECT_EQ(w->document.AbsolutePath(), GetFolderItem(file).AbsolutePath());
    EXPECT_FALSE(w->textHasChanged());
    EXPECT_FALSE(w->Modified());

    // A saved document's Save As proposes its file's name.
    responder.cancel();
    // Even a cancelled dialog is recorded, so its proposed name can be checked without writing
    // anything.
    w->doSaveAs();
    EXPECT_EQ(responder.shown().last().proposedName, "Draft.ovx");
}

TEST_F(DocumentTest, AFailedSaveKeepsTheDocumentChanged)
{
    TestResponder responder;
    docWindow *w = newDocument();
    w->textHasChanged(true);
    // The parent folder does not exist, so the write fails after the file dialog was answered. The
    // queued OK then dismisses the error message.
    responder.choosePath(path(QStringLiteral("no such folder/Draft.ovx"))).press(QStringLiteral("OK"));
    w->doSaveAs();
    EXPECT_FALSE(w->theError.isEmpty());
    ASSERT_EQ(responder.shown().size(), 2);
    EXPECT_EQ(responder.shown()[1].kind, ModalRequest::Kind::MessageBox);
    EXPECT_EQ(responder.shown()[1].message, w->theError);
    EXPECT_EQ(beepCount(), 1);
    // Title and file are taken over only after a successful write; otherwise a later plain Save
    // would go to a path that holds nothing.
    EXPECT_EQ(w->Title(), "Untitled");
    EXPECT_FALSE(w->document);
    EXPECT_TRUE(w->textHasChanged());
    EXPECT_TRUE(w->Modified());
}

TEST_F(DocumentTest, SavingToAMissingFileSaysSoAndWritesNothing)
{
    TestResponder responder;
    docWindow *w = newDocument();
    const QString file = path(QStringLiteral("Gone.ovx"));
    // The file is assigned directly and not created, which gives the state of a document whose
    // file has disappeared since it was saved.
    w->document = GetFolderItem(file);
    w->textHasChanged(true);
    responder.press(QStringLiteral("OK"));
    EXPECT_FALSE(w->_FileSave_Action());
    EXPECT_EQ(responder.messages(), QStringList{QStringLiteral("Error: File Missing. Try Save As...")});
    // Save must not quietly recreate the file; the user is sent to Save As instead.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(w->textHasChanged());
}

TEST_F(DocumentTest, SaveWritesTheTextAreaIntoItsSection)
{
    TestResponder responder;
    docWindow *w = newDocument({QStringLiteral("One"), QStringLiteral("Two")});
    w->topicsList->setListIndex(1);
    // List rows count from 0 and sections from 1, so row 1 is section 2. Slot 0 of theText is no
    // listed section, which is why two sections give a size of 3 below.
    ASSERT_EQ(w->oldCategory, 2);
    // The edit exists only in the text area at this point. Saving has to copy it into the section
    // named by oldCategory before it writes, or the file would hold the old text.
    w->wpText->setText(QStringLiteral("Edited second section"));
    responder.choosePath(path(QStringLiteral("Two.ovx")));
    w->doSaveAs();
    ASSERT_TRUE(w->theError.isEmpty());
    EXPECT_EQ(w->theText[2].text, "Edited second section");

    docWindow *reopened = newWindow<docWindow>();
    EXPECT_EQ(fileModule::loadTheDocumentXML(reopened, w->document, false), QString());
    ASSERT_EQ(reopened->theText.size(), 3);
    EXPECT_EQ(reopened->theText[1].name, "One");
    EXPECT_EQ(reopened->theText[2].text, "Edited second section");
    EXPECT_EQ(reopened->topicsList->ListCount(), 2);
    // Loading hands back the row that was selected when the file was saved, here row 1.
    EXPECT_EQ(fileModule::defaultListIndex, 1);
}

TEST_F(DocumentTest, SaveAsOntoTheFileOfAnotherOpenDocumentIsRefused)
{
    TestResponder responder;
    docWindow *first = newDocument();
    const QString file = path(QStringLiteral("Shared.ovx"));
    responder.choosePath(file);
    first->doSaveAs();
    ASSERT_TRUE(first->document);
    // Taken before the second window tries to save, so that any write to the shared file shows up
    // as a difference.
    const QByteArray saved = contentsOf(file);

    docWindow *second = newDocument({QStringLiteral("Other")});
    second->textHasChanged(true);
    // The first answer picks the other window's file, the second dismisses the refusal.
    responder.choosePath(file).press(QStringLiteral("OK"));
    second->doSaveAs();
    EXPECT_TRUE(responder.messages().last().contains(QStringLiteral("open in another window")));
    EXPECT_FALSE(second->document);
    EXPECT_TRUE(second->textHasChanged());
    EXPECT_EQ(contentsOf(file), saved);
}

TEST_F(DocumentTest, RevertAnsweredWithCancelChangesNothing)
{
    TestResponder responder;
    docWindow *w = newDocument();
    responder.choosePath(path(QStringLiteral("Keep.ovx")));
    w->doSaveAs();
    w->textHasChanged(true);
    QString question;
    responder.onWindow(pressAfterReading(question, QStringLiteral("Cancel")));
    EXPECT_FALSE(w->_FileRevert_Action());
    // The two carriage returns put an empty line between the warning and the question.
    EXPECT_EQ(question, QStringLiteral("This will close the current file and lose all unsaved changes.")
                            + QChar(13) + QChar(13) + QStringLiteral("Are you sure you want to do this?"));
    EXPECT_FALSE(w->isClosed());
    EXPECT_TRUE(w->textHasChanged());
    // If dontSave stayed set after Cancel, the next close would drop the changes without asking.
    EXPECT_FALSE(w->dontSave);
}

TEST_F(DocumentTest, RevertReopensTheSavedFileAndClosesWithoutAsking)
{
    TestResponder responder;
    docWindow *w = newDocument({QStringLiteral("One")});
    // Set in the section before saving, then replaced after it, so the text in the reopened window
    // tells which of the two was loaded.
    w->theText[1].text = QStringLiteral("As saved");
    const QString file = path(QStringLiteral("Revert.ovx"));
    responder.choosePath(file);
    w->doSaveAs();
    ASSERT_TRUE(w->theError.isEmpty());
    w->theText[1].text = QStringLiteral("Unsaved change");
    w->textHasChanged(true);

    responder.press(QStringLiteral("OK"));
    w->_FileRevert_Action();
    EXPECT_TRUE(w->isClosed());
    EXPECT_EQ(responder.shown().size(), 2); // the save dialog and the confirmation only
    EXPECT_FALSE(application.amReverting);

    docWindow *reopened = nullptr;
    for (Window *open : WindowList::all()) {
        // The reverted window is left out by pointer as well as by its closed state, so only a
        // newly opened document can match.
        if (auto *doc = dynamic_cast<docWindow *>(open); doc && doc != w && !doc->isClosed())
            reopened = doc;
    }
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->document.AbsolutePath(), GetFolderItem(file).AbsolutePath());
    EXPECT_EQ(reopened->Title(), "Revert.ovx");
    // One section plus the unused slot 0 makes two entries.
    ASSERT_EQ(reopened->theText.size(), 2);
    EXPECT_EQ(reopened->wpText->Text(), "As saved");
    EXPECT_FALSE(reopened->textHasChanged());
}

TEST_F(DocumentTest, RevertOfAnUnreadableFileKeepsTheWindowAndItsChanges)
{
    TestResponder responder;
    docWindow *w = newDocument();
    const QString file = path(QStringLiteral("Broken.ovx"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The tag is not finished, so this is not well-formed XML and the load must fail.
        f.write("this is <not xml");
    }
    w->document = GetFolderItem(file);
    w->textHasChanged(true);
    // The first OK confirms the revert, the second dismisses the message that the file could not
    // be read.
    responder.press(QStringLiteral("OK")).press(QStringLiteral("OK"));
    w->_FileRevert_Action();
    ASSERT_EQ(responder.shown().size(), 2);
    EXPECT_EQ(responder.shown()[1].kind, ModalRequest::Kind::MessageBox);
    EXPECT_FALSE(responder.shown()[1].message.isEmpty());
    EXPECT_FALSE(w->isClosed());
    EXPECT_TRUE(w->textHasChanged());
    EXPECT_FALSE(w->dontSave);
    EXPECT_FALSE(application.amReverting);
    // Counts open document windows: the failed load must not leave a second, half-filled one
    // beside the original.
    int documentWindows = 0;
    for (Window *open : WindowList::all())
        documentWindows += dynamic_cast<docWindow *>(open) && !open->isClosed() ? 1 : 0;
    EXPECT_EQ(documentWindows, 1);
}

TEST_F(DocumentTest, AfterRevertTheCloseAsksNothing)
{
    TestResponder responder;
    docWindow *w = newDocument();
    w->textHasChanged(true);
    // With dontSave set, the changed flag no longer leads to a question, and the close ends with
    // the same result as Don't Save.
    w->dontSave = true;
    EXPECT_TRUE(w->Close());
    EXPECT_TRUE(responder.shown().isEmpty());
    EXPECT_EQ(application.theResult, "Nosave");
}

TEST_F(DocumentTest, QuittingAsksTheSameQuestion)
{
    TestResponder responder;
    docWindow *w = newDocument();
    w->textHasChanged(true);
    QString question;
    responder.onWindow(pressAfterReading(question, QStringLiteral("Cancel")));
    // The sense is the reverse of Close: true means the close is cancelled.
    EXPECT_TRUE(w->Event_CancelClose(true));
    EXPECT_EQ(question, QStringLiteral("Do you want to save \"Untitled\" before closing?"));
}

TEST_F(DocumentTest, SavingOverAFileLeavesNoSafetyCopyBehind)
{
    TestResponder responder;
    GlobalsModule::gSaveCopyFirst = true;
    docWindow *w = newDocument({QStringLiteral("One")});
    const QString file = path(QStringLiteral("Twice.ovx"));
    responder.choosePath(file);
    w->doSaveAs();
    ASSERT_TRUE(w->theError.isEmpty());
    w->theText[1].text = QStringLiteral("Second version");
    w->textHasChanged(true);
    // No answer is queued for this save, because the document already has its file and needs no
    // dialog.
    EXPECT_FALSE(w->_FileSave_Action());
    EXPECT_TRUE(w->theError.isEmpty());
    EXPECT_FALSE(w->textHasChanged());
    // The whole folder is listed, not just the expected name, so a leftover copy under any listed
    // name fails the test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Twice.ovx")});

    docWindow *reread = newWindow<docWindow>();
    ASSERT_EQ(fileModule::loadTheDocumentXML(reread, GetFolderItem(file), false), QString());
    EXPECT_EQ(reread->theText[1].text, "Second version");
}

TEST_F(DocumentTest, AutomaticBackupCopiesTheFileAndAFailedCopyLosesNoBackup)
{
    TestResponder responder;
    GlobalsModule::isActive = true;
    docWindow *w = newDocument();
    w->infoDisplay->setWidth(2000); // room for the whole message
    const QString file = path(QStringLiteral("Novel.ovx"));
    responder.choosePath(file);
    w->doSaveAs();
    ASSERT_TRUE(QFile::exists(file));
    QDir(dir.path()).mkdir(QStringLiteral("backups"));
    GlobalsModule::gAutoBackupLocation = GetFolderItem(path(QStringLiteral("backups")));
    // With a limit of one, the second backup goes to number 001 again, so the failing copy below
    // is aimed at the only good backup.
    GlobalsModule::gMaxAutoBackup = 1;

    w->doAutoBackup();
    const QString backup = path(QStringLiteral("backups/Novel 001.ovx"));
    ASSERT_TRUE(QFile::exists(backup));
    EXPECT_EQ(contentsOf(backup), contentsOf(file));
    EXPECT_TRUE(w->infoText().contains(QStringLiteral("Novel 001.ovx")));

    // A disk that fills up midway: the copy fails, which is said, and the old backup stays.
    const QByteArray before = contentsOf(backup);
    // The write breaks off after half the bytes, at a point where writing straight into the old
    // backup would already have damaged it.
    ReplacingFile::failNextAfter(before.size() / 2);
    w->doAutoBackup();
    EXPECT_EQ(w->infoText(), QStringLiteral("File was NOT backed up to \u2018Novel 001.ovx\u2019 (")
                                 + QString::fromLocal8Bit(std::strerror(ENOSPC)) + QStringLiteral(")."));
    EXPECT_EQ(contentsOf(backup), before);
    // Hidden files are listed too, so a partly written temporary file would be noticed.
    EXPECT_EQ(QDir(path(QStringLiteral("backups"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Novel 001.ovx")});

    // The document's file is gone: the copy fails, which is said, and the old backup stays.
    QFile::remove(file);
    w->doAutoBackup();
    EXPECT_EQ(w->infoText(), QStringLiteral("File was NOT backed up to \u2018Novel 001.ovx\u2019 (")
                                 + QString::fromLocal8Bit(std::strerror(ENOENT)) + QStringLiteral(")."));

    // No backup folder: said, naming it.
    GlobalsModule::gAutoBackupLocation = GetFolderItem(path(QStringLiteral("gone")));
    // The document's file is still missing as well, so this message also shows that the folder is
    // checked before the copy is tried.
    w->doAutoBackup();
    EXPECT_EQ(w->infoText(), QStringLiteral("File was NOT backed up: the folder \u2018gone\u2019 does not exist."));
    EXPECT_EQ(contentsOf(backup), before);
    // The setting is global; clearing it keeps later tests from using a folder that belongs to
    // this one.
    GlobalsModule::gAutoBackupLocation = FolderItem();
}

// The confirmation closed without an answer (its close box, the application quitting) is no
// "OK", even when an earlier question left "OK" behind.
TEST_F(DocumentTest, RevertClosedWithoutAnAnswerChangesNothing)
{
    TestResponder responder;
    docWindow *w = newDocument();
    responder.choosePath(path(QStringLiteral("Kept.ovx")));
    w->doSaveAs();
    w->textHasChanged(true);
    GlobalsModule::gTheResult = QStringLiteral("OK");
    // Closes the sheet without pressing a button, so a correct "Cancel" has to come from the
    // revert code and not from an answer.
    responder.onWindow([](Window &sheet) { sheet.Close(); });
    EXPECT_FALSE(w->_FileRevert_Action());
    EXPECT_EQ(GlobalsModule::gTheResult, "Cancel");
    EXPECT_FALSE(w->isClosed());
    EXPECT_TRUE(w->textHasChanged());
    EXPECT_FALSE(w->dontSave);
    int documentWindows = 0;
    for (Window *open : WindowList::all())
        documentWindows += dynamic_cast<docWindow *>(open) && !open->isClosed() ? 1 : 0;
    EXPECT_EQ(documentWindows, 1);
}

// The sheet is modal to its window only: when that window closes meanwhile, nothing is reopened.
TEST_F(DocumentTest, RevertOfAWindowThatClosedDuringTheQuestionOpensNothing)
{
    TestResponder responder;
    docWindow *w = newDocument();
    responder.choosePath(path(QStringLiteral("Gone meanwhile.ovx")));
    w->doSaveAs();
    w->textHasChanged(true);
    responder.onWindow([w](Window &sheet) {
        // OK is pressed first, so the answer says to go ahead although the window it was meant for
        // is closed straight afterwards.
        EXPECT_EQ(TestResponder::pressWindowButton(sheet, QStringLiteral("OK")), QString());
        // Lets the changed window close without raising a second question from inside the first
        // one.
        w->dontSave = true;
        w->Close();
    });
    EXPECT_FALSE(w->_FileRevert_Action());
    EXPECT_FALSE(application.amReverting);
    int documentWindows = 0;
    for (Window *open : WindowList::all())
        documentWindows += dynamic_cast<docWindow *>(open) && !open->isClosed() ? 1 : 0;
    // Zero means that the old window is closed and no replacement was opened.
    EXPECT_EQ(documentWindows, 0);
}

// File > Make Backup File says where the copy went.
TEST_F(DocumentTest, MakeBackupFileSaysWhereTheCopyWent)
{
    TestResponder responder;
    GlobalsModule::isActive = true;
    docWindow *w = newDocument();
    const QString file = path(QStringLiteral("Novel.ovx"));
    responder.choosePath(file);
    w->doSaveAs();
    ASSERT_TRUE(QFile::exists(file));
    QDir(dir.path()).mkdir(QStringLiteral("backups"));
    GlobalsModule::gAutoBackupLocation = GetFolderItem(path(QStringLiteral("backups")));
    responder.press(QStringLiteral("OK"));
    Menus::choose(QStringLiteral("FileMakeBackup"));
    const QStringList made = QDir(path(QStringLiteral("backups"))).entryList(QDir::Files);
    // The backup's name is read from the folder, not assumed, and this assertion also protects the
    // call to first() below.
    ASSERT_EQ(made.size(), 1);
    const QString backup = QDir::toNativeSeparators(path(QStringLiteral("backups/")) + made.first());
    EXPECT_EQ(contentsOf(backup), contentsOf(file));
    EXPECT_EQ(responder.messages().last(), QStringLiteral("A backup copy of \u201CNovel.ovx\u201D was saved as \u201C")
                                               + backup + QStringLiteral("\u201D."));
    GlobalsModule::gAutoBackupLocation = FolderItem();
}

// Make Backup File with the document's file gone says so and leaves the backup timer repeating.
TEST_F(DocumentTest, AFailedBackupStillReArmsTheBackupTimer)
{
    TestResponder responder;
    GlobalsModule::isActive = true;
    GlobalsModule::gAutoBackup = 7;
    docWindow *w = newDocument();
    w->infoDisplay->setWidth(2000);
    const QString file = path(QStringLiteral("Vanishing.ovx"));
    responder.choosePath(file);
    w->doSaveAs();
    ASSERT_TRUE(QFile::exists(file));
    // A one-second single shot differs from the expected end state in both period and mode, so the
    // checks below pass only if the failed backup really set the timer again.
    w->AutoBackTimer->setPeriod(1000);
    w->AutoBackTimer->setMode(Timer::ModeSingle);
    QFile::remove(file);
    responder.press(QStringLiteral("OK"));
    EXPECT_FALSE(w->_FileMakeBackup_Action());
    EXPECT_EQ(w->infoText(), QStringLiteral("File was NOT backed up to \u2018Vanishing 001.ovx\u2019 (")
                                 + QString::fromLocal8Bit(std::strerror(ENOENT)) + QStringLiteral(")."));
    // The failure is reported twice: the info line carries the system's reason, the message box a
    // plain sentence.
    EXPECT_EQ(responder.messages().last(),
              QStringLiteral("\u201CVanishing.ovx\u201D was NOT backed up: the copy could not be written."));
    EXPECT_EQ(w->AutoBackTimer->Mode(), Timer::ModeMultiple);
    // The setting is in minutes and the timer in milliseconds: 7 gives 420000.
    EXPECT_EQ(w->AutoBackTimer->Period(), 7 * 60000);
}

// Opening a file that is open already opens no second window and brings none forward.
TEST_F(DocumentTest, OpeningAnOpenFileOpensNoSecondWindow)
{
    TestResponder responder;
    docWindow *first = newDocument();
    const QString file = path(QStringLiteral("Once.ovx"));
    responder.choosePath(file);
    first->doSaveAs();
    ASSERT_TRUE(first->document);
    docWindow *other = newDocument({QStringLiteral("Other")});
    // Brings the other document to the front, so a change of front window caused by openFile would
    // be visible.
    other->Show();
    ASSERT_EQ(WindowList::at(0), other);

    application.openFile(GetFolderItem(file));
    EXPECT_EQ(WindowList::at(0), other);
    int documentWindows = 0;
    for (Window *open : WindowList::all())
        documentWindows += dynamic_cast<docWindow *>(open) && !open->isClosed() ? 1 : 0;
    // Two are the first and the other document; a third would be the same file opened again.
    EXPECT_EQ(documentWindows, 2);
}

TEST_F(DocumentTest, ASaveThatRunsOutOfDiskKeepsTheOldFileAndTheChanges)
{
    TestResponder responder;
    docWindow *w = newDocument({QStringLiteral("One")});
    const QString file = path(QStringLiteral("Full.ovx"));
    responder.choosePath(file);
    w->doSaveAs();
    ASSERT_TRUE(w->theError.isEmpty());
    const QByteArray saved = contentsOf(file);

    // 300000 characters need far more than the 65536 bytes allowed below, so the limit is hit in
    // the middle of writing.
    w->theText[1].text = QString(300000, QLatin1Char('w'));
    w->textHasChanged(true);
    QString error;
    {
        FileSizeLimit full(64 * 1024); // the disk fills up partway through the new file
        // Calls the writer directly, so the error comes back as a string and no message box needs
        // an answer. The inner block ends the limit before the checks run.
        error = fileModule::saveTheDocumentXML(w, w->document, QString());
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(w->textHasChanged());
    // The old file must match byte for byte, which rules out writing the new text over it in
    // place.
    EXPECT_EQ(contentsOf(file), saved);
}
