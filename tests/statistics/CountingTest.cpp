#include "src/shared/PreferenceValues.h"
#include "src/statistics/Statistics.h"

#include "platform/core/Strings.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <random>

using Statistics::countEm;

namespace {

const QChar CR(13);

// The rules written out literally, as text rewrites followed by field counts.
int fields(const QString &text, const QString &separator)
{
    return text.isEmpty() ? 0 : int(text.count(separator)) + 1;
}

int literal(const QString &kind, const QString &text)
{
    const QString t = Trim(text);
    const QString eol(CR);
    if (kind == QLatin1String("C"))
        return int(t.toUcs4().size());
    if (kind == QLatin1String("L"))
        return fields(t, eol);
    if (kind == QLatin1String("QW"))
        return int(text.toUcs4().size()) / 6;
    if (kind == QLatin1String("W")) {
        QString s = t;
        s.replace(QRegularExpression(QStringLiteral("  +")), QStringLiteral(" "));
        for (int i = 0; i < 3; ++i)
            s.replace(eol + eol, eol);
        s.replace(QStringLiteral(" - "), QStringLiteral(" "));
        const int n = fields(s, QStringLiteral(" ")) + fields(s, eol);
        return n >= 1 ? n - 1 : n;
    }
    QString s = t;
    s.replace(QLatin1Char('?'), QLatin1Char('.'));
    s.replace(QLatin1Char('!'), QLatin1Char('.'));
    s.replace(QStringLiteral(". . ."), QStringLiteral("."));
    for (int i = 0; i < 3; ++i)
        s.replace(QStringLiteral("..."), QStringLiteral("."));
    return fields(s, QStringLiteral("."));
}

QString crs(int n)
{
    return QString(n, CR);
}

struct Case {
    const char *what;
    QString text;
    int c, l, qw, w, s;
};

} // namespace

TEST(CountEm, CountsEachKindByTheStoredRules)
{
    const QString word = QStringLiteral("hello");
    const Case cases[] = {
        {"empty", QString(), 0, 0, 0, 0, 0},
        {"six blanks", QStringLiteral("      "), 0, 0, 1, 0, 0},
        {"two words, eleven characters", QStringLiteral("hello world"), 11, 1, 1, 2, 1},
        {"blanks around a word", QStringLiteral("  hello  "), 5, 1, 1, 1, 1},
        {"line, empty line, line", QStringLiteral("one") + CR + CR + QStringLiteral("two"), 8, 3, 1, 2, 1},
        {"trailing return trimmed", QStringLiteral("one") + CR, 3, 1, 0, 1, 1},
        {"four blanks between words", QStringLiteral("a    b"), 6, 1, 1, 2, 1},
        {"tab between words", QStringLiteral("a\tb"), 3, 1, 0, 1, 1},
        {"spaced hyphen", QStringLiteral("a - b"), 5, 1, 0, 2, 1},
        {"return between words", QStringLiteral("a") + CR + QStringLiteral("b"), 3, 2, 0, 2, 1},
        {"blank then return", QStringLiteral("a ") + CR + QStringLiteral("b"), 4, 2, 0, 3, 1},
        {"eight returns", QStringLiteral("a") + crs(8) + QStringLiteral("b"), 10, 9, 1, 2, 1},
        {"nine returns", QStringLiteral("a") + crs(9) + QStringLiteral("b"), 11, 10, 1, 3, 1},
        {"seventeen returns", QStringLiteral("a") + crs(17) + QStringLiteral("b"), 19, 18, 3, 4, 1},
        {"lone hyphen", QStringLiteral("-"), 1, 1, 0, 1, 1},
        {"two spaced hyphens", QStringLiteral("a - - b"), 7, 1, 1, 3, 1},
        {"two stopped sentences", QStringLiteral("One. Two."), 9, 1, 1, 2, 3},
        {"second without stop", QStringLiteral("One. Two"), 8, 1, 1, 2, 2},
        {"ellipsis and marks", QStringLiteral("Wait... what?!"), 14, 1, 2, 2, 4},
        {"six dots", QStringLiteral("a......b"), 8, 1, 1, 1, 3},
        {"spaced ellipsis", QStringLiteral("a . . . b"), 9, 1, 1, 5, 2},
        {"one word, no stop", word, 5, 1, 0, 1, 1},
        {"a character beyond the BMP counts once", QString::fromUtf8("a\xF0\x9F\x98\x80"), 2, 1, 0, 1, 1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(countEm(QStringLiteral("C"), k.text), k.c);
        EXPECT_EQ(countEm(QStringLiteral("L"), k.text), k.l);
        EXPECT_EQ(countEm(QStringLiteral("QW"), k.text), k.qw);
        EXPECT_EQ(countEm(QStringLiteral("W"), k.text), k.w);
        EXPECT_EQ(countEm(QStringLiteral("S"), k.text), k.s);
    }
}

TEST(CountEm, KindCodesIgnoreLetterCaseAndUnknownOnesGiveZero)
{
    const QString text = QStringLiteral("hello world. again");
    EXPECT_EQ(countEm(QStringLiteral("w"), text), 3);
    EXPECT_EQ(countEm(QStringLiteral("qw"), text), 3);
    EXPECT_EQ(countEm(QStringLiteral("s"), text), 2);
    EXPECT_EQ(countEm(QStringLiteral("X"), text), 0);
    EXPECT_EQ(countEm(QString(), text), 0);
    EXPECT_EQ(countEm(QStringLiteral("CW"), text), 0);
}

// The one-pass counter against the rewrites themselves, over texts made of the characters the
// rules treat specially, so that every run and overlap the rewrites meet is met here too; and
// over longer texts of words parted mostly by blanks, with a surrogate pair here and there, as
// prose is, which the counter takes many characters at a time.
TEST(CountEm, OnePassAgreesWithTheLiteralRewritesOnRandomTexts)
{
    auto each = [](const QString &characters) {
        QStringList list;
        for (const QChar c : characters)
            list.append(QString(c));
        return list;
    };
    const QStringList marks = each(QStringLiteral(" -.?!\tx\n") + CR + CR + QStringLiteral("   .."));
    const QStringList prose = each(QStringLiteral("abcdefghijklmnopqrstuvwxyz                  -.") + CR + QChar(0x00e9))
        + QStringList {QString::fromUtf8("\xF0\x9F\x98\x80")};
    std::mt19937 random(12345);
    for (int round = 0; round < 30000; ++round) {
        const bool ofProse = round % 3 == 2;
        const QStringList &alphabet = ofProse ? prose : marks;
        QString text;
        const int length = int(random() % (ofProse ? 120 : 24));
        for (int i = 0; i < length; ++i)
            text += alphabet[int(random() % alphabet.size())];
        for (const char *kind : {"C", "L", "QW", "W", "S"}) {
            const QString k = QString::fromLatin1(kind);
            ASSERT_EQ(countEm(k, text), literal(k, text)) << kind << " of \"" << text.replace(CR, QStringLiteral("^p")).toStdString() << "\"";
        }
    }
}

TEST(CountEm, PageCountsTreatNoWordsPerPageAs250)
{
    for (const int perPage : {0, -5}) {
        GlobalsModule::gWordsPerPage = perPage;
        EXPECT_EQ(Statistics::wordsPerPage(), 250);
        EXPECT_EQ(Statistics::pagesUp(251), 2);
        EXPECT_EQ(Statistics::pagesDown(251), 1);
    }
    GlobalsModule::gWordsPerPage = 100;
    EXPECT_EQ(Statistics::pagesUp(1), 1);
    EXPECT_EQ(Statistics::pagesUp(0), 0);
    EXPECT_EQ(Statistics::pagesDown(99), 0);
    GlobalsModule::gWordsPerPage = 250;
}

namespace {

// Text made of the characters the rules treat specially, with letters between them (the counter
// cuts its pieces after letters) and a surrogate pair now and then.
QString specialText(std::mt19937 &random, int length)
{
    static const QStringList tokens = {QStringLiteral("x"), QStringLiteral("word"), QStringLiteral(" "), QStringLiteral("  "),
                                       QStringLiteral(" - "), QStringLiteral("-"), QString(CR), QString(CR) + CR + CR,
                                       QStringLiteral("\t"), QStringLiteral("\n"), QStringLiteral(". . ."), QStringLiteral("..."),
                                       QStringLiteral("?"), QStringLiteral("\u00E9"), QStringLiteral("\U0001F600")};
    QString text;
    while (text.size() < length)
        text += tokens[int(random() % tokens.size())];
    return text;
}

} // namespace

// The counts kept from a text's changes are those a fresh count of the whole gives, after every
// kind of edit: typing, rubbing out across the places the counter cuts its pieces, pasting and
// cutting large parts, blanks and returns at both ends, the whole text replaced, more changes
// between two counts than the text keeps, and a snapshot of another text.
TEST(TextCounter, KeptCountsAreAFreshCountAfterEveryEdit)
{
    std::mt19937 random(2026);
    ChunkedText text;
    text.assign(specialText(random, 200000));
    Statistics::TextCounter counter;
    // An edit of a few characters costs the pieces around it, not the text.
    const int fewCharacters = 3 * 16384 + 200;
    int most = 0;
    auto check = [&](const char *what, int step) {
        const Statistics::TextCounts fresh = Statistics::countCharactersAndWords(text.String());
        const Statistics::TextCounts kept = counter.counts(text.Pieces());
        if (most) {
            ASSERT_LE(counter.countedLast(), most) << what << " " << step;
        }
        ASSERT_EQ(kept.chars, fresh.chars) << what << " " << step;
        ASSERT_EQ(kept.allChars, Statistics::characterCount(text.String())) << what << " " << step;
        ASSERT_EQ(kept.words, fresh.words) << what << " " << step;
        ASSERT_EQ(kept.paragraphs, fresh.paragraphs) << what << " " << step;
    };
    check("first count", 0);
    struct Edit {
        const char *what;
        int steps;
        int removedMost;
        int addedMost;
        int changesPerCount;
    };
    const Edit edits[] = {
        {"typing", 300, 0, 2, 1},
        {"rubbing out", 300, 3, 0, 1},
        {"replacing a few characters", 300, 40, 40, 1},
        {"pasting and cutting large parts", 40, 60000, 60000, 1},
        {"several edits between two counts", 100, 30, 30, 7},
        {"more edits between two counts than the text keeps", 5, 10, 10, 100},
    };
    for (const Edit &e : edits) {
        most = e.removedMost + e.addedMost <= 80 && e.changesPerCount == 1 ? fewCharacters : 0;
        for (int step = 1; step <= e.steps; ++step) {
            for (int k = 0; k < e.changesPerCount; ++k) {
                const int at = int(random() % (text.size() + 1));
                const int removed = e.removedMost ? int(random() % (e.removedMost + 1)) : 0;
                const int added = e.addedMost ? int(random() % (e.addedMost + 1)) : 0;
                text.replace(at, removed, specialText(random, added).left(added));
            }
            check(e.what, step);
        }
    }
    most = 0;
    // Blanks and returns at both ends, and everything rubbed out.
    text.replace(0, 0, QStringLiteral("  \r\r "));
    check("blanks in front", 0);
    text.replace(text.size(), 0, QStringLiteral(" \r\t"));
    check("blanks behind", 0);
    text.replace(0, text.size() / 2, QString());
    check("the first half cut", 0);
    text.replace(0, text.size(), QString());
    check("everything cut", 0);
    text.replace(0, 0, QStringLiteral("one - two"));
    check("typed into an empty text", 0);
    text.assign(specialText(random, 50000));
    check("the whole text replaced", 0);

    ChunkedText other;
    other.assign(QStringLiteral("another text of five words"));
    const Statistics::TextCounts counted = counter.counts(other);
    EXPECT_EQ(counted.words, 5);
    EXPECT_EQ(counted.chars, 26);
    check("back to the first text", 0);
    // Nothing changed: nothing is counted.
    counter.counts(text.Pieces());
    EXPECT_EQ(counter.countedLast(), 0);
}

// A count made a slice at a time, with edits between the slices (in counted parts and in the part
// still to count), ends with the counts a fresh count of the text as it then stands gives; each
// slice counts about its budget, and nothing is given while characters are left.
TEST(TextCounter, ACountInSlicesWithEditsBetweenIsAFreshCount)
{
    std::mt19937 random(89);
    ChunkedText text;
    text.assign(specialText(random, 400000));
    Statistics::TextCounter counter;
    const int budget = 50000;
    Statistics::TextCounts counts;
    int slices = 0;
    while (!counter.countsWithin(text.Pieces(), budget, counts)) {
        ASSERT_LE(counter.countedLast(), budget + 16384) << slices;
        ASSERT_GT(counter.countedLast(), 0) << slices;
        ++slices;
        ASSERT_LT(slices, 100);
        const int at = int(random() % (text.size() + 1));
        const int removed = std::min(int(random() % 40), text.size() - at);
        text.replace(at, removed, specialText(random, 30).left(int(random() % 30)));
    }
    // A slice ends at the first cut a piece's size past its budget.
    EXPECT_GE(slices, 400000 / (budget + 16384) - 1);
    const Statistics::TextCounts fresh = Statistics::countCharactersAndWords(text.String());
    EXPECT_EQ(counts.chars, fresh.chars);
    EXPECT_EQ(counts.allChars, fresh.allChars);
    EXPECT_EQ(counts.words, fresh.words);
    EXPECT_EQ(counts.paragraphs, fresh.paragraphs);
    // Done: asked again, nothing is counted and the same counts come back.
    Statistics::TextCounts again;
    ASSERT_TRUE(counter.countsWithin(text.Pieces(), budget, again));
    EXPECT_EQ(counter.countedLast(), 0);
    EXPECT_EQ(again.words, fresh.words);
}
