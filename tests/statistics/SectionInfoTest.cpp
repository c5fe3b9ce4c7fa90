/*
 * Checks the per-section records that loadInfo keeps in theText: the counts it takes, when it
 * takes them again, and how pages are derived from words. Sections are numbered from 1 in theText
 * but from 0 in topicsList, so row 0 is theText[1]. Records are filled by loadInfo directly or by
 * switching rows, and gatherStats reads them.
 */
#include "StatisticsTestSupport.h"

#include "src/shared/PreferenceValues.h"
#include "src/shared/SharedTables.h"

using Statistics::loadInfo;

TEST_F(StatisticsTest, LoadInfoMakesTheRecordAndCountsTheStoredText)
{
    docWindow *w = documentWith({QStringLiteral("One"), QStringLiteral("Empty")},
                                {QStringLiteral("  One two. Three") + QChar(13), QString()});
    ASSERT_FALSE(w->theText[1].info);
    // Called with no index, loadInfo covers both sections; the empty one gets a record too, with 0
    // pages instead of one rounded up.
    loadInfo(*w);
    const infoClass &info = *w->theText[1].info;
    EXPECT_EQ(info.characterQuantity, 17) << "the untrimmed text";
    EXPECT_EQ(info.wordQuantity, 3);
    EXPECT_EQ(info.paragraphQuantity, 1);
    EXPECT_EQ(info.sentenceQuantity, 2);
    EXPECT_EQ(info.pageQuantity, 1);
    ASSERT_TRUE(w->theText[2].info);
    EXPECT_EQ(w->theText[2].info->wordQuantity, 0);
    EXPECT_EQ(w->theText[2].info->pageQuantity, 0);

    // Two sections make theText three entries long, so 0 and 3 lie just outside the valid range of
    // 1 to 2.
    loadInfo(*w, 0);
    loadInfo(*w, 3);
    EXPECT_EQ(w->theText.size(), 3) << "an index naming no section changes nothing";
}

TEST_F(StatisticsTest, AnEditThatKeepsTheLengthIsRecountedToo)
{
    docWindow *w = documentWith({QStringLiteral("One"), QStringLiteral("Two")},
                                {QStringLiteral("aaa bbb"), QStringLiteral("x")});
    w->topicsList->setListIndex(0);
    loadInfo(*w, 1);
    ASSERT_EQ(w->theText[1].info->wordQuantity, 2);

    // Type a letter over the blank: same length, one word less.
    select(w, 3, 1);
    w->wpText->setSelText(QStringLiteral("a"));
    // There is no loadInfo call after the edit: leaving the row must itself store the field's text
    // in theText[1] and recount it. A check on length alone would miss this edit, as both texts
    // have 7 characters.
    w->topicsList->setListIndex(1);
    const infoClass &info = *w->theText[1].info;
    EXPECT_EQ(w->theText[1].text, QStringLiteral("aaaabbb"));
    EXPECT_EQ(info.characterQuantity, 7);
    EXPECT_EQ(info.wordQuantity, 1);
}

TEST_F(StatisticsTest, CountsReadWithTheDocumentShowUntilTheSectionIsNextUpdated)
{
    docWindow *w = documentWith({QStringLiteral("One"), QStringLiteral("Two")},
                                {QStringLiteral("a b c"), QStringLiteral("d e")});
    // As the document reader leaves a record: counts from the file, not taken in this run.
    infoClass stored;
    stored.characterQuantity = 5;
    // "a b c" has 3 words, so 40 can only come from the stored record.
    stored.wordQuantity = 40;
    stored.paragraphQuantity = 4;
    stored.sentenceQuantity = 4;
    stored.pageQuantity = 1;
    w->theText[1].info = stored;

    Statistics::gatherStats(*w, true);
    EXPECT_EQ(GlobalsModule::gStats[1].words, 40) << "the stored counts are shown, not recounted";

    loadInfo(*w, 1);
    EXPECT_EQ(w->theText[1].info->wordQuantity, 3);
    EXPECT_EQ(w->theText[1].info->paragraphQuantity, 1);
}

TEST_F(StatisticsTest, PageCountsFollowTheWordsPerPageAtEveryUpdate)
{
    QString many;
    for (int i = 0; i < 251; ++i)
        many += QStringLiteral("w ");
    docWindow *w = documentWith({QStringLiteral("One"), QStringLiteral("Many")}, {QStringLiteral("word"), many});
    loadInfo(*w);
    EXPECT_EQ(w->theText[1].info->pageQuantity, 1);
    EXPECT_EQ(w->theText[2].info->pageQuantity, 2);

    // The texts stay as they are and only the divisor changes: 251 words at 250 a page round up to
    // 2 pages, at 100 a page to 3.
    GlobalsModule::gWordsPerPage = 100;
    loadInfo(*w);
    EXPECT_EQ(w->theText[2].info->pageQuantity, 3) << "pages recomputed without a recount";

    GlobalsModule::gWordsPerPage = 0;
    loadInfo(*w);
    EXPECT_EQ(w->theText[2].info->pageQuantity, 2) << "0 words per page counts as 250";
    GlobalsModule::gWordsPerPage = -3;
    loadInfo(*w);
    EXPECT_EQ(w->theText[2].info->pageQuantity, 2);
}
