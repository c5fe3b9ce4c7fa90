/*
 * Checks the preferences store, a list in memory that is filled from and saved to text files in
 * the preferences folder. A directive is a line made of #, a name, one blank and a value; lines
 * starting with ! are comments and other lines are dropped. Loading adds to what the list already
 * holds, and a save either replaces the whole file or leaves the old one as it was. The list
 * gPrefString is global and holds one entry of its own at index 0 even when cleared, so the first
 * directive sits at index 1.
 */
#include "src/shared/prefsModule.h"

#include "platform/files/ReplacingFile.h"
#include "platform/files/SpecialFolder.h"

#include "tests/platform_files/FileSizeLimit.h"
#include "tests/shared/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace prefsModule;

namespace {

QString prefsPath(const QString &name)
{
    return prefsModule::folderPath() + "/" + name;
}

// Makes the folder first, since opening a file for writing does not. A failed open ends this
// helper alone, not the test that called it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The marker tells a file that can't be opened from an empty one, which matters where an empty
// save is expected.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// ORVELLA_FIXTURES has to be a string literal, as QStringLiteral accepts nothing else.
QByteArray fixture(const char *name)
{
    return readFile(QStringLiteral(ORVELLA_FIXTURES) + "/shared/" + name);
}

// Clears the list on both sides of each test, so no directive leaks into the next one. Files
// written to the preferences folder are not removed here, so a new test needs file names of its
// own.
class PrefsStore : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
};

} // namespace

TEST_F(PrefsStore, RoundTripDropsJunkKeepsCommentsAndLowersKeys)
{
    writeFile(prefsPath("store.txt"), fixture("prefs-store.txt"));
    ASSERT_TRUE(pLoadThePreferencesFile("store.txt"));
    EXPECT_EQ(pGetDirective("defaultfont"), " Times New Roman"); // two blanks: the value keeps one
    EXPECT_EQ(pGetDirective("EMPTY"), "");
    // An absent directive reads as empty text too; the count is what shows that this one exists
    // with an empty value.
    EXPECT_EQ(pDirectiveCount("empty"), 1);
    EXPECT_EQ(pGetDirective("alternatelinehighlight"), "T");
    EXPECT_EQ(pGetDirective("AlternateLineHighlight"), "T");
    ASSERT_TRUE(pSaveThePreferencesFile("store-out.txt"));
    // Names come out in lower case, repeated directives stay separate, and comments keep their
    // place among the directives.
    EXPECT_EQ(readFile(prefsPath("store-out.txt")),
              QByteArray("#version 1.5\n"
                         "! a comment kept in place\n"
                         "#defaultfont  Times New Roman\n"
                         "#empty \n"
                         "#recentdoc /a\n"
                         "#recentdoc /b\n"
                         "!second comment\n"
                         "#alternatelinehighlight T\n"));
}

TEST_F(PrefsStore, ReadsCrAndCrLfLineEnds)
{
    // All three cases in one text: CRLF, a lone CR, and a last line with no line end.
    writeFile(prefsPath("crlf.txt"), "#a 1\r\n#b 2\r#c 3");
    ASSERT_TRUE(pLoadThePreferencesFile("crlf.txt"));
    EXPECT_EQ(pGetDirective("a"), "1");
    EXPECT_EQ(pGetDirective("b"), "2");
    EXPECT_EQ(pGetDirective("c"), "3");
}

TEST_F(PrefsStore, MissingFileLoadsNothing)
{
    pAddDirective("kept", "1");
    EXPECT_FALSE(pLoadThePreferencesFile("no such file.txt"));
    // Index 0 and the directive added above: the failed load neither added to the list nor cleared
    // it.
    EXPECT_EQ(gPrefString.size(), 2);
}

// A file holding no directive line reads as unreadable, as a missing one does, and adds nothing;
// one directive among junk is a preferences file. Only one with nothing of a preferences file
// in it is refused (for the launch to keep it aside).
TEST_F(PrefsStore, AFileWithoutADirectiveLineIsUnreadable)
{
    struct Row {
        QByteArray bytes;
        bool readable;
        bool refused; // something is there that is not preferences
    };
    QByteArray junk;
    // 151 is odd, so 512 steps give each byte value exactly twice, in a scattered order: 7, 158,
    // 53 and so on. Line ends and zero bytes are among them.
    for (int i = 0; i < 512; ++i)
        junk += char((i * 151 + 7) % 256);
    // With no # left, no line of the junk can be taken for a directive.
    junk.replace('#', 'x');
    // Blank lines, comments and malformed # lines make a file unreadable without having it
    // refused; a refusal needs other content. A single good directive is enough to make even a
    // file full of junk readable.
    const Row table[] = {
        {junk, false, true},
        {QByteArray(), false, false},
        {"\n\n\n", false, false},
        {"! only a comment\n", false, false},
        {"#nospace\n#\n# value without a name\n", false, false},
        {"plain text\nof some other file\n", false, true},
        {junk + "\n#defaultfont Geneva\n" + junk, true, false},
        {"#a 1", true, false},
    };
    int n = 0;
    for (const Row &row : table) {
        clear();
        pAddDirective("kept", "1");
        // The counter moves on here, so the messages below number the rows from 1.
        const QString name = QStringLiteral("junk%1.txt").arg(n++);
        writeFile(prefsPath(name), row.bytes);
        QString refusal;
        EXPECT_EQ(pLoadThePreferencesFile(name, &refusal), row.readable) << n;
        EXPECT_EQ(refusal, row.refused ? "\u201c" + name + "\u201d holds no preferences." : QString()) << n;
        // The list starts at 2 entries. It stays there when nothing was loaded and has to grow
        // when something was, which also shows that "kept" is not thrown away by a load.
        if (!row.readable)
            EXPECT_EQ(gPrefString.size(), 2) << n;
        else
            EXPECT_GT(gPrefString.size(), 2) << n;
    }
}

// A refused file is moved aside under a name of its own, never over one kept before, and what it
// held is kept byte for byte.
TEST_F(PrefsStore, ARefusedFileIsKeptAsideUnderAFreeName)
{
    const QStringList kept = {"preferences.bad", "preferences 2.bad", "preferences 3.bad"};
    // Files kept from an earlier run would push the numbering on, and the first free name would no
    // longer be the plain one.
    for (const QString &name : kept)
        QFile::remove(prefsPath(name));
    for (int i = 0; i < kept.size(); ++i) {
        const QByteArray junk = "junk " + QByteArray::number(i);
        writeFile(prefsPath("refused.txt"), junk);
        QString why;
        EXPECT_EQ(pSetAsideThePreferencesFile("refused.txt", &why), kept[i]);
        EXPECT_EQ(why, "");
        EXPECT_FALSE(QFileInfo::exists(prefsPath("refused.txt")));
        // Reads all files kept so far again on each round, so an overwrite of an earlier one is
        // noticed at once.
        for (int j = 0; j <= i; ++j)
            EXPECT_EQ(readFile(prefsPath(kept[j])), "junk " + QByteArray::number(j)) << i << " " << j;
    }
    // The file was moved away in the last round, so there is nothing to set aside: the name comes
    // back empty and the reason is filled in.
    QString why;
    EXPECT_EQ(pSetAsideThePreferencesFile("refused.txt", &why), "");
    EXPECT_FALSE(why.isEmpty());
    for (const QString &name : kept)
        QFile::remove(prefsPath(name));
}

TEST_F(PrefsStore, Occurrences)
{
    pAddDirective("k", "one");
    pAddDirective("other", "x");
    pAddDirective("K", "two");
    // Occurrences count from 1 among entries of the same name, ignoring case, so "K" is the second
    // "k" and "other" is skipped.
    EXPECT_EQ(pGetDirective("k", 2), "two");
    EXPECT_EQ(pGetDirective("k", 3), "");
    EXPECT_EQ(pGetDirective("k", 0), "");
    EXPECT_EQ(pGetDirective("k", -1), "");

    pSetDirective("k", "second", 2);
    // Index 3 follows from the entry at 0, then "k", "other" and "K": the value was changed in
    // place and not added at the end.
    EXPECT_EQ(gPrefString.at(3).text, "second");
    // An occurrence past the last one adds an entry at the end. There were two, so this becomes
    // the third and not the fifth.
    pSetDirective("k", "appended", 5);
    EXPECT_EQ(pDirectiveCount("k"), 3);
    EXPECT_EQ(gPrefString.last().text, "appended");
    pSetDirective("k", "also appended", 0);
    EXPECT_EQ(pDirectiveCount("k"), 4);

    // Removing the first occurrence moves the later ones up by one, so a loop that removes by
    // number must allow for that.
    pRemoveDirective("k", 1);
    EXPECT_EQ(pGetDirective("k", 1), "second");
    EXPECT_EQ(pDirectiveCount("k"), 3);
    pRemoveDirective("k", 9);
    EXPECT_EQ(pDirectiveCount("k"), 3);

    pRemoveAll("absent");
    // The entry at index 0, "other" and the three that are left of "k" make 5.
    EXPECT_EQ(gPrefString.size(), 5);
    pRemoveAll("K");
    EXPECT_EQ(pDirectiveCount("k"), 0);
    EXPECT_EQ(pGetDirective("other"), "x");
}

TEST_F(PrefsStore, EmptyListSavesAnEmptyFile)
{
    ASSERT_TRUE(pSaveThePreferencesFile("empty.txt"));
    // The entry at index 0 is never written out, so a cleared list gives no bytes at all.
    EXPECT_EQ(readFile(prefsPath("empty.txt")), QByteArray());
}

TEST_F(PrefsStore, AValueNeverStartsANewLine)
{
    // Written as it stands, this value would put "#autosave 0" on a line of its own, and the next
    // load would take it for a second directive.
    pAddDirective("recentdoc", "/tmp/a\n#autosave 0");
    ASSERT_TRUE(pSaveThePreferencesFile("inject.txt"));
    clear();
    ASSERT_TRUE(pLoadThePreferencesFile("inject.txt"));
    EXPECT_EQ(pDirectiveCount("autosave"), 0);
    EXPECT_EQ(pDirectiveCount("recentdoc"), 1);
}

TEST_F(PrefsStore, FailedSaveLeavesTheOldFileIntact)
{
    pAddDirective("a", "old");
    ASSERT_TRUE(pSaveThePreferencesFile("safe.txt"));
    const QByteArray before = readFile(prefsPath("safe.txt"));

    clear();
    // The lines come to 110 bytes, ten of 5 and ten of 6, so a failure set at 40 strikes with part
    // of them written.
    for (int i = 0; i < 20; ++i)
        pAddDirective("n", QString::number(i));
    ReplacingFile::failNextAfter(40); // midway through the lines
    EXPECT_FALSE(pSaveThePreferencesFile("safe.txt"));
    EXPECT_EQ(readFile(prefsPath("safe.txt")), before);
    // The pattern also catches names that add something after safe.txt, and hidden files are
    // included.
    const QStringList leftovers = QDir(prefsModule::folderPath())
                                      .entryList(QStringList{"safe.txt*"}, QDir::Files | QDir::Hidden);
    EXPECT_EQ(leftovers, QStringList{"safe.txt"}) << "no temporary file is left behind";

    // The failure is one-shot: the next save goes through.
    EXPECT_TRUE(pSaveThePreferencesFile("safe.txt"));
    EXPECT_NE(readFile(prefsPath("safe.txt")), before);
}

TEST_F(PrefsStore, ADiskThatFillsUpLeavesTheOldFileIntact)
{
    pAddDirective("a", "old");
    ASSERT_TRUE(pSaveThePreferencesFile("full.txt"));
    const QByteArray before = readFile(prefsPath("full.txt"));
    pAddDirective("long", QString(256 * 1024, QLatin1Char('x')));
    bool saved = true;
    {
        // The limit ends with this block, before the file is read back and the folder is listed.
        FileSizeLimit full(4096);
        saved = pSaveThePreferencesFile("full.txt");
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(prefsPath("full.txt")), before);
    const QStringList leftovers = QDir(prefsModule::folderPath())
                                      .entryList(QStringList{"*full.txt*"}, QDir::Files | QDir::Hidden);
    EXPECT_EQ(leftovers, QStringList{"full.txt"});
}

TEST_F(PrefsStore, ReadOnlyFolderFailsWithoutTouchingTheFile)
{
    const QString folder = prefsModule::folderPath();
    pAddDirective("a", "old");
    ASSERT_TRUE(pSaveThePreferencesFile("ro.txt"));
    const QByteArray before = readFile(prefsPath("ro.txt"));
    // Reading and entering the folder stay allowed, but nothing can be created or renamed in it.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    pSetDirective("a", "new");
    const bool saved = pSaveThePreferencesFile("ro.txt");
    // Write permission comes back before any check, so that leaving the test early can't lock the
    // folder for the tests that follow.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Some users, such as root, may write in spite of the permission bits. The save then succeeds
    // and the test has nothing to show.
    if (saved)
        GTEST_SKIP() << "running with permission to write into read-only folders";
    EXPECT_EQ(readFile(prefsPath("ro.txt")), before);
}

TEST_F(PrefsStore, SavingMakesAMissingPreferencesFolder)
{
    const QString folder = SpecialFolder::Preferences().NativePath();
    const QString aside = folder + ".aside";
    // The whole preferences folder is moved away and has to be brought back, or later tests would
    // work in a different one.
    ASSERT_TRUE(QDir().rename(folder, aside));
    pAddDirective("a", "1");
    const bool saved = pSaveThePreferencesFile("fresh.txt");
    // Read now, because the new folder is deleted on the next line to make room for the old one.
    // The checks on both results wait until that is done.
    const QByteArray content = readFile(prefsPath("fresh.txt"));
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().rename(aside, folder));
    EXPECT_TRUE(saved);
    EXPECT_EQ(content, QByteArray("#a 1\n"));
}

TEST(PrefsFlags, BooleanTexts)
{
    EXPECT_EQ(bstr(true), "T");
    EXPECT_EQ(bstr(false), "F");
    EXPECT_EQ(bFullString(true), "true");
    EXPECT_EQ(bFullString(false), "false");
}
