// The dictionaries the build makes from the Debian word list: they load, their index keys are the
// checker's own keys, and ordinary English checks as expected.
#include "tests/spelling_core/SpellingFixture.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <malloc.h>

using namespace spellingModule;

namespace {

const QString dictionaries = QStringLiteral(ORVELLA_GENERATED_SUPPORT "/Dictionaries");

class ShippedDictionaries : public SpellingFixture {
protected:
    void SetUp() override
    {
        SpellingFixture::SetUp();
        if (!QFileInfo::exists(dictionaries + "/EnglishUS.txt"))
            GTEST_SKIP() << "the build made no dictionaries (package wamerican missing)";
        initSpellingSystem(GetFolderItem(dictionaries + "/EnglishUS.txt"), GetFolderItem(dictionaries + "/EnglishUSdx.txt"),
                           item("userdictionary.txt"));
        ASSERT_TRUE(initialized);
    }
};

TEST_F(ShippedDictionaries, LoadAndCheckEnglish)
{
    EXPECT_GT(wordCount(), 100000);
    for (const char16_t *word : {u"hello", u"receive", u"Paris", u"PARIS", u"NASA", u"don't", u"don\u2019t",
                                 u"42"})
        EXPECT_TRUE(checkWord(QString::fromUtf16(word), false, false)) << QString::fromUtf16(word).toStdString();
    for (const char16_t *word : {u"recieve", u"paris", u"teh", u"Nasa", u"qzxv"})
        EXPECT_FALSE(checkWord(QString::fromUtf16(word), false, false)) << QString::fromUtf16(word).toStdString();
    EXPECT_TRUE(returnSuggestions("recieve").contains("receive"));
    // The key T has more than 21 words: only those starting "te", or one edit away, are offered;
    // "the", two letters swapped, first.
    const QStringList te = returnSuggestions("teh");
    EXPECT_TRUE(te.contains("tea"));
    EXPECT_EQ(te.value(0), "the");
    for (const QString &s : te)
        EXPECT_TRUE(s.startsWith("te", Qt::CaseInsensitive) || editDistance(u"teh", s.toLower()) <= 1) << s.toStdString();
}

// The lists are held packed: the 134,000 words and their index hold a few megabytes of the heap
// once loaded (a map entry of strings for each word held over 50).
TEST_F(ShippedDictionaries, LoadCompactly)
{
    reset();
    const size_t before = mallinfo2().uordblks;
    initSpellingSystem(GetFolderItem(dictionaries + "/EnglishUS.txt"), GetFolderItem(dictionaries + "/EnglishUSdx.txt"),
                       item("userdictionary.txt"));
    ASSERT_TRUE(initialized);
    const double held = (double(mallinfo2().uordblks) - double(before)) / (1024 * 1024);
    std::printf("[ figures ] dictionaries loaded: %.1f MB held\n", held);
    EXPECT_LT(held, 16);
    EXPECT_GT(wordCount(), 100000);
    EXPECT_TRUE(checkWord("hello", false, false));
}

// Ordinary prose with a few misspellings: the words our checker rejects are the words hunspell's
// en_US dictionary rejects.
TEST_F(ShippedDictionaries, ProseIsCheckedAsHunspellChecksIt)
{
    const QString hunspell = QStandardPaths::findExecutable(QStringLiteral("hunspell"));
    if (hunspell.isEmpty())
        GTEST_SKIP() << "hunspell is not installed";
    QFile fixture(QStringLiteral(ORVELLA_FIXTURES "/spelling/prose-with-typos.txt"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray prose = fixture.readAll();
    QProcess peer;
    peer.start(hunspell, {QStringLiteral("-d"), QStringLiteral("en_US"), QStringLiteral("-l")});
    ASSERT_TRUE(peer.waitForStarted());
    peer.write(prose);
    peer.closeWriteChannel();
    ASSERT_TRUE(peer.waitForFinished(30000));
    ASSERT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
    QSet<QString> theirs;
    for (const QString &word : QString::fromUtf8(peer.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        theirs.insert(word.trimmed());
    ASSERT_FALSE(theirs.isEmpty()) << "hunspell found no misspelling in a text that has some";

    QSet<QString> ours;
    static const QRegularExpression words(QStringLiteral("[\\p{L}']+"));
    for (const auto &match : words.globalMatch(QString::fromUtf8(prose))) {
        const QString word = match.captured();
        if (!checkWord(word, false, false))
            ours.insert(word);
    }
    QStringList ourList(ours.begin(), ours.end()), theirList(theirs.begin(), theirs.end());
    ourList.sort();
    theirList.sort();
    EXPECT_EQ(ourList, theirList);
}

TEST_F(ShippedDictionaries, EveryIndexedWordIsListedUnderItsOwnKey)
{
    qsizetype words = 0;
    qsizetype wrongKeys = 0;
    qsizetype unknown = 0;
    forEachIndexEntry([&](QStringView key, QStringView entry) {
        for (const QStringView w : entry.tokenize(u'|')) {
            const QString word = w.toString();
            wrongKeys += soundexRedefined(word) != key;
            unknown += !isKnown(word);
            ++words;
        }
    });
    EXPECT_EQ(wrongKeys, 0);
    EXPECT_EQ(unknown, 0);
    // Words that differ only in case (Bob, bob) are one key of the main list.
    EXPECT_GE(words, wordCount());
}

} // namespace
