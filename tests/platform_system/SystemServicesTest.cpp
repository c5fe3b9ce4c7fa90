/*
 * Checks the services a program asks of the desktop: opening addresses and files, the user's
 * names, speech and sound. Opening, speaking and playing each go through a replaceable function,
 * so the tests record the request instead of carrying it out. The DesktopServices fixture sets and
 * resets the opener around each of its tests, while the speech and sound tests set and clear
 * theirs in the test body. The user name tests work on the real environment and account, and put
 * back the variables they change.
 */
#include "platform/files/FolderItem.h"
#include "platform/system/Desktop.h"
#include "platform/system/Sound.h"
#include "platform/system/Speech.h"
#include "platform/system/UserName.h"

#include <QDir>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

#include <unistd.h>

namespace {

// Records what would have been opened.
class DesktopServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The function holds a pointer to this fixture object, so TearDown has to remove it before
        // the object is destroyed.
        Desktop::setOpener([this](const QUrl &url) {
            // Fully encoded, so that the comparisons see %20 as it was passed on and not a decoded
            // space.
            opened << url.toString(QUrl::FullyEncoded);
            return answer;
        });
    }
    void TearDown() override
    {
        Desktop::resetOpener();
        FolderItem::resetLaunchHook();
    }
    QStringList opened;
    // Read at each call, so a test can change the desktop's answer halfway through.
    bool answer = true;
};

} // namespace

TEST_F(DesktopServices, ShowURLOpensWebMailAndDictionaryAddresses)
{
    EXPECT_TRUE(ShowURL("http://www.example.com/updates/ov.xml"));
    EXPECT_TRUE(ShowURL("mailto:support@example.com?subject=Bug%20report"));
    EXPECT_TRUE(ShowURL("https://example.com/cgi-bin/dict.pl?term=word"));
    EXPECT_EQ(opened, (QStringList{"http://www.example.com/updates/ov.xml",
                                   "mailto:support@example.com?subject=Bug%20report",
                                   "https://example.com/cgi-bin/dict.pl?term=word"}));
    answer = false;
    EXPECT_FALSE(ShowURL("http://example.com/")); // the desktop could not open it
}

// Covers a file address, a bare path, schemes that are not accepted, an empty text and a command
// line. The empty list at the end shows that each was turned down before the opener was called.
TEST_F(DesktopServices, ShowURLRefusesAddressesThatWouldRunThings)
{
    for (const char *url : {"file:///usr/bin/xterm", "/usr/bin/xterm", "javascript:alert(1)",
                            "", "ssh://host", "xterm -e rm"})
        EXPECT_FALSE(ShowURL(url)) << url;
    EXPECT_TRUE(opened.isEmpty()) << opened.join(", ").toStdString();
}

TEST_F(DesktopServices, DictionaryLookUpPercentEncodesTheWord)
{
    // The accented e becomes its two UTF-8 bytes, C3 A9.
    EXPECT_EQ(DictionaryLookupAddress("café au lait"), "dict:///caf%C3%A9%20au%20lait");
    // Left as they are, the slash, question mark and hash would split the word into a path, a
    // query and a fragment.
    EXPECT_EQ(DictionaryLookupAddress("a/b?c#d"), "dict:///a%2Fb%3Fc%23d");
    EXPECT_TRUE(LookUpInDictionary("word"));
    EXPECT_EQ(opened, QStringList{"dict:///word"});
}

TEST_F(DesktopServices, FilesOpenWithTheirApplicationThroughTheSameOpener)
{
    // The space and the ampersand check that a path survives the way into a URL and back through
    // toLocalFile().
    const QString path = QDir::tempPath() + "/Draft & notes.txt";
    EXPECT_TRUE(LaunchFile(path));
    EXPECT_FALSE(LaunchFile(""));
    // Connects FolderItem's Launch() to the opener of Desktop; TearDown removes the hook again.
    Desktop::installLaunchHook();
    GetFolderItem(QDir::tempPath()).Launch();
    // Two and not three, as the empty path must not reach the opener. Asserted, since the lines
    // below index the list.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(QUrl(opened[0]).toLocalFile(), path);
    EXPECT_EQ(QUrl(opened[1]).toLocalFile(), QDir::tempPath());
}

// USER is asked first, LOGNAME only when USER is missing, and with neither the name is empty. Each
// step removes the variable that would otherwise answer.
TEST(SystemUser, NameComesFromTheEnvironment)
{
    const QByteArray savedUser = qgetenv("USER");
    const QByteArray savedLogname = qgetenv("LOGNAME");
    qputenv("USER", "writer");
    EXPECT_EQ(UserName(), "writer");
    qunsetenv("USER");
    qputenv("LOGNAME", "logname");
    EXPECT_EQ(UserName(), "logname");
    qunsetenv("LOGNAME");
    EXPECT_EQ(UserName(), "");
    qputenv("USER", savedUser);
    qputenv("LOGNAME", savedLogname);
}

// The full name is the account's, as the system's own account look-up gives it.
TEST(SystemUser, TheFullNameIsTheAccountsComment)
{
    // Asks a separate program for the account's entry, so the expected value does not come from
    // the code under test.
    QProcess getent;
    getent.start(QStringLiteral("getent"), {QStringLiteral("passwd"), QString::number(::getuid())});
    ASSERT_TRUE(getent.waitForFinished(30000));
    const QString entry = QString::fromLocal8Bit(getent.readAllStandardOutput()).trimmed();
    ASSERT_FALSE(entry.isEmpty());
    // Fields are split at colons and counted from 0, so 4 is the comment, and its part before the
    // first comma is the name: "writer:x:1000:1000:A Writer,Room 5:/home/writer:/bin/sh" gives "A
    // Writer".
    const QString full = entry.section(u':', 4, 4).section(u',', 0, 0).trimmed();
    ASSERT_FALSE(full.isEmpty()) << "the account has no full name to compare with";
    EXPECT_EQ(UserFullName(), full);
    // Not the environment's name: an account's name stays when USER says otherwise.
    const QByteArray savedUser = qgetenv("USER");
    qputenv("USER", "somebody-else");
    EXPECT_EQ(UserFullName(), full);
    qputenv("USER", savedUser);
}

TEST(SystemSpeech, SpeaksThroughTheSeamAndReportsNoEngine)
{
    // Whether a speech engine exists depends on the machine, so its absence is checked only where
    // there is none.
    if (!Speech::Available()) {
        EXPECT_FALSE(Speech::Speak("Nobody hears this"));
        Speech::Stop(); // harmless without an engine
    }
    QStringList spoken;
    Speech::setSpeaker([&](const QString &text, bool interrupt) {
        spoken << text + (interrupt ? "!" : "");
        return true;
    });
    EXPECT_TRUE(Speech::Available());
    // Without a second argument Speak interrupts what is being said, which the recorder marks with
    // "!"; the next call passes false and gets no mark.
    EXPECT_TRUE(Speech::Speak("Chapter one"));
    EXPECT_TRUE(Speech::Speak("and on", false));
    // Cleared before the test ends, because the function refers to the local list.
    Speech::setSpeaker(nullptr);
    EXPECT_EQ(spoken, (QStringList{"Chapter one!", "and on"}));
}

TEST(SystemSound, ResourcesByNameAndThePlaySeam)
{
    EXPECT_EQ(Sound::resourcePath("Click"), ":/sounds/Click.wav");
    // This test program has no sound resources; names that could leave the folder are none.
    EXPECT_EQ(Sound::named("NoSuchSound"), nullptr);
    EXPECT_EQ(Sound::named("../Click"), nullptr);
    QStringList played;
    Sound::setPlayer([&](const QString &name) { played << name; });
    // No resource of this name exists here, yet Play() still hands the name to the player, once
    // for each call.
    Sound click("Click");
    click.Play();
    click.Play();
    Sound::setPlayer(nullptr);
    EXPECT_EQ(played, (QStringList{"Click", "Click"}));
}

// The account's full name alone: the comment's first field, or nothing where it is empty or is
// the login name itself (as root's "root" is).
TEST(SystemUser, TheAccountsFullNameIsNeverTheLoginName)
{
    // getpwuid returns a pointer to storage that a later account look-up may overwrite, so the
    // fields are copied into strings before AccountFullName() is called.
    const passwd *account = ::getpwuid(::getuid());
    ASSERT_TRUE(account);
    const QString login = QString::fromLocal8Bit(account->pw_name);
    const QString comment = QString::fromLocal8Bit(account->pw_gecos ? account->pw_gecos : "").section(u',', 0, 0).trimmed();
    // For root with the comment "root" the two are equal, so nothing is expected; a comment such
    // as "A Writer" for the login "writer" is kept.
    const QString expected = comment.compare(login, Qt::CaseInsensitive) == 0 ? QString() : comment;
    EXPECT_EQ(AccountFullName(), expected);
    EXPECT_NE(AccountFullName(), login);
}
