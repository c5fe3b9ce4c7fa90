#include "tests/spelling_core/SpellingFixture.h"

#include "src/shared/SupportFolder.h"

#include <QFileInfo>

#include <sys/stat.h>

#include "platform/files/FileCheck.h"
#include "platform/files/ReplacingFile.h"
#include "platform/testing/TestResponder.h"

using namespace spellingModule;

namespace {

TEST(PhoneticKey, CodesLettersAsTheTableSays)
{
    const struct {
        const char16_t *word;
        const char *key;
    } rows[] = {
        {u"hello", "H7"},
        {u"Spelling", "S1784"},
        {u"apple", "A17"},
        {u"Lloyd", "L76"},       // the second L is coded although the first letter is an L
        {u"Bobby", "B1"},        // repeated codes collapse
        {u"ashcraft", "A33926"}, // H (code 0) separates the two 3s
        {u"receive", "R32"},
        {u"recieve", "R32"},
        {u"don\u2019t", "D86"},  // apostrophes dropped
        {u"don't", "D86"},
        {u"3D", "D"},            // digits dropped
        {u"1999", ""},           // no letters
        {u"-'\u2019", ""},
        {u"", ""},
        {u"\u00e9t\u00e9", "T"}, // letters with diacritics are dropped
        {u"tattoo", "T6"},       // 6, 0 between, then 6 again is written once per run
        {u"tat", "T6"},
        {u"tata", "T6"},
        {u"tatat", "T66"},       // T6 0 6: the 0 separates the two 6s
    };
    for (const auto &row : rows) {
        const QString word = QString::fromUtf16(row.word);
        EXPECT_EQ(soundexRedefined(word), QString::fromLatin1(row.key)) << word.toStdString();
    }
    EXPECT_EQ(cleanString(QString::fromUtf16(u"\u00c7a-va 3x")), QStringLiteral("AVAX"));
}

class Loading : public SpellingFixture {};

TEST_F(Loading, ReadsEveryLineEndOddLinesAndTheLaterIndexLine)
{
    write("EnglishUS.txt", "alpha\tA41\r\nBeta\tB3\rgamma\nno tab here\nextra\tE2\tjunk\ttabs\n\n");
    write("EnglishUSdx.txt", "H7\thail|hall\r\nA41\talpha\nH7\thello");
    write("userdictionary.txt", "zorp\r\nqux\rplonk");
    ASSERT_TRUE(loadDictionaries(item("EnglishUS.txt"), item("EnglishUSdx.txt"), item("userdictionary.txt")));
    stopCharset = wordDelimiters();
    for (const char *w : {"alpha", "Beta", "gamma", "no tab here", "extra", "zorp", "qux", "plonk"})
        EXPECT_TRUE(isKnown(QString::fromLatin1(w).toUpper())) << w;
    EXPECT_FALSE(isKnown("E2")); // a key is no word
    EXPECT_FALSE(isKnown("junk"));
    EXPECT_TRUE(isKnown("")); // the line after the final line end
    EXPECT_EQ(wordCount(), 6);
    EXPECT_EQ(dictionaryForm("BETA"), "Beta");
    EXPECT_EQ(dictionaryForm("delta"), "");
    // A key on two lines keeps the later line; user words join their keys.
    EXPECT_EQ(returnSuggestions("hullo"), QStringList({"hello"}));
    EXPECT_EQ(userDict, QStringList({"zorp", "qux", "plonk"}));
    EXPECT_EQ(read("userdictionary.txt"), "zorp\r\nqux\rplonk"); // loading writes nothing
}

TEST_F(Loading, MissingOrUnreadableFilesLeaveSpellingNotInitialised)
{
    write("EnglishUS.txt", "word\tW63");
    write("EnglishUSdx.txt", "W63\tword");
    QDir(dir.path()).mkdir("folder");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero.txt")));
    {
        QFile huge(path("huge.txt"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(FileCheck::kDictionaryLimit + 1)); // sparse: no disk is used
    }
    const QString cant = "Error: Couldn't load the dictionary files. I can't check spelling without them!";
    auto notAFile = [](const char *name) {
        return "\u201c" + QString(name) + "\u201d cannot be opened: it is not a file (a pipe, a device or a socket).";
    };
    const struct {
        const char *main;
        const char *index;
        QString message;
    } rows[] = {
        {"missing.txt", "EnglishUSdx.txt", cant},
        {"EnglishUS.txt", "missing.txt", cant},
        {"folder", "EnglishUSdx.txt", cant + " " + notAFile("folder")},
        {"pipe.txt", "EnglishUSdx.txt", cant + " " + notAFile("pipe.txt")},
        {"zero.txt", "EnglishUSdx.txt", cant + " " + notAFile("zero.txt")},
        {"EnglishUS.txt", "zero.txt", cant + " " + notAFile("zero.txt")},
        {"EnglishUS.txt", "huge.txt", cant + " \u201chuge.txt\u201d is too large to read (64.0 MB; at most 64 MB)."},
        {"pipe.txt", "huge.txt",
         cant + " " + notAFile("pipe.txt") + " \u201chuge.txt\u201d is too large to read (64.0 MB; at most 64 MB)."},
    };
    for (const auto &row : rows) {
        reset();
        TestResponder responder;
        responder.press("OK");
        initSpellingSystem(item(row.main), item(row.index), item("userdictionary.txt"));
        EXPECT_FALSE(initialized) << row.main << " " << row.index;
        EXPECT_EQ(wordCount(), 0);
        EXPECT_EQ(responder.messages(), QStringList({row.message}));
    }
    // No file item at all.
    reset();
    EXPECT_FALSE(loadDictionaries(FolderItem(), item("EnglishUSdx.txt"), FolderItem()));
    // A missing user dictionary is no error.
    reset();
    initSpellingSystem(item("EnglishUS.txt"), item("EnglishUSdx.txt"), item("userdictionary.txt"));
    EXPECT_TRUE(initialized);
    EXPECT_TRUE(checkWord("word", false, false));
}

// This program links the spelling checker without the application: nothing installs the loader
// where the launch looks for it until the registration does.
TEST_F(Loading, TheLauncherFindsTheLoaderOnlyOnceItIsRegistered)
{
    EXPECT_FALSE(GlobalsModule::initSpellingSystem) << "installed by linking alone";
    write("EnglishUS.txt", "word\tW63");
    write("EnglishUSdx.txt", "W63\tword");
    registerHooks();
    ASSERT_TRUE(GlobalsModule::initSpellingSystem);
    GlobalsModule::initSpellingSystem(item("EnglishUS.txt"), item("EnglishUSdx.txt"), item("userdictionary.txt"));
    GlobalsModule::initSpellingSystem = nullptr;
    EXPECT_TRUE(initialized);
    EXPECT_TRUE(checkWord("word", false, false));
}

// A user dictionary that is a FIFO, a link to a device or too large is neither read nor replaced:
// spelling works, the message names it, and a word learned is known until quit without touching
// the file.
TEST_F(Loading, AStrangeUserDictionaryIsNamedAndKept)
{
    write("EnglishUS.txt", "word\tW63");
    write("EnglishUSdx.txt", "W63\tword");
    const QString suffix = " The words you learn are known until you quit.";
    enum Kind { Fifo, DeviceLink, Huge };
    for (const Kind kind : {Fifo, DeviceLink, Huge}) {
        const bool fifo = kind == Fifo;
        SCOPED_TRACE(fifo ? "FIFO" : kind == DeviceLink ? "link to /dev/zero" : "too large");
        QFile::remove(path("userdictionary.txt"));
        if (fifo) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(path("userdictionary.txt")).constData(), 0644), 0);
        } else if (kind == DeviceLink) {
            ASSERT_TRUE(QFile::link("/dev/zero", path("userdictionary.txt")));
        } else {
            QFile huge(path("userdictionary.txt"));
            ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
            ASSERT_TRUE(huge.resize(FileCheck::kDictionaryLimit + 1));
        }
        const QString sentence = kind == Huge
            ? "\u201cuserdictionary.txt\u201d is too large to read (64.0 MB; at most 64 MB)"
            : "\u201cuserdictionary.txt\u201d cannot be opened: it is not a file (a pipe, a device or a socket)";
        reset();
        TestResponder responder;
        responder.press("OK").press("OK");
        initSpellingSystem(item("EnglishUS.txt"), item("EnglishUSdx.txt"), item("userdictionary.txt"));
        EXPECT_TRUE(initialized);
        EXPECT_TRUE(userDict.isEmpty());
        EXPECT_FALSE(addWord("zorp", true));
        EXPECT_TRUE(checkWord("zorp", false, false));
        EXPECT_EQ(responder.messages(),
                  (QStringList{"The user dictionary was not read: " + sentence + "." + suffix,
                               "The user dictionary could not be saved (" + sentence + "). The word is known until you quit."}));
        const QFileInfo info(path("userdictionary.txt"));
        EXPECT_EQ(info.isFile(), kind == Huge);
        EXPECT_EQ(info.isSymLink(), kind == DeviceLink);
        EXPECT_EQ(info.size(), kind == Huge ? FileCheck::kDictionaryLimit + 1 : 0);
    }
}

class WordCheck : public SpellingFixture {};

TEST_F(WordCheck, CaseRuleSkipOptionsAndNumbers)
{
    load({"Paris", "NASA", "hello", "McDonald", "don\u2019t"});
    const struct {
        const char16_t *word;
        bool skipCaps, skipCapitalized, expected;
    } rows[] = {
        {u"Paris", false, false, true},  {u"PARIS", false, false, true},  {u"PAris", false, false, true},
        {u"paris", false, false, false}, {u"pARIS", false, false, false}, {u"NASA", false, false, true},
        {u"Nasa", false, false, false},  {u"nasa", false, false, false},  {u"hello", false, false, true},
        {u"HeLLo", false, false, true},  {u"HELLO", false, false, true},  {u"McDonald", false, false, true},
        {u"Mcdonald", false, false, false}, {u"MCDONALD", false, false, true},
        {u"don\u2019t", false, false, true}, {u"Don\u2019t", false, false, true},
        {u"helo", false, false, false},
        // Skip All Caps passes any all-capital text, known or not; also one without letters.
        {u"TEH", true, false, true},     {u"TEH", false, true, false},    {u"PARIS", true, false, true},
        // Skip Capitalized passes capitalised words; McDonald and PARIS are not capitalised.
        {u"Teh", false, true, true},     {u"Teh", true, false, false},    {u"Mcdonald", false, true, true},
        {u"paris", true, true, false},
        // Numbers are known; 1999 counts as all capitals too.
        {u"1999", false, false, true},   {u"-7", false, false, true},     {u"4.5", false, false, true},
        {u"1,000", false, false, false}, {u"1999", true, false, true},    {u"3D", false, false, false},
    };
    for (const auto &row : rows) {
        const QString word = QString::fromUtf16(row.word);
        EXPECT_EQ(checkWord(word, row.skipCaps, row.skipCapitalized), row.expected)
            << word.toStdString() << " caps " << row.skipCaps << " capitalized " << row.skipCapitalized;
    }
    EXPECT_TRUE(isUppercase("1999"));
    EXPECT_TRUE(isCapitalized("Well-known"));
    EXPECT_FALSE(isCapitalized("Well-Known"));
    EXPECT_FALSE(isCapitalized(""));
    // Ignoring a lower-case form makes it the dictionary form: every capitalisation passes.
    addWord("paris", false);
    EXPECT_TRUE(checkWord("paris", false, false));
    EXPECT_TRUE(checkWord("pARIS", false, false));
}

class Suggestions : public SpellingFixture {};

TEST_F(Suggestions, ThresholdTwoLetterFilterAndIgnoredWords)
{
    // 21 words with the key B6: all come back, the closest to the word first, equal ones in index
    // order.
    const QStringList words = {"bat",  "bad",  "bet",  "bed",  "bit",  "bid",  "bot",
                               "bod",  "but",  "bud",  "bait", "beat", "bead", "boat",
                               "bout", "boot", "bite", "byte", "bawd", "bode", "bowed"};
    for (const QString &w : words)
        ASSERT_EQ(soundexRedefined(w), "B6") << w.toStdString();
    load(words);
    EXPECT_EQ(returnSuggestions("bate").size(), 21);
    EXPECT_EQ(returnSuggestions("bate"), QStringList({// one edit
                                                      "bat", "bite", "byte",
                                                      // two, the same letters in another order first
                                                      "beat", "bad", "bet", "bit", "bot", "but", "bait", "boat",
                                                      "bawd", "bode",
                                                      // three
                                                      "bed", "bid", "bod", "bud", "bead", "bout", "boot", "bowed"}));
    // The 22nd entry (an ignored word joins the end of its key's entry) turns the filter on: it
    // keeps the words that share the first two letters and those one edit away.
    addWord("beady", false);
    const QStringList filtered = returnSuggestions("bate");
    EXPECT_EQ(filtered, QStringList({"bat", "bite", "byte", "bad", "bait", "bawd"}));
    EXPECT_EQ(returnSuggestions("BAte"), filtered); // the first two letters compare ignoring case
    // 22 entries, none starting "bh": those one edit away.
    EXPECT_EQ(returnSuggestions("bhat"), QStringList({"bat", "beat", "boat"}));
    EXPECT_EQ(returnSuggestions("bhxz"), QStringList({noSuggestions}));
    EXPECT_EQ(returnSuggestions("qqq"), QStringList({noSuggestions})); // no entry at all
    // The word itself stays; a word listed twice, or in other capitals, appears once.
    EXPECT_TRUE(returnSuggestions("beady").contains("beady"));
    addWord("bat", false);
    addWord("Bat", false);
    EXPECT_EQ(returnSuggestions("bat").count("bat"), 1);
    EXPECT_FALSE(returnSuggestions("bat").contains("Bat"));
}

class GrabWord : public SpellingFixture {
protected:
    void SetUp() override
    {
        SpellingFixture::SetUp();
        stopCharset = wordDelimiters();
    }
};

TEST_F(GrabWord, WordAtTheCaret)
{
    const struct {
        const char16_t *text;
        int position;
        const char16_t *word;
        int start;
    } rows[] = {
        {u"hello world", 0, u"hello", 0},  {u"hello world", 3, u"hello", 0},
        {u"hello world", 5, u"hello", 0},  {u"hello world", 6, u"world", 6},
        {u"hello world", 11, u"world", 6}, {u"hello  world", 6, u"", 6},
        {u"a/b", 1, u"a", 0},              {u"a/b", 2, u"b", 2},
        {u"well-known fact", 3, u"well-known", 0},
        {u"don\u2019t go", 2, u"don\u2019t", 0},
        {u"\u201Cquoted\u201D", 3, u"quoted", 1},
        {u"tab\tjoined", 2, u"tab\tjoined", 0},
        {u"one\rtwo", 5, u"two", 4},       {u"one\ntwo", 2, u"one", 0},
        {u"", 0, u"", 0},                  {u"abc", 4, u"", 0},
        {u"..", 1, u"", 1},
    };
    for (const auto &row : rows) {
        const QString text = QString::fromUtf16(row.text);
        int position = row.position;
        EXPECT_EQ(grabWord(text, position), QString::fromUtf16(row.word)) << text.toStdString() << " @" << row.position;
        EXPECT_EQ(position, row.start) << text.toStdString() << " @" << row.position;
    }
    EXPECT_EQ(findBackward(2, "ab", ""), 0);
    EXPECT_EQ(findForward(-1, "ab", " "), 0);
    EXPECT_EQ(findForward(0, "ab", " "), 3);
    EXPECT_EQ(wordDelimiters().size(), 28);
}

class UserDictionary : public SpellingFixture {};

TEST_F(UserDictionary, LearningWritesExactBytesIgnoringWritesNothing)
{
    load({"hello"}, "alpha\nbeta\r\ngamma");
    ASSERT_TRUE(addWord("zebu", false));
    EXPECT_EQ(read("userdictionary.txt"), "alpha\nbeta\r\ngamma");
    ASSERT_TRUE(addWord("caf\u00e9", true));
    EXPECT_EQ(read("userdictionary.txt"), "alpha\nbeta\ngamma\ncaf\xc3\xa9");
    EXPECT_TRUE(checkWord("zebu", false, false));
    EXPECT_TRUE(checkWord("caf\u00e9", false, false));
    // The next launch knows the learned word, not the ignored one.
    reset();
    load({"hello"}, read("userdictionary.txt"));
    EXPECT_TRUE(checkWord("caf\u00e9", false, false));
    EXPECT_FALSE(checkWord("zebu", false, false));
}

TEST_F(UserDictionary, FirstLearnedWordMakesTheFileAndAFailedWriteKeepsTheOld)
{
    load({"hello"});
    ASSERT_TRUE(addWord("one", true));
    EXPECT_EQ(read("userdictionary.txt"), "one");
    ReplacingFile::failNextAfter(1);
    TestResponder responder;
    responder.press("OK");
    EXPECT_FALSE(addWord("two", true));
    EXPECT_EQ(read("userdictionary.txt"), "one");
    EXPECT_FALSE(lastSaveError.isEmpty());
    EXPECT_EQ(responder.messages().size(), 1);
    EXPECT_TRUE(checkWord("two", false, false)); // known until quit
    ASSERT_TRUE(addWord("three", true));
    EXPECT_EQ(read("userdictionary.txt"), "one\ntwo\nthree");
}

} // namespace
