// The renames that put a set of files in place: a rename that fails among them, how long they
// take, and which journals a later writer or launch may finish.

#include "platform/files/AtomicSave.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Runs once, right after a set's journal has taken its name (before the first rename of a page).
std::function<void()> whenJournalStands;
// The moments the last journal took its name and lost it.
QElapsedTimer phaseClock;
qint64 journalStood = -1;
qint64 journalWent = -1;

bool isJournal(const char *path)
{
    const size_t n = std::strlen(path);
    return n > 8 && std::strcmp(path + n - 8, ".journal") == 0 && std::strstr(path, "/.orvella-set.") != nullptr;
}

} // namespace

// The writer's renames and removals pass through here, so that the test acts at the very moment
// the journal stands, and times the renames from then until it goes.
extern "C" int rename(const char *from, const char *to)
{
    using Rename = int (*)(const char *, const char *);
    static const auto system = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    const int result = system(from, to);
    if (result == 0 && isJournal(to)) {
        journalStood = phaseClock.isValid() ? phaseClock.nsecsElapsed() : -1;
        if (whenJournalStands) {
            const std::function<void()> act = std::move(whenJournalStands);
            whenJournalStands = nullptr;
            act();
        }
    }
    return result;
}

extern "C" int unlink(const char *path)
{
    using Unlink = int (*)(const char *);
    static const auto system = reinterpret_cast<Unlink>(::dlsym(RTLD_NEXT, "unlink"));
    if (isJournal(path))
        journalWent = phaseClock.isValid() ? phaseClock.nsecsElapsed() : -1;
    return system(path);
}

namespace {

class SetRenamesTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;

    QString page(int i) const { return tmp.path() + QStringLiteral("/page%1.html").arg(i); }
    QList<AtomicSave::Replacement> setOf(int pages, char letter) const
    {
        QList<AtomicSave::Replacement> set;
        for (int i = 0; i < pages; ++i)
            set.append({GetFolderItem(page(i)), QByteArray(300, letter)});
        return set;
    }
    static QByteArray contentOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QStringList hidden() const
    {
        return QDir(tmp.path()).entryList(QStringList{QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    }
    void TearDown() override { whenJournalStands = nullptr; }
};

} // namespace

// A page's name turned into a folder between the journal and the renames: the rename of that page
// fails, the pages renamed before it take their old content again, the set stays whole and old,
// and the message names the page that failed and why.
TEST_F(SetRenamesTest, ARenameThatFailsMidwayPutsTheSetBackWhole)
{
    constexpr int kPages = 12;
    for (const int failing : {0, 5, kPages - 1}) {
        SCOPED_TRACE(failing);
        QDir(tmp.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(tmp.path()));
        // The last two pages are new to this set.
        ASSERT_EQ(AtomicSave::writeAll(setOf(kPages - 2, 'a')), "");
        whenJournalStands = [&] {
            ASSERT_TRUE(QFile::remove(page(failing)) || failing >= kPages - 2);
            ASSERT_TRUE(QDir().mkdir(page(failing)));
        };
        const QString error = AtomicSave::writeAll(setOf(kPages, 'b'));
        EXPECT_EQ(error, QStringLiteral("\u201Cpage%1.html\u201D: ").arg(failing) + QString::fromLocal8Bit(std::strerror(EISDIR)));
        for (int i = 0; i < kPages; ++i) {
            if (i == failing)
                continue;
            EXPECT_EQ(contentOf(page(i)).left(9).toStdString(), i < kPages - 2 ? "aaaaaaaaa" : "<missing>") << "page " << i;
        }
        EXPECT_EQ(hidden().join(QStringLiteral(", ")).toStdString(), "") << "no temporary, kept content or journal stays";
        // Once the folder is out of the way, the set is written whole.
        ASSERT_TRUE(QDir().rmdir(page(failing)));
        if (failing < kPages - 2) {
            ASSERT_TRUE(QFile(page(failing)).open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(AtomicSave::writeAll(setOf(kPages, 'c')), "");
        for (int i = 0; i < kPages; ++i)
            EXPECT_EQ(contentOf(page(i)).toStdString(), std::string(300, 'c')) << "page " << i;
    }
}

// The renames of a set of 501 pages, from the moment its journal stands until it goes, are one
// short pass: a kill seldom lands among them. On the test's own disk.
TEST_F(SetRenamesTest, TheRenamesOfFiveHundredPagesTakeAtMostTwentyMilliseconds)
{
    constexpr int kPages = 501;
    ASSERT_EQ(AtomicSave::writeAll(setOf(kPages, 'a')), "");
    phaseClock.start();
    qint64 best = -1;
    QList<double> seen;
    // The shortest of a few: another program's disk traffic can hold up any one of them.
    for (int round = 0; round < 20 && (best < 0 || best > 20'000'000); ++round) {
        journalStood = journalWent = -1;
        ASSERT_EQ(AtomicSave::writeAll(setOf(kPages, char('b' + round % 2))), "");
        ASSERT_GE(journalStood, 0);
        ASSERT_GT(journalWent, journalStood);
        const qint64 phase = journalWent - journalStood;
        seen.append(double(phase) / 1e6);
        best = best < 0 ? phase : std::min(best, phase);
    }
    phaseClock.invalidate();
    QStringList figures;
    for (double ms : seen)
        figures.append(QString::number(ms, 'f', 2));
    std::printf("[ figures ] the renames of %d pages: %s ms\n", kPages, qPrintable(figures.join(QStringLiteral(", "))));
    EXPECT_LE(best, 20'000'000) << "ns";
}

// Whether a journal may be finished is decided by the lock its writer holds on it, not by the
// process id in its name: after a reboot that id can be another program's, and a journal nobody
// holds is finished; one a writer holds is left, whatever its name says.
TEST_F(SetRenamesTest, AJournalIsFinishedExactlyWhenNoWriterHoldsIt)
{
    auto put = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    struct Case {
        const char *what;
        qint64 pidInName;
        bool held;
        bool finished;
    };
    const Case cases[] = {
        {"another running program's id, nobody holding it", 1, false, true},
        {"this process's id, nobody holding it", qint64(::getpid()), false, true},
        {"an id of nobody, a writer holding it", 999999999, true, false},
        {"this process's id, a writer holding it", qint64(::getpid()), true, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        const QString target = page(n);
        const QString temporary = tmp.path() + QStringLiteral("/.page%1.html.%2.0000000%3.tmp").arg(n).arg(c.pidInName).arg(n);
        put(target, "old");
        put(temporary, "new");
        const QString journal = tmp.path() + QStringLiteral("/.orvella-set.%1.0000abc%2.journal").arg(c.pidInName).arg(n);
        put(journal, QFile::encodeName(temporary).toPercentEncoding() + ' ' + QFile::encodeName(target).toPercentEncoding()
                         + " -\nend\n");
        int holder = -1;
        if (c.held) {
            holder = ::open(QFile::encodeName(journal).constData(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(holder, 0);
            ASSERT_EQ(::flock(holder, LOCK_EX), 0);
        }
        AtomicSave::completeInterrupted(tmp.path());
        EXPECT_EQ(contentOf(target), c.finished ? "new" : "old");
        EXPECT_EQ(QFile::exists(journal), !c.finished);
        EXPECT_EQ(QFile::exists(temporary), !c.finished);
        if (holder >= 0) {
            ::close(holder);
            AtomicSave::completeInterrupted(tmp.path());
            EXPECT_EQ(contentOf(target), "new") << "finished once its writer let it go";
            EXPECT_FALSE(QFile::exists(journal));
        }
    }
}
