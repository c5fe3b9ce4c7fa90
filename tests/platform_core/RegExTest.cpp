/*
 * Checks searching, replacing, options and failure handling of RegEx. The object keeps its
 * pattern, options, last text and start position between calls, and Search without arguments
 * continues from there. Positions come in two units: SubExpressionStartB and the start position
 * count UTF-8 bytes, while SubExpressionStart counts QString characters. A bad pattern, an
 * exhausted limit, a raised stop flag and a passed deadline each have their own exception, so none
 * of them can be mistaken for "no match".
 */
#include "platform/core/RegEx.h"
#include "../support/Slowdown.h"
#include "platform/core/RuntimeException.h"

#include <QElapsedTimer>
#include <QStringList>

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(RegEx, SearchGivesGroupsAndPositions)
{
    RegEx re;
    re.setSearchPattern("(\\w+)@(x)?(\\w+)");
    auto m = re.Search("mail: Bob@Home now");
    ASSERT_TRUE(m.has_value());
    // Group 0 is the whole match, so three pairs of parentheses give a count of 4 and valid
    // indexes 0 to 3.
    EXPECT_EQ(m->SubExpressionCount(), 4);
    EXPECT_EQ(m->SubExpressionString(0), "Bob@Home");
    EXPECT_EQ(m->SubExpressionString(1), "Bob");
    EXPECT_EQ(m->SubExpressionString(2), ""); // took no part
    EXPECT_EQ(m->SubExpressionStartB(2), -1);
    EXPECT_EQ(m->SubExpressionString(3), "Home");
    EXPECT_EQ(m->SubExpressionStartB(0), 6);
    // "mail: " takes 6 characters and "Bob@" another 4.
    EXPECT_EQ(m->SubExpressionStartB(3), 10);
    EXPECT_EQ(m->SubExpressionLength(3), 4);
    EXPECT_THROW(m->SubExpressionString(4), OutOfBoundsException);
    EXPECT_THROW(m->SubExpressionStartB(-1), OutOfBoundsException);
    EXPECT_FALSE(re.Search("no address").has_value());
}

TEST(RegEx, ByteOffsetsCountUtf8)
{
    RegEx re;
    re.setSearchPattern("b");
    // As QString indexes the two letters b stand at 2 and 5, because the emoji takes two UTF-16
    // units. In bytes they stand at 5 and 10.
    const QString text = u"\u00E9\u20ACb\U0001F600b"_qs; // bytes: 2, 3, 1, 4, 1
    auto m = re.Search(text);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->SubExpressionStartB(0), 5);
    EXPECT_EQ(m->SubExpressionStart(0), 2);
    // The next search starts right behind the match, counted in bytes: 5 + 1.
    EXPECT_EQ(re.SearchStartPosition(), 6);
    m = re.Search();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->SubExpressionStartB(0), 10);
    EXPECT_EQ(m->SubExpressionStart(0), 5);
    EXPECT_FALSE(re.Search().has_value());
    // Here the start is a byte offset; SearchFromIndex below takes a character index. Byte 6 and
    // index 3 are the same place, so both find the second b.
    m = re.Search(text, 6);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->SubExpressionStartB(0), 10);
    m = re.SearchFromIndex(text, 3);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->SubExpressionStart(0), 5);
}

TEST(RegEx, SearchAgainWalksEveryMatchAndSurvivesAPatternChange)
{
    RegEx re;
    re.setSearchPattern("a*");
    QStringList found;
    auto m = re.Search("baac");
    // The guard ends the loop after ten rounds in case empty matches fail to advance, so the test
    // fails instead of hanging.
    for (int guard = 0; m && guard < 10; ++guard, m = re.Search())
        found << QString::number(m->SubExpressionStartB(0)) + ":" + m->SubExpressionString(0);
    // Nothing matches before "b", then "aa" at 1, then nothing before "c" at 3 and nothing at the
    // end of the text at 4.
    EXPECT_EQ(found, (QStringList{"0:", "1:aa", "3:", "4:"})); // empty matches advance; it ends

    re.setSearchPattern("c");
    // The walk above left the start position at the end of the text, so it has to be set back
    // before "c" can be found.
    re.setSearchStartPosition(0);
    m = re.Search(); // the text is kept
    ASSERT_TRUE(m);
    EXPECT_EQ(m->SubExpressionStartB(0), 3);
}

TEST(RegEx, Options)
{
    RegEx re;
    re.setSearchPattern("<.+>");
    auto m = re.Search("<b>x</b>");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->SubExpressionString(0), "<b>x</b>");
    // Options are changed in place and must take effect at the next search, even though the
    // pattern was already used and is not set again.
    re.Options().Greedy = false;
    m = re.Search("<b>x</b>");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->SubExpressionString(0), "<b>");

    re.setSearchPattern("abc");
    EXPECT_TRUE(re.Search("xABC").has_value()); // ignores case by default
    re.Options().CaseSensitive = true;
    EXPECT_FALSE(re.Search("xABC").has_value());

    // Lines end with CR in document text: "^" and "$" see them, "." does not cross them.
    RegEx lines;
    lines.setSearchPattern("^two$");
    EXPECT_TRUE(lines.Search("one\rtwo\rthree").has_value());
    // CR LF and a lone LF count as line ends as well, even mixed in one text.
    EXPECT_TRUE(lines.Search("one\r\ntwo\nthree").has_value());
    // Now "^" and "$" hold only at the ends of the whole text, so "two" in the middle no longer
    // fits.
    lines.Options().TreatTargetAsOneLine = true;
    EXPECT_FALSE(lines.Search("one\rtwo\rthree").has_value());
    RegEx dot;
    dot.setSearchPattern("e.t");
    EXPECT_FALSE(dot.Search("one\rtwo").has_value());
    dot.Options().DotMatchAll = true;
    EXPECT_TRUE(dot.Search("one\rtwo").has_value());
}

TEST(RegEx, Replace)
{
    RegEx re;
    re.setSearchPattern("(\\w+) (\\w+)");
    re.setReplacementPattern("\\2-$1 \\\\ \\$1");
    EXPECT_EQ(re.Replace("ab cd ef gh"), "cd-ab \\ $1 ef gh");
    re.Options().ReplaceAllMatches = true;
    EXPECT_EQ(re.Replace("ab cd ef gh"), "cd-ab \\ $1 gh-ef \\ $1");
    // Text before the start is copied unchanged. From "cd" on, the pair "cd ef" is swapped, and
    // "gh" has no partner left.
    EXPECT_EQ(re.Replace("ab cd ef gh", 3), "ab ef-cd \\ $1 gh");
    EXPECT_EQ(re.Replace("nothing"), "nothing");

    RegEx blanks;
    // One space followed by one or more, so single spaces are not touched.
    blanks.setSearchPattern("  +");
    blanks.setReplacementPattern(" ");
    blanks.Options().ReplaceAllMatches = true;
    EXPECT_EQ(blanks.Replace("a  b     c d"), "a b c d");
}

TEST(RegEx, ABadPatternThrowsWhenUsed)
{
    RegEx re;
    re.setSearchPattern("(unclosed");
    // Setting the pattern does not throw; each use does, until a good pattern replaces it.
    EXPECT_THROW(re.Search("text"), RegExException);
    EXPECT_THROW(re.Replace("text"), RegExException);
    try {
        re.Search("text");
    } catch (const RuntimeException &e) {
        EXPECT_FALSE(e.Message().isEmpty());
        EXPECT_EQ(e.typeName(), "RegExException");
    }
    re.setSearchPattern("(closed)");
    EXPECT_TRUE(re.Search("closed").has_value());
}

TEST(RegEx, ReplacementsGiveEachMatchWithItsText)
{
    RegEx re;
    re.setSearchPattern("(\\w)(\\w*)");
    re.setReplacementPattern("$2$1");
    const QString target = QStringLiteral("ab c\rdef");
    // All matches are listed although ReplaceAllMatches is not set. "c" has an empty second group,
    // so its text is unchanged, and "def" turns into "efd".
    const std::vector<RegExReplacement> all = re.Replacements(target);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].Start, 0);
    EXPECT_EQ(all[0].Length, 2);
    EXPECT_EQ(all[0].Text, "ba");
    EXPECT_EQ(all[1].Start, 3);
    EXPECT_EQ(all[1].Text, "c");
    EXPECT_EQ(all[2].Start, 5);
    EXPECT_EQ(all[2].Text, "efd");
    // From a start inside the text, a look-behind still sees what stands before it.
    re.setSearchPattern("(?<=c\\r)d");
    // The search starts at the CR, index 4, while the look-behind needs the "c" at index 3.
    // Cutting the text at the start would lose the match.
    ASSERT_EQ(re.Replacements(target, 4).size(), 1u);
    EXPECT_TRUE(re.Replacements(target, 6).empty());
    // Empty matches advance one character each, as a global replace does.
    re.setSearchPattern("x*");
    // One before each letter and one at the end.
    EXPECT_EQ(re.Replacements(QStringLiteral("ab")).size(), 3u);
}

TEST(RegEx, PatternErrorNamesTheFaultAndWhereItIs)
{
    struct Case {
        const char *pattern;
        bool valid;
        int offset;
    };
    // An unclosed group or bracket is reported at the end of the pattern, 9 and 5 characters in; a
    // leading star is reported at 0. A valid pattern gives -1 and an empty message.
    const Case cases[] = {
        {"(a|b)+c", true, -1},
        {"(unclosed", false, 9},
        {"ab[cd", false, 5},
        {"a{2,1}", false, 5},
        {"*lead", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern);
        RegEx re;
        re.setSearchPattern(QString::fromLatin1(c.pattern));
        EXPECT_EQ(re.PatternError().isEmpty(), c.valid) << re.PatternError().toStdString();
        EXPECT_EQ(re.PatternErrorOffset(), c.offset);
    }
}

// A pattern that repeats a group over a whole long paragraph is found, however long the
// paragraph: the engine's backtracking room grows with the text instead of giving "no match".
TEST(RegEx, ALongRepetitionIsFoundOverAParagraphOfAnyLength)
{
    for (const qsizetype length : {qsizetype(20001), qsizetype(1000001)}) {
        SCOPED_TRACE(length);
        QString text;
        text.reserve(length);
        // Stops one short to leave room for the final "c", so the group repeats length - 1 times
        // and the match covers the whole text.
        while (text.size() < length - 1)
            text += text.size() % 2 ? u'b' : u'a';
        text += u'c';
        RegEx re;
        re.setSearchPattern(QStringLiteral("(a|b)*c"));
        const auto m = re.Search(text);
        ASSERT_TRUE(m.has_value());
        EXPECT_EQ(m->SubExpressionStart(0), 0);
        EXPECT_EQ(m->SubExpressionLength(0), length);
        re.setReplacementPattern(QStringLiteral("x"));
        EXPECT_EQ(re.Replace(text), "x");
        ASSERT_EQ(re.Replacements(text).size(), 1u);
    }
}

// A pattern whose matching grows without end over runs of letters hits the engine's limits: the
// search ends at once with RegExLimitException, never with "no match" and never after minutes.
TEST(RegEx, ACostlyPatternEndsWithALimitNotWithNoMatch)
{
    struct Case {
        const char *pattern;
        QString text;
    };
    const QString as = QString(20, u'a') + u' ';
    const QString xs = QString(20, u'x') + u' ';
    // Each run of letters can be divided among the repeats in a great many ways, 2 to the power 19
    // for "(a+)+" over 20 letters, and the character after the run keeps the rest of the pattern
    // from fitting, so the engine tries one division after another.
    const Case cases[] = {
        {"(a+)+$", as.repeated(2000)},
        {"(x+x+)+y", xs.repeated(2000) + u'y'},
        {"(a|aa)+$", (QString(40, u'a') + u' ').repeated(1000)},
        {"(\\w+\\s?)*$", QString(30, u'w').repeated(1000) + u'!'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern);
        RegEx re;
        re.setSearchPattern(QString::fromLatin1(c.pattern));
        QElapsedTimer clock;
        clock.start();
        EXPECT_THROW(re.Search(c.text), RegExLimitException);
        EXPECT_THROW(re.Replacements(c.text), RegExLimitException);
        // The bound covers both calls above and is stretched by kSlowdown.
        EXPECT_LT(clock.elapsed(), 2000 * kSlowdown);
    }
}

// Another thread stops a search under way through the stop flag.
TEST(RegEx, TheStopFlagOrADeadlineEndsASearchUnderWay)
{
    // Each run of 16 letters costs a little under the limit: the search would go on for long.
    const QString text = (QString(16, u'a') + u' ').repeated(20000);
    RegEx re;
    re.setSearchPattern(QStringLiteral("(a+)+$"));
    // RegEx is given the flag's address, so the flag must outlive the searches. It is atomic
    // because another thread writes it while the search reads it.
    std::atomic<bool> stop = false;
    re.setStopFlag(&stop);
    std::thread raiser([&stop] {
        // The pause lets the search get under way before the flag goes up.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop = true;
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(re.Search(text), RegExStoppedException);
    // Joined before the flag is lowered, so the thread can't raise it again afterwards. A thread
    // that is still joinable when destroyed would also end the program.
    raiser.join();
    EXPECT_LT(clock.elapsed(), 2000 * kSlowdown);
    // The search leaves the flag as it is; whoever raised it must lower it before searching again.
    stop = false;
    EXPECT_TRUE(re.Search(QStringLiteral("aaa")).has_value()) << "a lowered flag lets it search again";

    // A deadline ends it the same way, told apart.
    re.setDeadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(50));
    clock.restart();
    EXPECT_THROW(re.Search(text), RegExOvertimeException);
    EXPECT_LT(clock.elapsed(), 2000 * kSlowdown);
    // The deadline is a fixed point in time and stays passed, so it is removed before the next
    // search.
    re.setDeadline(std::nullopt);
    EXPECT_TRUE(re.Search(QStringLiteral("aaa")).has_value());
}

// A text with a lone surrogate is searched as it stands, positions unchanged.
TEST(RegEx, ALoneSurrogateNeitherStopsNorShiftsTheSearch)
{
    QString text = QStringLiteral("ab_cd");
    // The first half of a surrogate pair with no second half behind it, since "c" follows. It must
    // still count as one character, which keeps "c" at index 3.
    text[2] = QChar(0xD800);
    RegEx re;
    re.setSearchPattern(QStringLiteral("c(d)"));
    const auto m = re.Search(text);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->SubExpressionStart(0), 3);
    EXPECT_EQ(m->SubExpressionString(1), "d");
}

} // namespace
