// A document written now, with runs in styles, read by the section reader of before runs kept
// their styles (built into this program in place of today's): its text and looks come through
// whole. The file is what the writer writes today (the storage tests check that it still is).

#include "tests/storage/StorageTestSupport.h"

TEST_F(StorageTest, AReaderFromBeforeRunsKeptStylesReadsTheTextAndLooksWhole)
{
    docWindow *w = open(fixturePath(QStringLiteral("style-ties-1.3.ovx")));
    ASSERT_TRUE(w);
    ASSERT_EQ(w->theText.size(), 3);
    EXPECT_EQ(w->theText[1].name, QStringLiteral("Section 1"));
    const StyledText first = styled({run(QStringLiteral("The "), QStringLiteral("Times")),
                                     run(QStringLiteral("Aurora"), QStringLiteral("Times"), 12, false, true),
                                     run(QStringLiteral(" and "), QStringLiteral("Times")),
                                     run(QStringLiteral("Aurora"), QStringLiteral("Times"), 12, false, true)});
    const StyledText second = styled({run(QStringLiteral("Chapter <one> & \"two\""), QStringLiteral("Geneva"), 18, true)});
    EXPECT_EQ(*w->theText[1].sText, first);
    EXPECT_EQ(*w->theText[2].sText, second);
    EXPECT_EQ(w->theText[1].text, first.Text());
}
