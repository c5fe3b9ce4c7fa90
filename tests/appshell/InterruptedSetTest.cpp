// A set of pages whose writer was killed among its renames is whole again after the next launch,
// before anything is written into its folder.

#include "AppShellTestSupport.h"

#include "platform/files/AtomicSave.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kPages = 301;

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST_F(AppShellTest, TheLaunchCompletesASetWhoseWriterWasKilledAmongItsRenames)
{
    // In memory: the syncs of a shared disk would make the rounds wait for other programs.
    QTemporaryDir shm(QStringLiteral("/dev/shm/orvella-launch-set-XXXXXX"));
    ASSERT_TRUE(shm.isValid());
    const QString folder = shm.path();
    auto page = [&folder](int i) { return folder + QStringLiteral("/page%1.html").arg(i); };
    auto setOf = [&page](char letter) {
        QList<AtomicSave::Replacement> set;
        for (int i = 0; i < kPages; ++i)
            set.append({GetFolderItem(page(i)), QByteArray(256, letter)});
        return set;
    };
    auto contents = [&page] {
        QSet<QByteArray> seen;
        for (int i = 0; i < kPages; ++i)
            seen.insert(contentOf(page(i)));
        return seen;
    };
    auto journals = [&folder] {
        return QDir(folder).entryList({QStringLiteral(".orvella-set.*.journal")}, QDir::Files | QDir::Hidden);
    };
    // The record folder the launch sets, for the writer that runs before it.
    const QString records = SpecialFolder::Preferences().NativePath() + QStringLiteral("/Orvella Sets");
    AtomicSave::setRecordFolder(records);
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(AtomicSave::writeAll(setOf('a')), "");
    ASSERT_EQ(AtomicSave::writeAll(setOf('a')), "");
    const qint64 oneSet = std::max<qint64>(clock.elapsed() / 2, 1);

    // Killed at random moments until one kill lands among the renames, leaving a mix. The renames
    // are a small part of a set's time: on a busy machine a few hundred kills can all miss them.
    std::mt19937 random(5);
    bool interrupted = false;
    QElapsedTimer killing;
    killing.start();
    for (int round = 0; round < 3000 && !interrupted && killing.elapsed() < 150000; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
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
        interrupted = !journals().isEmpty() && contents().size() > 1;
    }
    ASSERT_TRUE(interrupted) << "no kill landed among the renames";

    AtomicSave::setRecordFolder(QString());
    launch();
    EXPECT_EQ(contents().size(), 1) << "the pages are one set again";
    EXPECT_TRUE(journals().isEmpty());
    EXPECT_TRUE(QDir(records).entryList(QDir::Files | QDir::Hidden).isEmpty());
}
