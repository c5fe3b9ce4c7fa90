// A set of pages whose writer was killed among its renames is whole again after the next launch,
// before anything is written into its folder.

#include "AppShellTestSupport.h"
#include "src/shared/prefsModule.h"

#include "platform/files/AtomicSave.h"

#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstring>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kPages = 301;

// In a writer forked by the test: the rename of a page, counted from 1, at which the writer is
// killed before it renames. Zero everywhere else, where rename is the system's own.
int killAtPageRename = 0;
const char *pagesFolder = nullptr;

bool isPage(const char *path)
{
    const size_t folder = std::strlen(pagesFolder);
    const size_t length = std::strlen(path);
    return std::strncmp(path, pagesFolder, folder) == 0 && length > 5 && std::strcmp(path + length - 5, ".html") == 0;
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// The writer's renames pass through here, so that a kill lands on the very rename it is meant for
// rather than wherever a timer happens to fall.
extern "C" int rename(const char *from, const char *to)
{
    using Rename = int (*)(const char *, const char *);
    static const auto system = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    if (killAtPageRename > 0 && isPage(to) && --killAtPageRename == 0)
        ::raise(SIGKILL);
    return system(from, to);
}

TEST_F(AppShellTest, TheLaunchCompletesASetWhoseWriterWasKilledAmongItsRenames)
{
    // In memory: the syncs of a shared disk would make the rounds wait for other programs.
    QTemporaryDir shm(QStringLiteral("/dev/shm/orvella-launch-set-XXXXXX"));
    ASSERT_TRUE(shm.isValid());
    const QString folder = shm.path();
    const QByteArray nativeFolder = QFile::encodeName(folder + QStringLiteral("/"));
    auto page = [&folder](int i) { return folder + QStringLiteral("/page%1.html").arg(i); };
    auto setOf = [&page](char letter) {
        QList<AtomicSave::Replacement> set;
        for (int i = 0; i < kPages; ++i)
            set.append({GetFolderItem(page(i)), QByteArray(256, letter)});
        return set;
    };
    // The letters of the sets the pages hold, in order; "?" for a page that is no set's.
    auto contents = [&page] {
        QSet<QChar> seen;
        for (int i = 0; i < kPages; ++i) {
            const QByteArray bytes = contentOf(page(i));
            seen.insert(!bytes.isEmpty() && bytes == QByteArray(256, bytes.front()) ? QChar::fromLatin1(bytes.front()) : QChar(u'?'));
        }
        QString letters;
        for (QChar c : seen)
            letters.append(c);
        std::sort(letters.begin(), letters.end());
        return letters;
    };
    auto journals = [&folder] {
        return QDir(folder).entryList({QStringLiteral(".orvella-set.*.journal")}, QDir::Files | QDir::Hidden);
    };
    // The record folder the launch sets, for the writer that runs before it.
    const QString records = prefsModule::folderPath() + QStringLiteral("/Orvella Sets");
    AtomicSave::setRecordFolder(records);
    ASSERT_EQ(AtomicSave::writeAll(setOf('a')), "");

    // Killed before its first rename (the journal stands, no page is new yet), halfway, and before
    // its last.
    char letter = 'a';
    for (const int killAt : {1, kPages / 2, kPages}) {
        SCOPED_TRACE(killAt);
        const char old = letter++;
        AtomicSave::setRecordFolder(records);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            pagesFolder = nativeFolder.constData();
            killAtPageRename = killAt;
            AtomicSave::writeAll(setOf(letter));
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ran to its end";
        ASSERT_EQ(journals().size(), 1);
        // The pages renamed before the kill are new, the rest old.
        EXPECT_EQ(contents(), killAt == 1 ? QString(QLatin1Char(old)) : QString(QLatin1Char(old)) + QLatin1Char(letter));

        AtomicSave::setRecordFolder(QString());
        launch();
        EXPECT_EQ(contents(), QString(QLatin1Char(letter))) << "the pages are the new set, whole";
        EXPECT_TRUE(journals().isEmpty());
        EXPECT_TRUE(QDir(records).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}
