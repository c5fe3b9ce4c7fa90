#include "PrintTestSupport.h"

#include "src/printing/FontSetUpThreads.h"
#include "src/printing/WordTables.h"
#include "src/printing/WordsAhead.h"

#include "platform/testing/ProseNovel.h"

#include <vector>

namespace {

// `characters` characters of the corpus novel's paragraphs, each ended by a carriage return.
QString prose(qsizetype characters)
{
    QString text;
    for (qsizetype p = 0; text.size() < characters; ++p)
        text += proseParagraphs()[p % proseParagraphs().size()] + QChar(13);
    text.truncate(characters);
    return text;
}

// The paragraphs of text as the layout hands them to its line breaks.
std::vector<QStringView> paragraphsOf(const QString &text)
{
    std::vector<QStringView> paragraphs;
    for (QStringView paragraph : QStringView(text).split(QChar(13), Qt::SkipEmptyParts))
        paragraphs.push_back(paragraph);
    return paragraphs;
}

// A style of a size no other test measures in, so that its word table starts empty.
FontStyle freshStyle(int size, bool italic = false)
{
    return {QStringLiteral("Times"), size, false, italic, false};
}

} // namespace

// The words measured ahead are every word the line breaks of the same text come to measure: once
// they are done, the layout's own measuring ahead of the text's widths, style by style, adds
// nothing to the word tables. Their shapes are left to the print that draws them.
TEST_F(PrintTest, WordsAheadLeaveTheLayoutNoWordToMeasure)
{
    ASSERT_FALSE(proseParagraphs().isEmpty()) << qPrintable(proseNovelPath());
    const QString body = prose(150000);
    const QString aside = prose(20000).mid(5000);
    const FontStyle roman = freshStyle(41);
    const FontStyle italic = freshStyle(41, true);
    // The body in two runs around the aside, as a document's spans of italic stand in its prose.
    WordsAhead ahead({{roman, body.left(80000)}, {italic, aside}, {roman, body.mid(80000)}}, 3);
    ahead.wait();
    EXPECT_GT(ahead.parts(), 2);
    EXPECT_EQ(ahead.partsMeasured(), ahead.parts());
    EXPECT_TRUE(wordsMeasuredAhead(roman));
    EXPECT_TRUE(wordsMeasuredAhead(italic));
    EXPECT_FALSE(wordsMeasuredAhead(freshStyle(42)));
    for (const auto &[style, text] : {std::pair{roman, body}, std::pair{italic, aside}}) {
        MeasuringGraphics &g = measuringContext(style);
        const std::size_t kept = keptPieces(g);
        EXPECT_GT(kept, std::size_t(1000)) << qPrintable(style.key());
        measureAhead(g, paragraphsOf(text), false);
        EXPECT_EQ(keptPieces(g), kept) << qPrintable(style.key());
        measureAhead(g, paragraphsOf(text));
        EXPECT_GT(keptPieces(g), kept) << qPrintable(style.key());
    }
}

// The words measured ahead give way: a print under way stops them before their first part, and
// their owner's end stops them with most of a long text left, without waiting for it.
TEST_F(PrintTest, WordsAheadStopForAPrintAndAtTheirOwnersEnd)
{
    ASSERT_FALSE(proseParagraphs().isEmpty()) << qPrintable(proseNovelPath());
    const QString text = prose(200000);
    {
        const PrintUnderWay printing;
        const FontStyle style = freshStyle(43);
        WordsAhead ahead({{style, text}}, 2);
        ahead.wait();
        EXPECT_GT(ahead.parts(), 0);
        EXPECT_EQ(ahead.partsMeasured(), 0);
        EXPECT_EQ(keptPieces(measuringContext(style)), std::size_t(0));
        EXPECT_FALSE(wordsMeasuredAhead(style));
    }
    const QString novel = prose(3000000);
    const FontStyle stopped = freshStyle(44);
    const FontStyle whole = freshStyle(45);
    { WordsAhead ahead({{stopped, novel}}, 1); }
    {
        WordsAhead ahead({{whole, novel}}, 1);
        // The words of a style count as measured ahead only once every part is.
        EXPECT_FALSE(wordsMeasuredAhead(whole));
        ahead.wait();
        EXPECT_TRUE(wordsMeasuredAhead(whole));
        // Another document's words still being measured: its style may be either's.
        WordsAhead other({{stopped, prose(1000)}}, 1);
        EXPECT_FALSE(wordsMeasuredAhead(whole));
    }
    EXPECT_FALSE(wordsMeasuredAhead(whole));
    EXPECT_LT(keptPieces(measuringContext(stopped)), keptPieces(measuringContext(whole)) / 2);
}
