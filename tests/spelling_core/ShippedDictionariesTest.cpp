// The dictionaries the build makes from the Debian word list: they load, their index keys are the
// checker's own keys, and ordinary English checks as expected.
#include "tests/spelling_core/SpellingFixture.h"

#include <QFileInfo>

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
    EXPECT_GT(mainDict.size(), 100000);
    for (const char16_t *word : {u"hello", u"receive", u"Paris", u"PARIS", u"NASA", u"don't", u"don\u2019t",
                                 u"42"})
        EXPECT_TRUE(checkWord(QString::fromUtf16(word), false, false)) << QString::fromUtf16(word).toStdString();
    for (const char16_t *word : {u"recieve", u"paris", u"teh", u"Nasa", u"qzxv"})
        EXPECT_FALSE(checkWord(QString::fromUtf16(word), false, false)) << QString::fromUtf16(word).toStdString();
    EXPECT_TRUE(returnSuggestions("recieve").contains("receive"));
    // The key T has more than 21 words: only those starting "te" are offered.
    const QStringList te = returnSuggestions("teh");
    EXPECT_TRUE(te.contains("tea"));
    for (const QString &s : te)
        EXPECT_TRUE(s.startsWith("te", Qt::CaseInsensitive)) << s.toStdString();
}

TEST_F(ShippedDictionaries, EveryIndexedWordIsListedUnderItsOwnKey)
{
    int words = 0;
    for (auto it = soundxDict.cbegin(); it != soundxDict.cend(); ++it) {
        for (const QString &w : it.value().split('|')) {
            ASSERT_EQ(soundexRedefined(w), it.key()) << w.toStdString();
            ASSERT_TRUE(mainDict.contains(w.toCaseFolded())) << w.toStdString();
            ++words;
        }
    }
    // Words that differ only in case (Bob, bob) are one key of the main list.
    EXPECT_GE(words, mainDict.size());
}

} // namespace
