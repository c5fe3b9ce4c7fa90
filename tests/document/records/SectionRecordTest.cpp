/*
 * Checks the section record and its information record: what a new one holds, and what duplicate
 * carries over. Styled text, information and the dates inside the information are all optional, so
 * the copies are tested both with and without them. The main rule is that a duplicate shares
 * nothing with its source, and a change on either side must stay there. fullSection supplies the
 * filled-in source for the tests that need one.
 */
#include "RecordTestSupport.h"

#include "src/document/records/TextClass.h"
#include "src/document/records/infoClass.h"

#include <gtest/gtest.h>

#include <QVariant>

namespace {

// Bold comes before the colour here, and italic and underline keep their defaults; a test that
// needs them sets them on the returned run.
StyleRun run(const QString &text, const QString &font, int size, bool bold, Color color)
{
    StyleRun r;
    r.Text = text;
    r.Font = font;
    r.Size = size;
    r.Bold = bold;
    r.TextColor = color;
    return r;
}

// A section with every field set away from its initial value.
TextClass fullSection()
{
    TextClass t;
    t.name = "Chapter One";
    t.text = "Hello world";
    t.selStart = 3;
    t.selLength = 4;
    t.scrollPosition = 7;
    t.bgColor = Color(10, 20, 30);
    StyledText st;
    // The two runs together spell the plain text, "Hello " with 6 characters and "world" with 5,
    // 11 in all. The run boundary lets the tests see whether order and attributes survive a copy.
    st.AppendStyleRun(run("Hello ", "Geneva", 12, true, Color(255, 0, 0)));
    st.AppendStyleRun(run("world", "Monaco", 9, false, Color(0, 0, 255)));
    t.sText = st;
    infoClass info;
    info.description = "d";
    info.version = "v";
    info.label = "l";
    info.theColor = Color(1, 2, 3);
    info.author = "a";
    info.created = Date(2026, 12, 21, 10, 30, 0);
    info.modified = Date(2026, 12, 22, 11, 0, 5);
    info.keystrokes = 11;
    info.timeEditing = 12;
    info.wordQuantity = 2;
    info.paragraphQuantity = 1;
    info.TotalTimeEditing = 13;
    info.wordAverage = 14;
    info.sentenceQuantity = 1;
    info.pageQuantity = 1;
    info.characterQuantity = 11;
    t.info = info;
    return t;
}

} // namespace

TEST(SectionRecord, ANewSectionHasItsInitialValues)
{
    const TextClass t;
    expectFields({
        {"name", t.name, QString()},
        {"text", t.text, QString()},
        {"selStart", t.selStart, 0},
        {"selLength", t.selLength, 0},
        {"sText present", t.sText.has_value(), false},
        {"info present", t.info.has_value(), false},
        {"scrollPosition", t.scrollPosition, 0},
        {"bgColor", rgb(t.bgColor), 0u},
    });
    // Black stands for "no colour" here, so a section cannot be marked black.
    EXPECT_TRUE(t.hasNoRowColor()) << "a new section's row shows no colour mark";
}

TEST(SectionRecord, ARowColourIsOnlyBlackWhenAllThreeComponentsAreZero)
{
    // Sets one component at a time to the smallest value above zero, so a check that looked at
    // only one or two of them would fail.
    for (Color c : {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)}) {
        TextClass t;
        t.bgColor = c;
        EXPECT_FALSE(t.hasNoRowColor()) << int(c.Red) << int(c.Green) << int(c.Blue);
    }
}

TEST(SectionRecord, ANewInformationRecordHasEmptyStringsBlackNoDatesAndZeros)
{
    const infoClass i;
    // The dates are tested for presence and not for a value: a record that was never dated has
    // none, which differs from any real date.
    expectFields({
        {"description", i.description, QString()},
        {"version", i.version, QString()},
        {"label", i.label, QString()},
        {"theColor", rgb(i.theColor), 0u},
        {"author", i.author, QString()},
        {"created present", i.created.has_value(), false},
        {"modified present", i.modified.has_value(), false},
        {"keystrokes", i.keystrokes, 0},
        {"timeEditing", i.timeEditing, 0},
        {"wordQuantity", i.wordQuantity, 0},
        {"paragraphQuantity", i.paragraphQuantity, 0},
        {"TotalTimeEditing", i.TotalTimeEditing, 0},
        {"wordAverage", i.wordAverage, 0},
        {"sentenceQuantity", i.sentenceQuantity, 0},
        {"pageQuantity", i.pageQuantity, 0},
        {"characterQuantity", i.characterQuantity, 0},
    });
}

TEST(SectionRecord, DuplicateCopiesEveryField)
{
    // The source is const, so duplicate must not fill in or alter anything on the section it
    // copies.
    const TextClass source = fullSection();
    const TextClass copy = source.duplicate();
    expectFields({
        {"name", copy.name, source.name},
        {"text", copy.text, source.text},
        {"selStart", copy.selStart, 3},
        {"selLength", copy.selLength, 4},
        {"scrollPosition", copy.scrollPosition, 7},
        {"bgColor", rgb(copy.bgColor), rgb(Color(10, 20, 30))},
    });
    // Stops before the dereference below, which is undefined on an empty optional. The comparison
    // is of the contents of both styled texts.
    ASSERT_TRUE(copy.sText.has_value());
    EXPECT_EQ(*copy.sText, *source.sText) << "all runs in order, with their attributes";
    ASSERT_TRUE(copy.info.has_value());
    EXPECT_EQ(*copy.info, *source.info) << "all sixteen fields";
    EXPECT_TRUE(copy == source);
}

// A section whose styled text was never built (read as plain text, never shown) stays so: its copy
// has its text and no styled text, which would stand in for the text when shown.
TEST(SectionRecord, DuplicateOfASectionWithoutStyledTextOrInformationKeepsItsText)
{
    TextClass source;
    source.name = "Plain";
    source.text = "plain";
    // The two optional parts behave differently: the copy gets an empty information record where
    // the source had none, but styled text that is missing stays missing.
    const TextClass copy = source.duplicate();
    ASSERT_TRUE(copy.info.has_value());
    EXPECT_EQ(*copy.info, infoClass());
    EXPECT_EQ(copy.text, "plain");
    EXPECT_FALSE(copy.sText.has_value()) << "no empty styled text in place of the text";
    // Holds although the copy has an information record and the source has none, so sameContent
    // does not count that difference.
    EXPECT_TRUE(copy.sameContent(source));
    EXPECT_FALSE(source.info.has_value()) << "the source is left as it was";
    EXPECT_FALSE(source.sText.has_value());
}

TEST(SectionRecord, DuplicateIsDeepBothWays)
{
    TextClass source = fullSection();
    TextClass copy = source.duplicate();

    // Changes the copy at each depth: the styled text, a number in the information, and a date
    // inside it. The range 0 to 11 covers the whole text, so both runs are touched.
    copy.sText->setBold(0, 11, false);
    copy.sText->setFont(0, 5, "Times");
    copy.info->wordQuantity = 99;
    copy.info->created->setYear(1999);
    copy.info->modified.reset();
    EXPECT_TRUE(source.sText->StyleRun(0).Bold);
    EXPECT_EQ(source.sText->StyleRun(0).Font, "Geneva");
    EXPECT_EQ(source.info->wordQuantity, 2);
    EXPECT_EQ(source.info->created->Year(), 2026);
    EXPECT_TRUE(source.info->modified.has_value());

    // The same in the other direction, after the copy has already been changed. The created day
    // must still be 21 in the copy once the source has moved to day 1.
    source.sText->setItalic(0, 11, true);
    source.info->paragraphQuantity = 42;
    source.info->created->setDay(1);
    EXPECT_FALSE(copy.sText->StyleRun(0).Italic);
    EXPECT_EQ(copy.info->paragraphQuantity, 1);
    EXPECT_EQ(copy.info->created->Day(), 21);
}

TEST(SectionRecord, DuplicateCopiesTheSevenRunAttributesOnly)
{
    TextClass source;
    StyledText st;
    // Sets nine properties, of which seven are to be carried over: text, font, size, colour, bold,
    // italic and underline.
    StyleRun r = run("x", "Geneva", 10, true, Color(1, 2, 3));
    r.Italic = true;
    r.Underline = true;
    r.Outline = true;
    r.Shadow = true;
    st.AppendStyleRun(r);
    source.sText = st;
    // Kept by value because the duplicate is a temporary that is gone at the end of this
    // statement; a reference or pointer into it would dangle.
    const StyleRun copied = source.duplicate().sText->StyleRun(0);
    EXPECT_EQ(copied.Font, "Geneva");
    EXPECT_EQ(copied.Size, 10);
    EXPECT_TRUE(copied.Bold && copied.Italic && copied.Underline);
    EXPECT_EQ(copied.TextColor, Color(1, 2, 3));
    EXPECT_EQ(copied.Text, "x");
    EXPECT_FALSE(copied.Outline || copied.Shadow) << "the classic extra face bits are not copied";
}

TEST(SectionRecord, InformationDuplicateKeepsACreatedDateWithoutAModifiedOne)
{
    infoClass source;
    // Larger than 2147483647, so the count of seconds would not fit a signed 32-bit integer. The
    // check below is exact, with no tolerance. Only created is set, as each date has to be copied
    // without regard to the other.
    source.created = Date::fromTotalSeconds(3'900'000'000.0);
    const infoClass copy = source.duplicate();
    ASSERT_TRUE(copy.created.has_value());
    EXPECT_EQ(copy.created->TotalSeconds(), 3'900'000'000.0);
    EXPECT_FALSE(copy.modified.has_value());
}

TEST(SectionRecord, InformationDuplicateOfARecordWithoutDatesHasNone)
{
    infoClass source;
    // A number is set so that the test can tell a copy without dates from a record that was not
    // copied at all.
    source.characterQuantity = 5;
    const infoClass copy = source.duplicate();
    EXPECT_FALSE(copy.created.has_value());
    EXPECT_FALSE(copy.modified.has_value());
    EXPECT_EQ(copy.characterQuantity, 5);
}
