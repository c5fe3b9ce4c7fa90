// A save never costs the old file: failures midway, a process killed while it saves, safety
// copies and their names, locked files, the busy guard and the size limit.

#include "tests/storage/StorageTestSupport.h"
#include "tests/platform_files/FileSizeLimit.h"
#include "tests/support/BytesRead.h"
#include "tests/support/FifoRelease.h"

#include "src/shared/progressWindow.h"
#include "src/shared/AppState.h"
#include "src/shared/BackupFiles.h"
#include "src/shared/PreferenceValues.h"

#include "platform/core/Random.h"
#include "platform/files/AtomicSave.h"
#include "platform/files/FileCheck.h"
#include "platform/files/NativeName.h"
#include "platform/files/ReplacingFile.h"
#include "platform/core/Ticks.h"
#include "platform/ui/Timer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <random>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

const char *kSaverVariable = "ORVELLA_STORAGE_SAVER";

// A document of one section whose text is the letter repeated: big enough that a save takes a
// while, and easy to tell apart when read back.
docWindow *letterDocument(QChar letter, int length)
{
    auto *w = newWindow<docWindow>();
    w->Hide();
    TextClass section;
    section.name = QStringLiteral("Body");
    section.text = QString(length, letter);
    w->theText.append(section);
    w->topicsList->AddRow(section.name);
    return w;
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

mode_t modeOf(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

} // namespace

TEST_F(StorageTest, AFailedWriteKeepsTheOldFileByteForByteAndSaysSo)
{
    GlobalsModule::gSaveCopyFirst = true;
    docWindow *w = letterDocument(u'a', 10);
    const QString file = path(QStringLiteral("Novel.ovx"));
    ASSERT_EQ(save(w, file), QString());
    ::chmod(QFile::encodeName(file).constData(), 0640);
    const QByteArray old = contentsOf(file);

    w->theText[1].text = QString(400000, u'b');
    w->textHasChanged(true);
    QString error;
    {
        FileSizeLimit full(64 * 1024); // the disk fills up partway through the new file
        error = save(w, file, SaveKind::Autosave);
    }
    EXPECT_TRUE(error.startsWith(QStringLiteral("Error: "))) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << error.toStdString();
    EXPECT_EQ(contentsOf(file), old);
    EXPECT_EQ(modeOf(file), mode_t(0640));
    EXPECT_TRUE(w->textHasChanged());
    // The failed automatic save leaves no automatic state behind: the next save is ordinary.
    EXPECT_FALSE(fileModule::progressOnlyWhenLate);
    EXPECT_FALSE(fileModule::isBusy());
    // The old file is whole (the replace is atomic), so its safety copy is removed rather than
    // left to fill a full disk; no temporary file is left.
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("Novel.ovx")});

    // The disk full through the write seam, again and again: each failure names the cause.
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        ReplacingFile::failNextAfter(1000);
        error = save(w, file);
        ReplacingFile::failNextAfter(-1);
        EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << error.toStdString();
        EXPECT_EQ(contentsOf(file), old);
        EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("Novel.ovx")});
    }

    // Saved again with room, the new text replaces the old, keeps the file's permissions, and the
    // new safety copy is gone.
    ASSERT_EQ(save(w, file), QString());
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("Novel.ovx")});
    EXPECT_EQ(modeOf(file), mode_t(0640));
    EXPECT_FALSE(w->textHasChanged());
    docWindow *back = freshWindow();
    ASSERT_EQ(fileModule::loadTheDocumentXML(back, GetFolderItem(file), false), QString());
    EXPECT_EQ(back->theText[1].text, QString(400000, u'b'));
}

// File > Save that fails at the file, at the safety copy or at the new file: the message names the
// file and the system's reason, and the old file stays as it was with nothing beside it.
TEST_F(StorageTest, ASaveFailingAtTheFileNamesItAndTheSystemsReason)
{
    docWindow *w = letterDocument(u'a', 10);
    const QString file = path(QStringLiteral("Novel.ovx"));
    ASSERT_EQ(save(w, file), QString());
    w->document = GetFolderItem(file);
    const QByteArray old = contentsOf(file);
    const QString full = QString::fromLocal8Bit(std::strerror(ENOSPC));
    const QString readOnly = QString::fromLocal8Bit(std::strerror(EROFS));
    struct Case {
        const char *what;
        bool safetyCopy;
        std::function<void()> fail;
        QString message;
    };
    const Case cases[] = {
        {"the safety copy on a full disk", true, [] { ReplacingFile::failNextAfter(10); },
         "Error: Couldn't duplicate temp file for \u201cNovel.ovx\u201d (" + full + ")."},
        {"the safety copy on a read-only file system", true, [] { ReplacingFile::failNextCreate(EROFS); },
         "Error: Couldn't duplicate temp file for \u201cNovel.ovx\u201d (" + readOnly + ")."},
        {"the document on a read-only file system", false, [] { ReplacingFile::failNextCreate(EROFS); },
         "Error: Can't create/open XML file \u201cNovel.ovx\u201d (" + readOnly + ")."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GlobalsModule::gSaveCopyFirst = c.safetyCopy;
        w->theText[1].text = QStringLiteral("changed");
        w->textHasChanged(true);
        TestResponder responder;
        responder.press(QStringLiteral("OK"));
        c.fail();
        w->_FileSave_Action();
        ReplacingFile::failNextAfter(-1);
        ReplacingFile::failNextCreate(0);
        EXPECT_EQ(responder.messages(), QStringList{c.message});
        EXPECT_EQ(w->theError, c.message);
        EXPECT_TRUE(w->textHasChanged());
        EXPECT_EQ(contentsOf(file), old);
        EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("Novel.ovx")});
    }
}

// A safety copy keeps the document's permissions, and one cut short by a kill is cleared away by
// the next save, as its hidden file too.
TEST_F(StorageTest, SafetyCopiesAreAsPrivateAsTheDocumentAndLeaveNothingBehind)
{
    GlobalsModule::gSaveCopyFirst = true;
    docWindow *w = letterDocument(u'a', 10);
    const QString file = path(QStringLiteral("Private.ovx"));
    ASSERT_EQ(save(w, file), QString());
    ::chmod(QFile::encodeName(file).constData(), 0600);
    const FolderItem copy = fileModule::returnTempFile(GetFolderItem(file));
    ASSERT_TRUE(copy);
    EXPECT_EQ(AtomicSave::copy(GetFolderItem(file), copy), QString());
    EXPECT_EQ(modeOf(copy.NativePath()), mode_t(0600));
    EXPECT_EQ(contentsOf(copy.NativePath()), contentsOf(file));
    ASSERT_TRUE(writeBytes(path("." + copy.Name() + ".0badf00d.tmp"), "<?xml version=\"1.0\"?>\n<ro"));
    ASSERT_TRUE(writeBytes(path(".Private.ovx 12.0badf00d.tmp"), "not a copy's name: kept"));
    w->theText[1].text = QStringLiteral("again");
    ASSERT_EQ(save(w, file), QString());
    EXPECT_EQ(filesIn(dir.path()), (QStringList{QStringLiteral(".Private.ovx 12.0badf00d.tmp"), QStringLiteral("Private.ovx")}));
    EXPECT_EQ(modeOf(file), mode_t(0600));
}

TEST_F(StorageTest, ALockedFileIsNeitherReplacedNorOpenedForWritingButOpensAsACopy)
{
    docWindow *w = letterDocument(u'a', 10);
    const QString file = path(QStringLiteral("Locked.ovx"));
    ASSERT_EQ(save(w, file), QString());
    FolderItem item = GetFolderItem(file);
    item.setLocked(true);
    const QByteArray old = contentsOf(file);
    const Date modified = item.ModificationDate();

    w->theText[1].text = QStringLiteral("changed");
    EXPECT_EQ(save(w, file), "Error: Can't create/open XML file \u201cLocked.ovx\u201d (the file is locked).");
    EXPECT_EQ(contentsOf(file), old);

    const fileModule::LoadResult refused = fileModule::loadDocument(freshWindow(), item, false);
    EXPECT_EQ(refused.failure, fileModule::LoadFailure::Locked);
    EXPECT_FALSE(refused.message.isEmpty());
    docWindow *copy = freshWindow();
    EXPECT_TRUE(fileModule::loadDocument(copy, item, true).ok());
    EXPECT_EQ(copy->theText[1].text, QString(10, u'a'));
    EXPECT_TRUE(GetFolderItem(file).Locked());
    EXPECT_EQ(contentsOf(file), old);
    EXPECT_EQ(GetFolderItem(file).ModificationDate().TotalSeconds(), modified.TotalSeconds());
}

TEST_F(StorageTest, TheSafetyCopyNameIsDrawnAgainWhenTakenAndTheSearchEnds)
{
    docWindow *w = letterDocument(u'a', 10);
    const QString file = path(QStringLiteral("A document with a long name.ovx"));
    ASSERT_EQ(save(w, file), QString());
    const QString stem = QStringLiteral("A document with a long n "); // the first 24 characters and a blank
    ASSERT_TRUE(writeBytes(path(stem + QStringLiteral("1000")), "taken"));

    // Round(0 * 9999) + 1000 is taken, so is it again; Round(0.5 * 9999) + 1000 is free.
    ASSERT_TRUE(RandomSource::instance().setValues({0.0, 0.0, 0.5}));
    const FolderItem drawn = fileModule::returnTempFile(GetFolderItem(file));
    RandomSource::instance().reset();
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn.Name(), stem + QStringLiteral("6000"));
    EXPECT_FALSE(drawn.Exists());
    EXPECT_FALSE(fileModule::returnTempFile(FolderItem()));

    // Every name taken: with safety copies off the save goes ahead, with them on it says so and
    // writes nothing.
    // Files of the user's (not copies of a document), so no save clears them away.
    for (int n = 1000; n <= 10999; ++n)
        ASSERT_TRUE(writeBytes(path(stem + QString::number(n)), "taken"));
    EXPECT_FALSE(fileModule::returnTempFile(GetFolderItem(file)));
    GlobalsModule::gSaveCopyFirst = false;
    w->theText[1].text = QStringLiteral("second");
    EXPECT_EQ(save(w, file), QString());
    const QByteArray second = contentsOf(file);
    GlobalsModule::gSaveCopyFirst = true;
    w->theText[1].text = QStringLiteral("third");
    EXPECT_EQ(save(w, file), "Error: Couldn't duplicate temp file for \u201cA document with a long name.ovx\u201d "
                             "(every name for the copy is taken).");
    EXPECT_EQ(contentsOf(file), second);
}

TEST_F(StorageTest, ASecondLoadOrSaveWhileOneRunsIsRefused)
{
    docWindow *big = letterDocument(u'a', 400000); // large enough for the progress window
    const QString file = path(QStringLiteral("Big.ovx"));
    ASSERT_EQ(save(big, file), QString());

    QString saveMeanwhile;
    fileModule::LoadFailure loadMeanwhile = fileModule::LoadFailure::None;
    bool busyMeanwhile = false;
    docWindow *other = letterDocument(u'z', 5);
    QTimer::singleShot(0, [&] {
        busyMeanwhile = fileModule::isBusy();
        saveMeanwhile = save(other, path(QStringLiteral("Other.ovx")));
        loadMeanwhile = fileModule::loadDocument(freshWindow(), GetFolderItem(file), false).failure;
    });
    ASSERT_EQ(fileModule::loadTheDocumentXML(freshWindow(), GetFolderItem(file), false), QString());
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_EQ(saveMeanwhile, fileModule::busyMessage());
    EXPECT_EQ(loadMeanwhile, fileModule::LoadFailure::Busy);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Other.ovx"))));
    EXPECT_FALSE(fileModule::isBusy());
    EXPECT_EQ(save(other, path(QStringLiteral("Other.ovx"))), QString());
}

TEST_F(StorageTest, AFileOverTheSizeLimitIsRefusedBeforeItIsRead)
{
    const QString file = path(QStringLiteral("Huge.ovx"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(fileModule::kMaxDocumentBytes + 1)); // sparse: no disk is used
    }
    const fileModule::LoadResult result = fileModule::loadDocument(freshWindow(), GetFolderItem(file), false);
    EXPECT_EQ(result.failure, fileModule::LoadFailure::TooLarge);
    EXPECT_TRUE(result.message.contains(QStringLiteral("512 MB")));
}

// A process killed at any moment of a save leaves the old file or the new one, whole.
TEST_F(StorageTest, AProcessKilledWhileSavingLeavesTheOldOrTheNewFile)
{
    const QString file = path(QStringLiteral("Killed.ovx"));
    ASSERT_EQ(save(letterDocument(u'a', 1500000), file), QString());
    std::mt19937 random(7);
    int sawNewText = 0;
    // Eight rounds at least; more, with longer waits, until one kill has landed after a whole save
    // (a loaded machine saves slowly).
    for (int round = 0; round < 8 || (sawNewText == 0 && round < 24); ++round) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kSaverVariable), file);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=SaverProcess.DISABLED_SavesUntilKilled")});
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(child.waitForReadyRead(60000)); // the child says when it begins saving
        QThread::msleep(20 + random() % (400 + 400 * (round / 8) * 4));
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();

        docWindow *w = freshWindow();
        ASSERT_EQ(fileModule::loadTheDocumentXML(w, GetFolderItem(file), false), QString()) << "round " << round;
        ASSERT_EQ(w->theText.size(), 2);
        const QString text = w->theText[1].text;
        ASSERT_EQ(text.size(), 1500000);
        ASSERT_TRUE(text == QString(1500000, text[0]) && (text[0] == u'a' || text[0] == u'b' || text[0] == u'c'));
        sawNewText += text[0] != u'a' ? 1 : 0;
        w->Close();
    }
    EXPECT_GT(sawNewText, 0); // the kills did land after whole saves too
    // The killed saves left their temporaries and safety copies; the next save removes them.
    ASSERT_EQ(save(letterDocument(u'd', 10), file), QString());
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("Killed.ovx")});
}

class SaverProcess : public StorageTest {};

// Run only by the test above, in a process of its own: saves the file again and again, the text
// alternating between two letters, until it is killed.
TEST_F(SaverProcess, DISABLED_SavesUntilKilled)
{
    const QString file = qEnvironmentVariable(kSaverVariable);
    ASSERT_FALSE(file.isEmpty()) << "run by the kill test only";
    docWindow *b = letterDocument(u'b', 1500000);
    docWindow *c = letterDocument(u'c', 1500000);
    std::fputs("saving\n", stdout);
    std::fflush(stdout);
    for (int i = 0; i < 100000; ++i)
        ASSERT_EQ(save(i % 2 ? b : c, file), QString());
}

// The progress window, and with it the event loop, runs only for large documents: a timer can
// fire during the save exactly when the window is shown.
TEST_F(StorageTest, OnlyALargeSaveOrLoadShowsTheProgressWindow)
{
    struct Case {
        int characters;
        bool automatic;
        bool shown;
    } cases[] = {{300000, false, false}, {300001, false, true}, {300001, true, false}};
    TickClock::instance().set(1000); // an automatic save never runs long enough to turn it on late
    for (const Case &c : cases) {
        SCOPED_TRACE(c.characters);
        docWindow *w = letterDocument(u'a', c.characters);
        const QString file = path(QStringLiteral("Progress.ovx"));
        QString title;
        bool firedDuringSave = false;
        QTimer::singleShot(0, [&] {
            firedDuringSave = fileModule::isBusy();
            if (firedDuringSave)
                title = progressWindow::get().Title();
        });
        ASSERT_EQ(save(w, file, c.automatic ? SaveKind::Autosave : SaveKind::Ordinary), QString());
        QCoreApplication::processEvents();
        EXPECT_EQ(firedDuringSave, c.shown);
        if (c.shown) {
            EXPECT_EQ(title, QStringLiteral("Saving file \u201cProgress.ovx\u201d"));
        }
        EXPECT_FALSE(progressWindow::get().inited);

        QTimer::singleShot(0, [&] {
            firedDuringSave = fileModule::isBusy();
            if (firedDuringSave)
                title = progressWindow::get().Title();
        });
        ASSERT_EQ(fileModule::loadTheDocumentXML(freshWindow(), GetFolderItem(file), false), QString());
        QCoreApplication::processEvents();
        const bool longFile = QFile(file).size() > 300000;
        EXPECT_EQ(firedDuringSave, longFile);
        if (longFile) {
            EXPECT_EQ(title, QStringLiteral("Opening file \u201cProgress.ovx\u201d"));
        }
        w->Close();
    }
    TickClock::instance().resume();
}

// While a load runs, the autosave timer waits a second and tries again, and File > Save is
// refused with a beep; neither touches the file.
TEST_F(StorageTest, AutosaveAndSaveCommandsWaitForTheRunningLoad)
{
    const QString big = path(QStringLiteral("Big.ovx"));
    ASSERT_EQ(save(letterDocument(u'a', 400000), big), QString());
    docWindow *w = letterDocument(u'x', 10);
    const QString file = path(QStringLiteral("Edited.ovx"));
    ASSERT_EQ(save(w, file), QString());
    w->document = GetFolderItem(file);
    const QByteArray saved = contentsOf(file);
    w->theText[1].text = QStringLiteral("changed");
    w->textHasChanged(true);
    TickClock::instance().set(100000);
    w->typingTime = 0;

    int beepsMeanwhile = 0;
    QTimer::singleShot(0, [&] {
        resetBeepCount();
        w->autosaveTimer_Action();
        w->_FileSave_Action();
        beepsMeanwhile = beepCount();
    });
    ASSERT_EQ(fileModule::loadTheDocumentXML(freshWindow(), GetFolderItem(big), false), QString());
    TickClock::instance().resume();
    EXPECT_EQ(contentsOf(file), saved);
    EXPECT_TRUE(w->textHasChanged());
    EXPECT_EQ(beepsMeanwhile, 1);
    EXPECT_EQ(w->theError, fileModule::busyMessage());
    EXPECT_EQ(w->autosaveTimer->Mode(), int(Timer::ModeSingle));
    EXPECT_EQ(w->autosaveTimer->Period(), 1000);
}

// Another program changed the file after it was opened: autosave leaves it and says so on the
// info line; Save asks (Save Anyway, Save As..., Cancel); a file written here is saved again
// without a question.
TEST_F(StorageTest, ASaveOverAFileChangedOnDiskAsksFirst)
{
    const QString file = path(QStringLiteral("Shared.ovx"));
    docWindow *w = letterDocument(u'a', 10);
    ASSERT_EQ(save(w, file), QString());
    w->document = GetFolderItem(file);
    GlobalsModule::isActive = true; // the information line is drawn only in the foreground
    auto textIn = [this](const QString &saved) {
        docWindow *back = freshWindow();
        const QString error = fileModule::loadTheDocumentXML(back, GetFolderItem(saved), false);
        const QString text = error.isEmpty() && back->theText.size() > 1 ? back->theText[1].text : error;
        back->Close();
        return text;
    };
    const QByteArray theirs = "<?xml version=\"1.0\"?>\n<root>written by another program, longer</root>\n";
    ASSERT_TRUE(writeBytes(file, theirs));
    w->theText[1].text = QStringLiteral("mine");
    w->textHasChanged(true);
    TickClock::instance().set(100000);
    w->typingTime = 0;
    {
        TestResponder responder; // no modal may come
        w->autosaveTimer_Action();
        EXPECT_TRUE(responder.shown().isEmpty());
    }
    EXPECT_EQ(contentsOf(file), theirs);
    EXPECT_TRUE(w->infoText().contains(QStringLiteral("Not saved automatically"))) << w->infoText().toStdString();
    EXPECT_TRUE(w->textHasChanged());

    const QString question = QStringLiteral("The file \"Shared.ovx\" was changed by another program since it was opened or last saved.");
    {
        TestResponder responder;
        responder.press(QStringLiteral("Cancel"));
        w->_FileSave_Action();
        EXPECT_EQ(responder.messages(), QStringList{question});
    }
    EXPECT_EQ(contentsOf(file), theirs);
    EXPECT_FALSE(w->theError.isEmpty());
    EXPECT_TRUE(w->textHasChanged());
    {
        TestResponder responder;
        responder.press(QStringLiteral("Save As...")).choosePath(path(QStringLiteral("Mine.ovx")));
        w->_FileSave_Action();
        EXPECT_EQ(responder.messages().value(0), question);
    }
    EXPECT_EQ(contentsOf(file), theirs);
    EXPECT_EQ(textIn(path(QStringLiteral("Mine.ovx"))), QStringLiteral("mine"));
    EXPECT_EQ(w->document.Name(), QStringLiteral("Mine.ovx"));

    // Back on the changed file: Save Anyway replaces it, and the next Save asks nothing.
    w->document = GetFolderItem(file);
    w->textHasChanged(true);
    {
        TestResponder responder;
        responder.press(QStringLiteral("Save Anyway"));
        w->_FileSave_Action();
        EXPECT_EQ(responder.messages(), QStringList{question});
    }
    EXPECT_EQ(textIn(file), QStringLiteral("mine"));
    w->theText[1].text = QStringLiteral("mine again");
    w->textHasChanged(true);
    {
        TestResponder responder;
        w->_FileSave_Action();
        EXPECT_TRUE(responder.shown().isEmpty());
    }
    EXPECT_EQ(textIn(file), QStringLiteral("mine again"));
    GlobalsModule::isActive = false;
    TickClock::instance().resume();
}

// An automatic save that finds its file gone says so and ends there: the user's next save is an
// ordinary one, which asks before it replaces a file another program changed.
TEST_F(StorageTest, AnAutosaveOfAMissingFileLeavesTheNextSaveOrdinary)
{
    const QString shared = path(QStringLiteral("Shared.ovx"));
    docWindow *other = letterDocument(u'a', 10);
    ASSERT_EQ(save(other, shared), QString());
    other->Close();
    ASSERT_TRUE(writeBytes(shared, "<?xml version=\"1.0\"?>\n<root>written by another program</root>\n"));
    const QString gone = path(QStringLiteral("Gone.ovx"));
    docWindow *w = letterDocument(u'b', 10);
    ASSERT_EQ(save(w, gone), QString());
    w->document = GetFolderItem(gone);
    ASSERT_TRUE(QFile::remove(gone));
    w->textHasChanged(true);
    TickClock::instance().set(100000);
    w->typingTime = 0;
    {
        TestResponder responder;
        responder.press(QStringLiteral("OK"));
        w->autosaveTimer_Action();
        EXPECT_EQ(responder.messages(), QStringList{QStringLiteral("Error: File Missing. Try Save As...")});
    }
    {
        TestResponder responder;
        responder.choosePath(shared).press(QStringLiteral("Cancel"));
        w->_FileSaveAs_Action();
        EXPECT_TRUE(responder.messages().contains(
            QStringLiteral("The file \"Shared.ovx\" was changed by another program since it was opened or last saved.")))
            << responder.messages().join(u'|').toStdString();
    }
    TickClock::instance().resume();
}

// The open document's file swapped for a link to another file (or for another file of the same
// size and date): autosave leaves both alone and says so, and Save asks first, as for any change
// by another program.
TEST_F(StorageTest, ADocumentFileSwappedForALinkIsChangedOnDisk)
{
    const QString file = path(QStringLiteral("Novel.ovx"));
    const QString elsewhere = path(QStringLiteral("elsewhere.txt"));
    GlobalsModule::isActive = true;
    struct Case {
        const char *what;
        std::function<bool()> swap;
        bool link = false;
    };
    const Case cases[] = {
        {"a link to another file", [&] { return QFile::remove(file) && QFile::link(elsewhere, file); }, true},
        {"another file of the same size and date", [&] {
             const QByteArray same = contentsOf(file);
             struct stat st {};
             ::stat(QFile::encodeName(file).constData(), &st);
             const QString other = path(QStringLiteral("other.ovx"));
             if (!writeBytes(other, same))
                 return false;
             const struct timespec times[2] = {st.st_atim, st.st_mtim};
             return ::utimensat(AT_FDCWD, QFile::encodeName(other).constData(), times, 0) == 0
                 && ::rename(QFile::encodeName(other).constData(), QFile::encodeName(file).constData()) == 0;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(file);
        ASSERT_TRUE(writeBytes(elsewhere, "not a document: keep me"));
        docWindow *w = letterDocument(u'a', 10);
        ASSERT_EQ(save(w, file), QString());
        w->document = GetFolderItem(file);
        ASSERT_TRUE(c.swap());
        const QByteArray before = contentsOf(file);
        w->theText[1].text = QStringLiteral("mine");
        w->textHasChanged(true);
        TickClock::instance().set(100000);
        w->typingTime = 0;
        {
            TestResponder responder; // no modal may come
            w->autosaveTimer_Action();
            EXPECT_TRUE(responder.shown().isEmpty());
        }
        EXPECT_EQ(contentsOf(elsewhere), QByteArray("not a document: keep me"));
        EXPECT_EQ(contentsOf(file), before);
        EXPECT_TRUE(w->infoText().contains(QStringLiteral("Not saved automatically"))) << w->infoText().toStdString();
        EXPECT_TRUE(w->textHasChanged());
        {
            TestResponder responder;
            responder.press(QStringLiteral("Cancel"));
            w->_FileSave_Action();
            EXPECT_EQ(responder.messages(),
                      QStringList{c.link ? QStringLiteral("The file \"Novel.ovx\" is now a link to \"") + elsewhere + QStringLiteral("\".")
                                         : QStringLiteral("The file \"Novel.ovx\" was changed by another program since it was "
                                                          "opened or last saved.")});
        }
        EXPECT_EQ(contentsOf(elsewhere), QByteArray("not a document: keep me"));
        EXPECT_TRUE(w->textHasChanged());
        TickClock::instance().resume();
        w->dontSave = true;
        w->Close();
    }
    GlobalsModule::isActive = false;
}

// Saving over a document: the new file's bytes are on disk before it takes the old one's name.
TEST_F(StorageTest, SavingOverADocumentSyncsTheNewFileBeforeItReplacesTheOld)
{
    const QString file = path(QStringLiteral("Novel.ovx"));
    GlobalsModule::gSaveCopyFirst = false;
    ASSERT_EQ(save(letterDocument(u'a', 10), file), QString());
    const qint64 before = ReplacingFile::syncedBytesSoFar();
    ASSERT_EQ(save(letterDocument(u'b', 200000), file), QString());
    EXPECT_EQ(ReplacingFile::syncedBytesSoFar() - before, QFile(file).size());
}

// A write at save that takes fewer bytes than it was given, with no error said: the save fails,
// the old file stays byte for byte, and the window stays changed.
TEST_F(StorageTest, AShortWriteAtSaveIsNeverCommitted)
{
    GlobalsModule::gSaveCopyFirst = false;
    const QString file = path(QStringLiteral("Novel.ovx"));
    docWindow *w = letterDocument(u'a', 10);
    ASSERT_EQ(save(w, file), QString());
    const QByteArray old = contentsOf(file);
    w->theText[1].text = QString(5000, u'b');
    w->textHasChanged(true);
    ReplacingFile::shortenNextWrite(1000);
    const QString error = save(w, file);
    ReplacingFile::shortenNextWrite(-1);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Error: "))) << error.toStdString();
    EXPECT_EQ(contentsOf(file), old);
    EXPECT_TRUE(w->textHasChanged());
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("Novel.ovx")});
}

// The document reader itself never waits on a pipe nor reads a device without end: it refuses
// what is not a regular file before reading a byte, and names it.
TEST_F(StorageTest, ThePipeOrDeviceIsNoDocumentToRead)
{
    const QString pipe = path(QStringLiteral("Pipe.ovx"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = path(QStringLiteral("Zero.ovx"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    for (const QString &file : {pipe, zero}) {
        SCOPED_TRACE(file.toStdString());
        FifoRelease release(file, 2000);
        const qint64 before = bytesReadSoFar();
        const fileModule::LoadResult result = fileModule::loadDocument(freshWindow(), GetFolderItem(file), false);
        EXPECT_LT(bytesReadSoFar() - before, 1024 * 1024) << "bytes read";
        EXPECT_FALSE(release.released()) << "the pipe was opened and waited on";
        EXPECT_EQ(result.failure, fileModule::LoadFailure::NotAFile);
        EXPECT_EQ(result.message, "\u201c" + QFileInfo(file).fileName()
                                      + "\u201d cannot be opened: it is not a file (a pipe, a device or a socket).");
    }
}

// Opening fails with the sentence, then the file and the system's reason.
TEST_F(StorageTest, AFileThatCannotBeOpenedIsNamedWithTheReason)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Folder.ovx")));
    struct Case {
        QString file;
        QString message;
    };
    const Case cases[] = {
        {path(QStringLiteral("Missing.ovx")),
         "Couldn't open text file. \u201cMissing.ovx\u201d: " + QString::fromLocal8Bit(std::strerror(ENOENT))},
        {path(QStringLiteral("Folder.ovx")),
         "Couldn't open text file. \u201cFolder.ovx\u201d: " + QString::fromLocal8Bit(std::strerror(EISDIR))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        EXPECT_EQ(fileModule::loadDocument(freshWindow(), GetFolderItem(c.file), false).message, c.message);
    }
}

// A document on a file system mounted read-only: Save says so in the system's words, never that
// the file is locked, and the file stays as it was.
TEST_F(StorageTest, ASaveOnAReadOnlyFileSystemSaysSoInTheSystemsWords)
{
    const QString folder = path(QStringLiteral("mounted"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("mounted")));
    const QByteArray native = QFile::encodeName(folder);
    ASSERT_EQ(::mount("tmpfs", native.constData(), "tmpfs", 0, "size=4m"), 0) << std::strerror(errno);
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{native};
    docWindow *w = letterDocument(u'a', 10);
    const QString file = folder + QStringLiteral("/Novel.ovx");
    ASSERT_EQ(save(w, file), QString());
    w->document = GetFolderItem(file);
    ASSERT_EQ(::mount(nullptr, native.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
    const QByteArray old = contentsOf(file);
    const QString readOnly = QString::fromLocal8Bit(std::strerror(EROFS));
    for (const bool safetyCopy : {false, true}) {
        SCOPED_TRACE(safetyCopy ? "with a safety copy" : "without a safety copy");
        GlobalsModule::gSaveCopyFirst = safetyCopy;
        w->theText[1].text = QStringLiteral("changed");
        w->textHasChanged(true);
        TestResponder responder;
        responder.press(QStringLiteral("OK"));
        w->_FileSave_Action();
        EXPECT_EQ(responder.messages(),
                  QStringList{"Error: Can't create/open XML file \u201cNovel.ovx\u201d (" + readOnly + ")."});
        EXPECT_EQ(contentsOf(file), old);
        EXPECT_TRUE(w->textHasChanged());
    }
    EXPECT_EQ(AtomicSave::write(GetFolderItem(file), "other"), readOnly);
}

// A document whose file name holds byte 0xFF (not UTF-8) opens, saves (with and without its
// safety copy) and is backed up under the name's own bytes: nothing is written under another
// name, and its backup copy's name keeps the byte too.
TEST_F(StorageTest, ADocumentNamedWithByteFFOpensSavesAndIsBackedUp)
{
    const QByteArray raw("Novel \xff.ovx");
    const QString file = dir.path() + QStringLiteral("/") + NativeName::decode(raw);
    auto rawNames = [this] {
        QList<QByteArray> names;
        for (const QString &name : NativeName::namesIn(dir.path()))
            names.append(NativeName::encode(name));
        std::sort(names.begin(), names.end());
        return names;
    };
    for (const bool copyFirst : {false, true}) {
        SCOPED_TRACE(copyFirst ? "with a safety copy" : "without");
        GlobalsModule::gSaveCopyFirst = copyFirst;
        docWindow *w = letterDocument(copyFirst ? u'b' : u'a', 10);
        ASSERT_EQ(save(w, file), QString());
        EXPECT_EQ(rawNames(), QList<QByteArray>{raw});
        docWindow *back = freshWindow();
        ASSERT_EQ(fileModule::loadTheDocumentXML(back, GetFolderItem(file), false), QString());
        EXPECT_EQ(back->theText[1].text, QString(10, copyFirst ? u'b' : u'a'));
    }
    // The safety copy a killed save left unfinished beside it goes at the next save.
    const FolderItem copy = fileModule::returnTempFile(GetFolderItem(file));
    ASSERT_TRUE(copy);
    const QByteArray unfinished = NativeName::encode(dir.path() + QStringLiteral("/.") + copy.Name() + QStringLiteral(".0badf00d.tmp"));
    const int fd = ::open(unfinished.constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "<?xml", 5), 5);
    ::close(fd);
    ASSERT_EQ(save(letterDocument(u'c', 10), file), QString());
    EXPECT_EQ(rawNames(), QList<QByteArray>{raw});
    const FolderItem document = GetFolderItem(file);
    const FolderItem backup = GlobalsModule::returnBackupFile(document.Parent(), document.Name(), {file});
    ASSERT_TRUE(backup);
    QString why;
    ASSERT_TRUE(GlobalsModule::writeBackupCopy(document, backup, &why)) << why.toStdString();
    const QByteArray backupRaw = NativeName::encode(backup.Name());
    EXPECT_TRUE(backupRaw.contains('\xff')) << backupRaw.toStdString();
    EXPECT_EQ(rawNames(), (QList<QByteArray>{backupRaw, raw}));
    const FileCheck::WholeFile copied = FileCheck::readWhole(backup.NativePath(), 1 << 20);
    const FileCheck::WholeFile original = FileCheck::readWhole(file, 1 << 20);
    ASSERT_EQ(original.outcome, FileCheck::Outcome::Read);
    EXPECT_EQ(copied.bytes, original.bytes);
}
