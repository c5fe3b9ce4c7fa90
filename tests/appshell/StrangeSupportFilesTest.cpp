// Strange files where the launch, and the first use of spelling after it, read their support
// files: a FIFO, whose open() waits for a writer, and a sparse file of 2 GB. None is opened or
// read, each is named in a message (but a FIFO among the glossary files, passed over as a folder
// there is), and the application goes on; what stands there is left as it is, also by the quit
// that writes the preferences.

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
    for (const Target &t : targets) {
        for (const bool fifo : {true, false}) {
            SCOPED_TRACE(std::string(t.what) + (fifo ? " as a FIFO" : " as a 2 GB sparse file"));
            const QString name = QFileInfo(t.path).fileName();
            const QString kept = t.path + ".kept";
            QFile::remove(kept);
            QFile::rename(t.path, kept);
            if (fifo) {
                ASSERT_EQ(::mkfifo(QFile::encodeName(t.path).constData(), 0644), 0);
            } else {
                QFile sparse(t.path);
                ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
                ASSERT_TRUE(sparse.resize(kSparseSize)); // no disk is used
            }
            const QString sentence = fifo ? "\u201c" + name + "\u201d is not a regular file."
                                          : "\u201c" + name + "\u201d is too large to read (2.0 GB; at most " + t.limit + ").";

            QStringList messages;
            {
                std::optional<FifoRelease> release;
                if (fifo)
                    release.emplace(t.path, 5000);
                TestResponder responder;
                if (!(fifo && t.path.endsWith("Strange.txt")))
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
                std::printf("[ figures ] %s%s: %lld ms, peak memory +%lld MB\n", t.what,
                            fifo ? " as a FIFO" : " as a 2 GB sparse file", elapsed, growth / (1024 * 1024));
                EXPECT_LT(elapsed, 2000 * kSlowdown);
                if (growth >= 0) {
                    EXPECT_LT(growth, 200 * 1024 * 1024);
                }
                EXPECT_TRUE(application->busyStatus.contains("Loading spelling dictionaries..."));
                EXPECT_FALSE(application->splash) << "the launch ran to its end";
                // The quit writes the preferences, but not over a file that stands in their place.
                if (t.path == prefsPath())
                    responder.press("OK");
                application->_FileQuit_Action();
                messages = responder.messages();
            }
            // A FIFO among the glossary files is passed over without a word, as a folder there is.
            if (fifo && t.path.endsWith("Strange.txt")) {
                EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
                QFile::remove(t.path);
                continue;
            }
            ASSERT_FALSE(messages.isEmpty());
            EXPECT_EQ(messages.first().left(t.message.size() + sentence.size()), t.message + sentence)
                << messages.join(" | ").toStdString();
            if (t.path == prefsPath()) {
                ASSERT_EQ(messages.size(), 2);
                EXPECT_TRUE(messages[1].startsWith("Your preferences could not be saved (" + sentence.chopped(1) + ")."))
                    << messages[1].toStdString();
            }
            if (fifo) {
                EXPECT_TRUE(isFifo(t.path));
            } else {
                EXPECT_EQ(QFileInfo(t.path).size(), kSparseSize);
            }

            QFile::remove(t.path);
            QFile::rename(kept, t.path);
        }
    }
}
