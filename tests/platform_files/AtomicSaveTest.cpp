/*
 * Checks that a save replaces a file whole or leaves it as it was, for single files, copies,
 * members of a virtual volume and sets of files. The saving functions return empty text on success
 * and otherwise the reason. New content goes to a hidden temporary file beside the target and
 * takes its place on commit, so the tests compare both the content and the folder's list of files.
 * Failures come from switches in ReplacingFile, which are set back to -1 after use, from a file
 * size limit, and from forked processes that are killed while they write.
 */
#include "platform/files/AtomicSave.h"

#include "platform/files/BinaryStream.h"
#include "platform/files/ReplacingFile.h"
#include "platform/files/VirtualVolume.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// Each test works in a temporary folder of its own, which goes away with the fixture. A forked
// child has a copy of the fixture, so it must end without running destructors, or it would delete
// the folder under its parent.
class AtomicSaveTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;

    FolderItem item(const QString &name) const { return GetFolderItem(tmp.path() + QLatin1Char('/') + name); }
    // Writes the file directly, not through the code under test. A failed ASSERT leaves only this
    // helper, and the test goes on.
    void put(const QString &name, const QByteArray &bytes) const
    {
        QFile f(tmp.path() + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A file that cannot be opened gives a marker text, so that it differs from an empty file.
    QByteArray get(const QString &name) const
    {
        QFile f(tmp.path() + QLatin1Char('/') + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Hidden files are listed because the temporaries start with a dot; without them leftovers
    // would go unnoticed. Sorting by name lets the list be compared as a whole.
    QStringList files() const { return QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
};

TEST_F(AtomicSaveTest, WriteAndCopyReplaceTheWholeFile)
{
    EXPECT_EQ(AtomicSave::write(item("new.txt"), "fresh"), "");
    EXPECT_EQ(get("new.txt"), "fresh");
    put("old.txt", "old content, longer than the new");
    EXPECT_EQ(AtomicSave::write(item("old.txt"), "short"), "");
    EXPECT_EQ(get("old.txt"), "short");
    EXPECT_EQ(AtomicSave::copy(item("old.txt"), item("new.txt")), "");
    EXPECT_EQ(get("new.txt"), "short");
    EXPECT_EQ(files(), (QStringList{"new.txt", "old.txt"}));
}

TEST_F(AtomicSaveTest, AFailureKeepsTheOldFileAndSaysWhy)
{
    const QByteArray big(200 * 1024, 'b');
    put("big.bin", big);
    // A row without a why expects the system's text for a full disk.
    struct Case {
        const char *what;
        qint64 failAfter; // -1: no injected failure
        std::function<QString()> save;
        const char *why;
    } cases[] = {
        {"write, the disk full at once", 0, [&] { return AtomicSave::write(item("doc.txt"), "new"); }, nullptr},
        {"write, the disk full midway", 70000, [&] { return AtomicSave::write(item("doc.txt"), big); }, nullptr},
        {"copy, the disk full midway", 70000, [&] { return AtomicSave::copy(item("big.bin"), item("doc.txt")); }, nullptr},
        {"copy of a missing file", -1, [&] { return AtomicSave::copy(item("missing"), item("doc.txt")); }, "does not exist"},
        {"onto a folder", -1, [&] { return AtomicSave::write(GetFolderItem(tmp.path()), "x"); }, "cannot be written"},
        {"no file", -1, [&] { return AtomicSave::write(FolderItem(), "x"); }, "no file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts again from the old content, so the check after it does not rest on the
        // row before.
        put("doc.txt", "old");
        ReplacingFile::failNextAfter(c.failAfter);
        const QString error = c.save();
        // Switched off before the checks, so that the failure cannot reach the next row.
        ReplacingFile::failNextAfter(-1);
        const QString why = c.why ? QString::fromUtf8(c.why) : QString::fromLocal8Bit(std::strerror(ENOSPC));
        EXPECT_TRUE(error.contains(why, Qt::CaseInsensitive)) << error.toStdString();
        EXPECT_EQ(get("doc.txt"), "old");
        EXPECT_EQ(files(), (QStringList{"big.bin", "doc.txt"})) << "no temporary file left";
    }

    put("locked.txt", "old");
    FolderItem locked = item("locked.txt");
    locked.setLocked(true);
    // On Linux a rename over a file needs the right to write in the folder, not in the file, so
    // file permissions alone would not keep a read-only target from being replaced.
    EXPECT_NE(AtomicSave::write(locked, "new"), "");
    locked.setLocked(false);
    EXPECT_EQ(get("locked.txt"), "old");
}

TEST_F(AtomicSaveTest, AVolumeMemberIsReplacedInItsVolume)
{
    put("source.txt", "from outside");
    FolderItem file = item("box.ov");
    {
        // The inner block ends the use of the volume before the file is opened again, so the last
        // checks read what Save() wrote and not what was in memory.
        auto volume = file.CreateVirtualVolume();
        ASSERT_TRUE(volume);
        FolderItem member = volume->Root().Child("member");
        EXPECT_EQ(AtomicSave::write(member, "first"), "");
        // The copies go each way: from the folder into the volume, within the volume and out of it
        // again.
        EXPECT_EQ(AtomicSave::copy(item("source.txt"), member), "");
        FolderItem copy = volume->Root().Child("copy");
        EXPECT_EQ(AtomicSave::copy(member, copy), "");
        EXPECT_EQ(AtomicSave::copy(member, item("out.txt")), "");
        // Replacing "member" must not add a second entry or leave a temporary one in the volume.
        EXPECT_EQ(volume->Root().Count(), 2);
        EXPECT_EQ(volume->Save(), "");
    }
    EXPECT_EQ(get("out.txt"), "from outside");
    auto reopened = file.OpenAsVirtualVolume();
    ASSERT_TRUE(reopened);
    for (const char *name : {"member", "copy"}) {
        FolderItem m = reopened->Root().Child(name);
        auto in = m.OpenAsBinaryFile(false);
        ASSERT_TRUE(in) << name;
        EXPECT_EQ(in->Read(in->Length()), "from outside") << name;
    }
}

} // namespace

#include "tests/platform_files/FileSizeLimit.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A writer killed in the middle of its write leaves its hidden temporary file; the next commit of
// the same target removes it (and only the temporaries of that target).
TEST_F(AtomicSaveTest, TheNextCommitRemovesTheTemporariesOfKilledWriters)
{
    put("doc.txt", "old");
    put(".other.txt.0000abcd.tmp", "another file's temporary");
    for (int kill = 0; kill < 3; ++kill) {
        int ready[2];
        // The child reports through this pipe. The parent's read waits until the content has been
        // flushed to the temporary file, so the kill lands after the write and before any commit.
        ASSERT_EQ(::pipe(ready), 0);
        const QString target = tmp.path() + "/doc.txt";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int err = 0;
            auto out = ReplacingFile::create(target, QIODevice::WriteOnly, &err);
            if (out) {
                out->write(QByteArray(512 * 1024, 'n'));
                out->flush();
            }
            // Sent also when the file could not be created: the parent then fails with "f" and
            // does not wait for a byte that never comes.
            const char byte = out ? 'w' : 'f';
            (void)!::write(ready[1], &byte, 1);
            // The child stays here until it is killed. If it left the block, it would run the rest
            // of the test as a second process.
            for (;;)
                ::pause();
        }
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        EXPECT_EQ(byte, 'w');
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    EXPECT_EQ(get("doc.txt"), "old") << "a killed writer never touches the file";
    // doc.txt, the other file's temporary and one leftover from each of the three kills. Creating
    // a temporary file therefore does not tidy up; the commit does.
    EXPECT_EQ(files().size(), 5) << files().join(", ").toStdString();
    EXPECT_EQ(AtomicSave::write(item("doc.txt"), "new"), "");
    EXPECT_EQ(get("doc.txt"), "new");
    EXPECT_EQ(files(), (QStringList{".other.txt.0000abcd.tmp", "doc.txt"}));
}

// A real write error (here the file size limit, as a full disk) is named by the system's text,
// however often it happens.
TEST_F(AtomicSaveTest, ARealWriteFailureSaysWhyEveryTime)
{
    put("doc.txt", "old");
    const QString why = QString::fromLocal8Bit(std::strerror(EFBIG));
    // The content below is 1 MiB, so the write passes the 64 KiB limit and fails with EFBIG. The
    // old file is written before the limit applies.
    FileSizeLimit limit(64 * 1024);
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        const QString error = AtomicSave::write(item("doc.txt"), QByteArray(1024 * 1024, 'x'));
        EXPECT_TRUE(error.contains(why)) << error.toStdString();
        EXPECT_EQ(get("doc.txt"), "old");
        EXPECT_EQ(files(), QStringList{"doc.txt"});
    }
}

} // namespace

// A set of files replaced together: all of them or none, and no temporary file either way.
TEST_F(AtomicSaveTest, ASetIsReplacedWholeOrNotAtAll)
{
    put("a.html", "old a");
    put("b.html", "old b");
    put(".c.html.0123abcd.tmp", "left by a killed writer");
    // The contents are 1000, 1000 and 5 bytes. With room for 1500 the first file fits and the
    // second fails halfway, when nothing may have been replaced yet.
    const QList<AtomicSave::Replacement> set = {
        {item("a.html"), QByteArray(1000, 'a')}, {item("b.html"), QByteArray(1000, 'b')}, {item("c.html"), "new c"}};
    struct Case {
        const char *what;
        qint64 room; // -1: no limit
        bool replaced;
    };
    // The failing case comes first, because it needs the old contents that the second one
    // replaces.
    for (const Case &c : {Case{"the disk full at the second file", 1500, false}, Case{"room for all", -1, true}}) {
        SCOPED_TRACE(c.what);
        ReplacingFile::failNextAfter(c.room);
        QStringList steps;
        // The callback runs before each file is written: on failure the steps include b.html,
        // which failed, but not c.html, which was never reached.
        const QString error = AtomicSave::writeAll(set, [&](const FolderItem &f) { steps << f.Name(); });
        ReplacingFile::failNextAfter(-1);
        if (c.replaced) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(steps, (QStringList{"a.html", "b.html", "c.html"}));
            EXPECT_EQ(get("a.html"), QByteArray(1000, 'a'));
            EXPECT_EQ(get("c.html"), "new c");
            EXPECT_EQ(files(), (QStringList{"a.html", "b.html", "c.html"})) << "the stale temporary removed";
        } else {
            // The message for a set starts with the name of the file that failed, since the caller
            // could not tell which one it was.
            EXPECT_EQ(error, "\u201Cb.html\u201D: " + QString::fromLocal8Bit(std::strerror(ENOSPC)));
            EXPECT_EQ(steps, (QStringList{"a.html", "b.html"}));
            EXPECT_EQ(get("a.html"), "old a");
            EXPECT_EQ(get("b.html"), "old b");
            // The stale temporary of c.html stays here, as it is removed when a new c.html is put
            // in place and not by a failed set.
            EXPECT_EQ(files(), (QStringList{".c.html.0123abcd.tmp", "a.html", "b.html"}));
        }
    }
    // The folder is the second item, yet the first is not written either, so one unusable target
    // stops the whole set.
    EXPECT_EQ(AtomicSave::writeAll({{item("x"), "x"}, {GetFolderItem(tmp.path()), "folder"}}),
              "\u201C" + QDir(tmp.path()).dirName() + "\u201D: The item cannot be written as a file");
    EXPECT_FALSE(QFile::exists(tmp.path() + "/x")) << "nothing written when one of the set cannot be";
}

// Two processes replacing the same file again and again: neither's tidying removes the other's
// temporary file in use, so every save of both succeeds and the file is always one whole content.
TEST_F(AtomicSaveTest, TwoProcessesSavingOneFileNeverBreakEachOther)
{
    constexpr int kSaves = 80;
    const QByteArray mine(64 * 1024, 'p'), theirs(64 * 1024, 'c');
    put("doc.txt", mine);
    // A starting gate: the child waits for a byte from the parent, so both loops begin at about
    // the same time and really overlap.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char go = 0;
        (void)!::read(ready[0], &go, 1);
        // The count goes back as the exit status, which holds 8 bits; 80 saves cannot overflow it.
        // Leaving by _exit skips the destructors, so the shared temporary folder stays for the
        // parent.
        int failures = 0;
        for (int i = 0; i < kSaves; ++i)
            failures += AtomicSave::write(item("doc.txt"), theirs).isEmpty() ? 0 : 1;
        ::_exit(failures);
    }
    ::close(ready[0]);
    (void)!::write(ready[1], "g", 1);
    ::close(ready[1]);
    QStringList errors;
    int torn = 0;
    for (int i = 0; i < kSaves; ++i) {
        const QString error = AtomicSave::write(item("doc.txt"), mine);
        if (!error.isEmpty())
            errors << error;
        const QByteArray now = get("doc.txt");
        // Either content is right, as the other process may have saved since. A mixture, a
        // shortened file or a missing one counts as torn.
        torn += now == mine || now == theirs ? 0 : 1;
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other process's saves that failed";
    EXPECT_EQ(errors.size(), 0) << errors.value(0).toStdString();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(files(), QStringList{"doc.txt"}) << "each removed its own temporaries";
}

// A write that takes fewer bytes than it was given and says no error (as a disk or a stream may)
// is never committed, even by a caller that ignores the write's count: the file keeps its old
// content and no temporary stays.
TEST_F(AtomicSaveTest, AShortWriteIsNeverCommitted)
{
    put("doc.txt", "old");
    struct Case {
        const char *what;
        qint64 taken;
    };
    for (const Case c : {Case{"nothing taken", 0}, Case{"part taken", 100}}) {
        SCOPED_TRACE(c.what);
        int err = 0;
        auto out = ReplacingFile::create(tmp.path() + "/doc.txt", QIODevice::WriteOnly, &err);
        ASSERT_TRUE(out);
        ReplacingFile::shortenNextWrite(c.taken);
        const qint64 n = out->write(QByteArray(1000, 'n'));
        ReplacingFile::shortenNextWrite(-1);
        EXPECT_EQ(n, c.taken);
        // This write succeeds, so commit() must remember the earlier short one. Judging by the
        // last write alone, it would put 10 or 110 bytes in place of the old content.
        out->write(QByteArray(10, 'm')); // the rest of the content, as a writer carrying on would
        EXPECT_FALSE(out->commit());
        EXPECT_FALSE(out->errorString().isEmpty());
        EXPECT_EQ(get("doc.txt"), "old");
        // The object still exists here, so it is the refused commit that removes the temporary
        // file and not the destructor.
        EXPECT_EQ(files(), QStringList{"doc.txt"});
    }
}

// A set of 501 pages replaced again and again by a process killed at random moments, its renames
// among them: once the next launch has completed what the killed one left (before anything is
// written into the folder again), the folder holds the whole old set or the whole new set, never
// a mix.
TEST_F(AtomicSaveTest, ASetReplacedByAKilledWriterIsWholeOldOrWholeNew)
{
    constexpr int kPages = 501;
    constexpr int kRounds = 200;
    // In memory: the syncs of a shared disk would make the rounds wait for other programs.
    QTemporaryDir shm(QStringLiteral("/dev/shm/orvella-set-XXXXXX"));
    ASSERT_TRUE(shm.isValid());
    const QString folder = shm.path() + QStringLiteral("/pages");
    const QString records = shm.path() + QStringLiteral("/records");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The setting holds for the whole process, and the children forked later inherit it. It is
    // cleared at the end, as the folder goes away with the test.
    AtomicSave::setRecordFolder(records);
    auto page = [&folder](int i) { return folder + QStringLiteral("/page%1.html").arg(i); };
    auto setOf = [&page](char letter) {
        QList<AtomicSave::Replacement> set;
        for (int i = 0; i < kPages; ++i)
            set.append({GetFolderItem(page(i)), QByteArray(512, letter)});
        return set;
    };
    auto contentOf = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    auto namesIn = [&folder] { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); };
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(AtomicSave::writeAll(setOf('a')), "");
    ASSERT_EQ(AtomicSave::writeAll(setOf('a')), "");
    // The average time of one set in milliseconds, at least 1 because it is part of a divisor
    // below. The delay before the kill is drawn from 0 up to three such times, so a kill can land
    // before, within or after a whole set.
    const qint64 oneSet = std::max<qint64>(clock.elapsed() / 2, 1);
    std::mt19937 random(11);
    int mixes = 0, sawNew = 0, interrupted = 0;
    for (int round = 0; round < kRounds; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            // Both sets are built before the child reports, so the parent's delay runs over the
            // saving and not over the preparation. They alternate so that two sets in a row differ
            // and a mix of them can be seen.
            const QList<AtomicSave::Replacement> sets[2] = {setOf('b'), setOf('c')};
            (void)!::write(ready[1], "s", 1);
            for (int i = 0;; ++i)
                AtomicSave::writeAll(sets[i % 2]);
        }
        ::close(ready[1]);
        char started = 0;
        ASSERT_EQ(::read(ready[0], &started, 1), 1);
        ::close(ready[0]);
        ::usleep(useconds_t(random() % (3 * oneSet * 1000)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        // A journal still in the folder shows that the kill interrupted a replacement. It has to
        // be looked for before the next step completes that replacement.
        interrupted += QDir(folder).entryList({QStringLiteral(".orvella-set.*.journal")}, QDir::Files | QDir::Hidden).isEmpty() ? 0 : 1;
        AtomicSave::completeRecorded(); // as the launch after the kill does
        // Pages with equal content fall together, so a whole set leaves one entry. A missing page
        // adds its marker text and counts as a mix as well.
        QSet<QByteArray> contents;
        for (int i = 0; i < kPages; ++i)
            contents.insert(contentOf(page(i)));
        mixes += contents.size() == 1 ? 0 : 1;
        // The "a" pages do not return once a set has replaced them, so whole rounds after that are
        // counted too.
        sawNew += contents.size() == 1 && !contents.contains(QByteArray(512, 'a')) ? 1 : 0;
    }
    EXPECT_EQ(mixes, 0) << "of " << kRounds << " kills";
    // Without this check and the next, the test could pass with kills that all came before the
    // first rename and so proved nothing.
    EXPECT_GT(sawNew, 0) << "the kills landed after whole sets too";
    EXPECT_GT(interrupted, 0) << "the kills landed among the renames too";
    std::printf("[ figures ] %d kills: %d among the renames, %d after a whole new set, %d mixes\n", kRounds,
                interrupted, sawNew, mixes);
    // The next set written removes what the killed writers left behind.
    ASSERT_EQ(AtomicSave::writeAll(setOf('d')), "");
    // Temporaries and journals both start with a dot, and the pages do not, so whatever this
    // filter keeps is a leftover.
    const QStringList left = namesIn().filter(QRegularExpression(QStringLiteral("^\\.")));
    EXPECT_EQ(left.size(), 0) << left.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(namesIn().size(), kPages);
    // The records lie outside the folder of the pages, so a clean folder says nothing about them.
    // After this call none may remain.
    AtomicSave::completeRecorded();
    const QStringList recordsLeft = QDir(records).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(recordsLeft.size(), 0) << recordsLeft.join(QStringLiteral(", ")).toStdString();
    AtomicSave::setRecordFolder(QString());
}
