// Strange files where the launch, and the first use of spelling after it, read their support
// files: a FIFO, whose open() waits for a writer, a link to /dev/zero, which reads without end, and
// a sparse file of 2 GB. None is waited on or read, each is named in a message, and the
// application goes on; what stands there is left as it is, but for a preferences file, which is
// kept aside as "preferences.bad" for the quit to save the preferences in its place.

#include "AppShellTestSupport.h"

#include "tests/support/FifoRelease.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/Slowdown.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <atomic>
#include <cstdio>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kSparseSize = 2LL * 1024 * 1024 * 1024;

bool isFifo(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

} // namespace

TEST_F(AppShellTest, AFifoOrAHugeSupportFileIsNamedAndTheLaunchGoesOn)
{
    launch();
    application->_FileQuit_Action();
    // A launch as it comes with the files in order, for the figures.
    {
        PeakMemory memory;
        QElapsedTimer clock;
        clock.start();
        launch();
        std::printf("[ figures ] ordinary launch: %lld ms, peak memory +%lld MB\n", qint64(clock.elapsed()),
                    memory.growth() / (1024 * 1024));
        EXPECT_TRUE(spellingModule::ensureLoaded());
        application->_FileQuit_Action();
    }

    struct Target {
        const char *what;
        QString path;
        QString message; // before the file's own sentence
        QString limit;   // the limit the message gives
    };
    const QString dictionaries = supportPath() + "/Dictionaries/";
    const QString cantSpell = "Error: Couldn't load the dictionary files. I can't check spelling without them! ";
    const Target targets[] = {
        {"main word list", dictionaries + "EnglishUS.txt", cantSpell, "64 MB"},
        {"phonetic index", dictionaries + "EnglishUSdx.txt", cantSpell, "64 MB"},
        {"user dictionary", dictionaries + "userdictionary.txt", "The user dictionary was not read: ", "64 MB"},
        {"preferences", prefsPath(), "Your preferences could not be read: ", "256 MB"},
        {"glossary file", supportPath() + "/Glossaries/Strange.txt", "Some glossary files were not read: ", "16 MB"},
    };
    enum Kind { Fifo, DeviceLink, Sparse };
    for (const Target &t : targets) {
        for (const Kind kind : {Fifo, DeviceLink, Sparse}) {
            const char *kindName = kind == Fifo ? " as a FIFO" : kind == DeviceLink ? " as a link to /dev/zero" : " as a 2 GB sparse file";
            SCOPED_TRACE(std::string(t.what) + kindName);
            const bool isPrefs = t.path == prefsPath();
            const QString name = QFileInfo(t.path).fileName();
            const QString kept = t.path + ".kept";
            const QString setAside = QFileInfo(prefsPath()).path() + "/preferences.bad";
            QFile::remove(kept);
            QFile::rename(t.path, kept);
            if (kind == Fifo) {
                ASSERT_EQ(::mkfifo(QFile::encodeName(t.path).constData(), 0644), 0);
            } else if (kind == DeviceLink) {
                ASSERT_TRUE(QFile::link("/dev/zero", t.path));
            } else {
                QFile sparse(t.path);
                ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
                ASSERT_TRUE(sparse.resize(kSparseSize)); // no disk is used
            }
            const QString sentence = kind == Sparse
                ? "\u201c" + name + "\u201d is too large to read (2.0 GB; at most " + t.limit + ")."
                : "\u201c" + name + "\u201d cannot be opened: it is not a file (a pipe, a device or a socket).";

            QStringList messages;
            {
                std::optional<FifoRelease> release;
                if (kind == Fifo)
                    release.emplace(t.path, 5000);
                TestResponder responder;
                responder.press("OK");
                AppPrefs::resetFailureReport(); // a launch is a new run
                PeakMemory memory;
                QElapsedTimer clock;
                clock.start();
                launch();
                // Spelling first needed (Check Spelling, a word's contextual menu).
                spellingModule::ensureLoaded();
                const qint64 elapsed = clock.elapsed();
                const qint64 growth = memory.growth();
                std::printf("[ figures ] %s%s: %lld ms, peak memory +%lld MB\n", t.what, kindName, elapsed,
                            growth / (1024 * 1024));
                EXPECT_LT(elapsed, 2000 * kSlowdown);
                if (growth >= 0) {
                    EXPECT_LT(growth, 200 * 1024 * 1024);
                }
                EXPECT_TRUE(application->busyStatus.contains("Loading spelling dictionaries..."));
                EXPECT_FALSE(application->splash) << "the launch ran to its end";
                application->_FileQuit_Action();
                messages = responder.messages();
            }
            ASSERT_FALSE(messages.isEmpty());
            EXPECT_EQ(messages.first().left(t.message.size() + sentence.size()), t.message + sentence)
                << messages.join(" | ").toStdString();
            // A strange preferences file is kept aside, named, and the quit saves the preferences
            // in its place; any other stays where it is.
            const QString strange = isPrefs ? setAside : t.path;
            if (isPrefs) {
                EXPECT_EQ(messages, QStringList{t.message + sentence
                                                + " It is kept as \u201cpreferences.bad\u201d. The default settings are used."});
                const QFileInfo saved(t.path);
                EXPECT_TRUE(saved.isFile() && !saved.isSymLink());
                QFile prefs(t.path);
                EXPECT_TRUE(prefs.open(QIODevice::ReadOnly) && prefs.readAll().contains("#openprefs"))
                    << "the preferences were saved";
            }
            if (kind == Fifo) {
                EXPECT_TRUE(isFifo(strange));
            } else if (kind == DeviceLink) {
                EXPECT_EQ(QFileInfo(strange).symLinkTarget(), "/dev/zero");
            } else {
                EXPECT_EQ(QFileInfo(strange).size(), kSparseSize);
            }

            QFile::remove(t.path);
            QFile::remove(setAside);
            QFile::rename(kept, t.path);
        }
    }
}
