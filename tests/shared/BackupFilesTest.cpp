/*
 * Checks how numbered backups are named, which number is chosen for the next one, and how a
 * document is copied over it. The choice takes a free number first and then the oldest backup,
 * within the limit in gMaxAutoBackup, and passes over the document itself, open documents, links
 * and pipes. The copy must either replace the old backup whole or leave it as it was. Tests work
 * on real files in a temporary folder, with modification dates set by hand to give the backups an
 * age.
 */
#include "src/shared/BackupFiles.h"
#include "src/shared/PreferenceValues.h"

#include "platform/files/ReplacingFile.h"

#include "tests/platform_files/FileSizeLimit.h"
#include "tests/shared/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <sys/stat.h>

using namespace GlobalsModule;

namespace {

class Backups : public ::testing::Test {
protected:
    // With a limit of 3 the numbers 1 to 3 are in use, so three files are enough to take up every
    // number. The limit is a global, so TearDown sets it back to 0.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = GetFolderItem(dir.path());
        gMaxAutoBackup = 3;
    }
    void TearDown() override { gMaxAutoBackup = 0; }

    // Makes the backup of that number, dated the given number of seconds from now.
    void make(const QString &doc, int n, double secondsFromNow)
    {
        FolderItem f = returnBackupFileFolderitem(folder, doc, n);
        QFile file(f.NativePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        // Closed before the date is set, since bytes still waiting to be written would change the
        // modification time back to the present.
        file.close();
        Date d;
        // A new Date is the current time, so a negative value gives an older backup and a positive
        // one a date in the future.
        d.setTotalSeconds(d.TotalSeconds() + secondsFromNow);
        f.setModificationDate(d);
    }
    QString nameOf(const FolderItem &f) { return f ? f.Name() : QStringLiteral("<none>"); }

    QTemporaryDir dir;
    FolderItem folder;
};

} // namespace

// Numbers are padded to three digits but not cut, so 1234 stays whole. The extension is taken out
// wherever it stands and in either case: "a.OVX.ovx b" leaves "a b". The stem is limited to 24
// characters, so the 26 letters lose Y and Z.
TEST_F(Backups, Names)
{
    EXPECT_EQ(returnBackupFileFolderitem(folder, "Chapter One.ovx", 7).Name(), "Chapter One 007.ovx");
    EXPECT_EQ(returnBackupFileFolderitem(folder, "a.OVX.ovx b", 1).Name(), "a b 001.ovx");
    EXPECT_EQ(returnBackupFileFolderitem(folder, "x.ovx", 1234).Name(), "x 1234.ovx");
    EXPECT_EQ(returnBackupFileFolderitem(folder, "ABCDEFGHIJKLMNOPQRSTUVWXYZ.ovx", 2).Name(),
              "ABCDEFGHIJKLMNOPQRSTUVWX 002.ovx");
}

TEST_F(Backups, FreeNumbersFirstThenTheOldest)
{
    const QString doc = "Novel.ovx";
    EXPECT_EQ(nameOf(returnBackupFile(folder, doc)), "Novel 001.ovx");
    make(doc, 1, -300);
    EXPECT_EQ(nameOf(returnBackupFile(folder, doc)), "Novel 002.ovx");
    make(doc, 2, -100);
    make(doc, 3, -200);
    EXPECT_EQ(nameOf(returnBackupFile(folder, doc)), "Novel 001.ovx") << "the oldest";
    // Number 1 is now the newest. Of the ages 10, 100 and 200 seconds the last belongs to number
    // 3, which becomes the next to be replaced.
    make(doc, 1, -10);
    EXPECT_EQ(nameOf(returnBackupFile(folder, doc)), "Novel 003.ovx");
    QFile::remove(returnBackupFileFolderitem(folder, doc, 2).NativePath());
    EXPECT_EQ(nameOf(returnBackupFile(folder, doc)), "Novel 002.ovx") << "a gap is filled first";
}

TEST_F(Backups, EqualDatesAndFutureDates)
{
    const QString doc = "Novel.ovx";
    make(doc, 1, -50);
    make(doc, 2, -100);
    make(doc, 3, -100);
    EXPECT_EQ(nameOf(returnOldestBackupFile(folder, doc)), "Novel 002.ovx") << "lowest number on a tie";
    // With all three dates ahead of the present the choice still has to give a file, and it is
    // number 1.
    make(doc, 1, 5000);
    make(doc, 2, 5000);
    make(doc, 3, 5000);
    EXPECT_EQ(nameOf(returnBackupFile(folder, doc)), "Novel 001.ovx") << "future dates are never oldest";
}

TEST_F(Backups, NoLimitAlwaysUsesNumberOne)
{
    gMaxAutoBackup = 0;
    // Number 1 is taken, yet it is offered again: a limit of 0 means one backup that is replaced
    // each time, not an endless row of numbers.
    make("Novel.ovx", 1, -10);
    EXPECT_EQ(nameOf(returnBackupFile(folder, "Novel.ovx")), "Novel 001.ovx");
}

TEST_F(Backups, MissingOrFileFolderGivesNone)
{
    EXPECT_FALSE(returnBackupFile(folder.Child("absent"), "Novel.ovx"));
    EXPECT_FALSE(returnBackupFile(FolderItem(), "Novel.ovx"));
    make("Novel.ovx", 1, 0);
    // Here the folder passed in is itself an existing backup file, which must give no backup, just
    // as a missing folder or an empty item does.
    EXPECT_FALSE(returnBackupFile(returnBackupFileFolderitem(folder, "Novel.ovx", 1), "Novel.ovx"));
    EXPECT_FALSE(returnOldestBackupFile(folder.Child("absent"), "Novel.ovx"));
}

TEST_F(Backups, NeverTheDocumentsOwnFileNorAnOpenDocument)
{
    // The stem is cut to 24 characters, so backup 1 of this document is the document itself.
    const QString doc = "ABCDEFGHIJKLMNOPQRSTUVWX 001.ovx";
    ASSERT_EQ(returnBackupFileFolderitem(folder, doc, 1).Name(), doc);
    QFile own(folder.Child(doc).NativePath());
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("the document");
    own.close();
    EXPECT_EQ(nameOf(returnBackupFile(folder, doc)), "ABCDEFGHIJKLMNOPQRSTUVWX 002.ovx");

    // Number 2 does not exist on disk, so it would be free; only its place in the list of open
    // documents rules it out and moves the choice to 3.
    const QString other = returnBackupFileFolderitem(folder, doc, 2).NativePath();
    EXPECT_EQ(nameOf(returnBackupFile(folder, doc, {other})), "ABCDEFGHIJKLMNOPQRSTUVWX 003.ovx");

    // Limits of 1 and 0 both leave number 1 as the only choice, and that is the document itself.
    // No backup is better than writing over it.
    gMaxAutoBackup = 1;
    EXPECT_FALSE(returnBackupFile(folder, doc)) << "no number left: no backup";
    gMaxAutoBackup = 0;
    EXPECT_FALSE(returnBackupFile(folder, doc));
}

TEST_F(Backups, NeverAnOpenDocumentReachedThroughALink)
{
    // The backup folder is a link to the folder of the open documents.
    QDir(dir.path()).mkdir("real");
    const QString real = dir.path() + "/real";
    ASSERT_TRUE(QFile::link(real, dir.path() + "/link"));
    const FolderItem linked = folder.Child("link");
    const QString other = real + "/Novel 001.ovx";
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("another open document");
    }
    // With number 1 as the only choice, the result depends on seeing that "link/Novel 001.ovx" and
    // "real/Novel 001.ovx" are the same file. Comparing the paths as text would not show it.
    gMaxAutoBackup = 1;
    EXPECT_FALSE(returnBackupFile(linked, "Novel.ovx", {real + "/Novel.ovx", other}))
        << "number 1 is the open document";
    EXPECT_FALSE(returnOldestBackupFile(linked, "Novel.ovx", {other}));

    // A backup name that is a link to an open document is passed over too.
    ASSERT_TRUE(QFile::link(other, real + "/Story 001.ovx"));
    EXPECT_FALSE(returnBackupFile(GetFolderItem(real), "Story.ovx", {other}));
}

TEST_F(Backups, CopyReplacesTheOldBackupWhole)
{
    FolderItem doc = folder.Child("Doc.ovx");
    {
        QFile f(doc.NativePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("new content");
    }
    FolderItem backup = folder.Child("Doc 001.ovx");
    {
        QFile f(backup.NativePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Longer than the new content on purpose: writing over it in place without cutting it off
        // would leave its tail in the file, and the comparison below would fail.
        f.write("old backup, longer than the new content");
    }
    ASSERT_TRUE(writeBackupCopy(doc, backup));
    QFile f(backup.NativePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new content"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file left";
}

TEST_F(Backups, FailedCopyKeepsTheOldBackup)
{
    FolderItem backup = folder.Child("Doc 001.ovx");
    {
        QFile f(backup.NativePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old backup");
    }
    // The source does not exist, so the copy has to fail before the old backup is touched.
    EXPECT_FALSE(writeBackupCopy(folder.Child("missing.ovx"), backup));
    QFile f(backup.NativePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old backup"));
}

TEST_F(Backups, ACopyCutShortByAFullDiskKeepsTheOldBackup)
{
    FolderItem doc = folder.Child("Doc.ovx");
    {
        QFile f(doc.NativePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(300 * 1024, 'n')); // several chunks of the copy
    }
    FolderItem backup = folder.Child("Doc 001.ovx");
    // The function makes writing fail and may return an object that keeps the limit in force for
    // as long as it lives. The first case needs none and returns null, as its failure is armed for
    // one copy: it strikes after 102,400 of the 307,200 bytes.
    struct Case {
        const char *what;
        std::function<std::shared_ptr<void>()> fillTheDisk;
    } cases[] = {
        {"writes fail midway", [] { ReplacingFile::failNextAfter(100 * 1024); return nullptr; }},
        {"the file may grow no further", [] { return std::make_shared<FileSizeLimit>(4096); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Written anew for each case, before any limit is in force, so that each starts from
            // the same old backup.
            QFile f(backup.NativePath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("old backup");
        }
        // Starts as true, so that the check below passes only if the copy itself reported the
        // failure.
        bool copied = true;
        {
            // The inner block ends the limit straight after the copy, before the checks open and
            // read files.
            auto full = c.fillTheDisk();
            copied = writeBackupCopy(doc, backup);
        }
        EXPECT_FALSE(copied) << "the failure is reported";
        QFile f(backup.NativePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("old backup"));
        // Hidden files are counted too, so a temporary file whose name starts with a dot would be
        // noticed. The two expected are the document and its backup.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file left";
    }
    EXPECT_TRUE(writeBackupCopy(doc, backup)) << "the seam fails one copy only";
}

// A backup name planted as a link (to a file outside, or to nothing yet) or as a pipe is passed
// over even when it is the oldest: the copy goes to the next name and nothing is written where
// the name leads.
TEST_F(Backups, ANameThatIsALinkOrNoFileIsNeverWrittenThrough)
{
    const QString doc = "Novel.ovx";
    const QString document = dir.path() + "/" + doc;
    {
        QFile f(document);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the document");
    }
    const QString outside = dir.path() + "/outside.txt";
    const QString first = returnBackupFileFolderitem(folder, doc, 1).NativePath();
    struct Case {
        const char *what;
        std::function<bool()> plant;
        const char *outsideAfter; // nullptr: still missing
    };
    // Each function puts something other than a regular file under the name of backup 1 and
    // returns whether that worked.
    const Case cases[] = {
        {"a link to a file", [&] {
             QFile f(outside);
             if (!f.open(QIODevice::WriteOnly) || f.write("keep me") != 7)
                 return false;
             f.close();
             return QFile::link(outside, first);
         }, "keep me"},
        {"a link to nothing yet", [&] { return QFile::link(outside, first); }, nullptr},
        {"a pipe", [&] { return ::mkfifo(QFile::encodeName(first).constData(), 0600) == 0; }, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The second case needs the outside file to be missing, so it goes first. Removing the
        // planted name takes away the link itself, not the file it leads to.
        QFile::remove(outside);
        QFile::remove(first);
        // Numbers 2 and 3 are taken and 2 is the older. With number 1 passed over, the choice must
        // fall on 2.
        make(doc, 2, -100);
        make(doc, 3, -50);
        ASSERT_TRUE(c.plant());
        Date old;
        old.setTotalSeconds(old.TotalSeconds() - 100000);
        // Dated through its own path, so that whoever follows the link sees by far the oldest
        // backup, 100,000 seconds back against 100, and would choose number 1.
        GetFolderItem(outside).setModificationDate(old); // the oldest, where it exists

        const FolderItem backup = returnBackupFile(folder, doc);
        EXPECT_EQ(nameOf(backup), "Novel 002.ovx");
        // (A copy into the pipe would wait for a reader for ever.)
        if (backup && backup.NativePath() != first)
            EXPECT_TRUE(writeBackupCopy(GetFolderItem(document), backup));
        else if (backup && c.outsideAfter)
            writeBackupCopy(GetFolderItem(document), backup);
        // A link to nothing must not have created its target either: the file has to be missing
        // still, which reads as "<missing>" here.
        QFile out(outside);
        EXPECT_EQ(out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray("<missing>"),
                  QByteArray(c.outsideAfter ? c.outsideAfter : "<missing>"));
        struct stat st {};
        // lstat looks at the name itself. stat would follow the link to the outside file and
        // report a regular file although the link is still in place.
        EXPECT_EQ(::lstat(QFile::encodeName(first).constData(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode)) << "the planted name is left as it was";
    }
}
