/*
 * Feeds short pieces of RTF to the reader and checks what each control word does to the text and
 * to the formatting. textOf wraps a body in a minimal document and returns its text, while
 * lastState returns the last formatting state that a RecordingTarget received. Where whole runs
 * matter, the styled text is compared through runSummary, which writes a run as text, flags, size
 * and font. Many inputs leave out the closing brace, so the reader also has to cope with the end
 * of the data inside a group.
 */
#include "RtfTestSupport.h"

using namespace rtftest;

namespace {

QString textOf(const QByteArray &body)
{
    return read("{\\rtf1\\ansi " + body + "}").text();
}

// An empty list gives a default state, because back() must not be called on it. The inputs end in
// a letter so that there is text carrying the formatting to be checked.
RtfState lastState(const QByteArray &rtf)
{
    RecordingTarget t;
    readInto(t, rtf);
    return t.states.empty() ? RtfState() : t.states.back();
}

} // namespace

TEST(RtfControlWords, SwitchesAreOnOnlyForOne)
{
    const char *words[] = {"b", "i", "ul", "outl", "shad", "caps", "smcaps", "scaps"};
    for (const char *w : words) {
        for (int n : {-1, 0, 1, 2}) {
            QByteArray rtf = QByteArray("{\\rtf1 \\") + w;
            // For 1 the number is left out, so the case tests that a bare \b counts as \b1. The
            // other values are written, and \b2 must leave the switch off just as \b0 does.
            if (n != 1)
                rtf += QByteArray::number(n);
            rtf += " x";
            const RtfState s = lastState(rtf);
            const bool on = s.bold || s.italic || s.underline || s.outline || s.shadow
                || s.capitals || s.smallcapitals;
            EXPECT_EQ(on, n == 1) << w << n;
        }
    }
}

TEST(RtfControlWords, SizesSpacingAndAlignment)
{
    // \fs counts half points, so 23 is 11.5; \expnd counts quarter points, so -2 is -0.5.
    // Alignment runs from 1 to 4, and \pard goes back to 1.
    EXPECT_EQ(lastState("{\\rtf1 \\fs23 x").textsize, 11.5);
    EXPECT_EQ(lastState("{\\rtf1 \\fs x").textsize, 1); // half a point: below the application's range
    EXPECT_EQ(lastState("{\\rtf1 \\fs4000 x").textsize, 1000);
    EXPECT_EQ(lastState("{\\rtf1 \\expnd-2 x").expanded, -0.5);
    EXPECT_EQ(lastState("{\\rtf1 \\qc x").alignment, 2);
    EXPECT_EQ(lastState("{\\rtf1 \\qr x").alignment, 3);
    EXPECT_EQ(lastState("{\\rtf1 \\qj x").alignment, 4);
    EXPECT_EQ(lastState("{\\rtf1 \\qc\\pard x").alignment, 1);
    EXPECT_TRUE(lastState("{\\rtf1 \\uldb x").underline);
    EXPECT_FALSE(lastState("{\\rtf1 \\ul\\ulnone x").underline);
    // Colours without a colour table stay as they were.
    EXPECT_EQ(lastState("{\\rtf1 \\cf3 x").foregroundcolor, Color(0, 0, 0));
}

TEST(RtfControlWords, WordsThatWriteText)
{
    struct Case {
        const char *body;
        QString text;
    } cases[] = {
        {"a\\tab b", QStringLiteral("a\tb")},
        {"a\\par b\\line c", QStringLiteral("a\rb\rc")},
        {"a\\cell b\\cell\\row c", QStringLiteral("a\tb\rc")},
        {"\\intbl a\\par\\cell b\\par c\\par\\cell\\row d\\par", QStringLiteral("a\tb\rc\rd\r")},
        {"a\\page\\column b", QStringLiteral("ab")},
        {"a\\sect b", QStringLiteral("a\rb")},
        {"a\\~b", QStringLiteral("a\u00A0b")},
        {"a\\_b\\-c", QStringLiteral("a-bc")},
        {"\\emdash\\endash\\bullet", QStringLiteral("\u2014\u2013\u2022")},
        {"\\lquote\\rquote\\ldblquote\\rdblquote", QStringLiteral("\u2018\u2019\u201C\u201D")},
        {"\\{\\}\\\\", QStringLiteral("{}\\")},
        {"a\\\nb", QStringLiteral("a\rb")},
        {"\\u8212\\'97x", QStringLiteral("\u2014x")},
        {"\\u8212?x", QStringLiteral("\u2014x")},
        {"\\u8212\\par x", QStringLiteral("\u2014x")},
        {"\\uc0\\u8212?x", QStringLiteral("\u2014?x")},
        {"\\uc2\\u8212\\'81\\'82x", QStringLiteral("\u2014x")},
        {"{\\uc3\\u8212ab}x", QStringLiteral("\u2014x")},      // never past a brace
        {"{\\uc2 {\\u8212abx}}", QStringLiteral("\u2014x")},    // inherited
        {"{\\uc2 }\\u8212abx", QStringLiteral("\u2014bx")},     // and dropped with its group
        {"\\u-10179?\\u-8704?!", QStringLiteral("😀!")},          // a surrogate pair joins
        {"\\u-10179?x", QStringLiteral("\uFFFDx")},              // a lone surrogate
        {"\\unknownword12 x\\unknown y", QStringLiteral("xy")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(textOf(c.body), c.text) << c.body;
}

TEST(RtfControlWords, SkippedGroupsLeaveNoTextAndNoFormatting)
{
    // In a field the instruction is dropped and the result kept, with or without \* before
    // \fldinst, so "a3b" remains. The words inside a skipped group must not reach the text around
    // it.
    struct Case {
        const char *body;
        QString text;
    } cases[] = {
        {"a{\\*\\unknowndest \\b hidden}b", QStringLiteral("ab")},
        {"a{\\pict\\pngblip 89504e47}b", QStringLiteral("ab")},
        {"a{\\footnote note}b", QStringLiteral("ab")},
        {"a{\\annotation note}b", QStringLiteral("ab")},
        {"a{\\nonshppict{\\pict 00}}b", QStringLiteral("ab")},
        {"a{\\header head}{\\footerr foot}b", QStringLiteral("ab")},
        {"a{\\info{\\title t}}b", QStringLiteral("ab")},
        {"a{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}b", QStringLiteral("a3b")},
        {"a{\\field{\\fldinst PAGE}{\\fldrslt 3}}b", QStringLiteral("a3b")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(textOf(c.body), c.text) << c.body;

    // Formatting set inside a destination's group ends with it.
    const auto t = read("{\\rtf1 {\\b\\footnote x}after}");
    ASSERT_EQ(t.styledText().StyleRunCount(), 1);
    EXPECT_FALSE(t.styledText().StyleRun(0).Bold);
    // Closing the colour table must restore the state of the group around it and not reset it: x
    // is still bold, and y, after the outer group, is not.
    const auto f = read("{\\rtf1 {\\b {\\colortbl;\\red1;}x}y}");
    EXPECT_EQ(runSummary(f.styledText()), (QStringList{"x|B 12 System", "y| 12 System"}));
}

TEST(RtfControlWords, DefaultFontComesFromTheTable)
{
    TestFonts fonts;
    const QByteArray table = "{\\fonttbl{\\f0\\froman Times New Roman;}{\\f3\\fswiss Arial;}}";
    // \deff3 stands before the table it refers to, so the number has to be kept until the table
    // has been read. Arial comes out as Helvetica, so names are matched to the fonts set up for
    // the test.
    EXPECT_EQ(lastState("{\\rtf1\\deff3" + table + " x").font, u"Helvetica");
    // After the table \deff3 comes too late: the text has the font of \f0 and not that of \f3.
    EXPECT_EQ(lastState("{\\rtf1" + table + "\\deff3 x").font, u"Times New Roman");
    EXPECT_EQ(lastState("{\\rtf1 \\f3 x").font, u"System"); // no table: nothing changes
    // A table cut off by the end of the file is dropped.
    RtfParser parser;
    RtfStyledTarget target;
    RtfInput input(QByteArray("{\\rtf1{\\fonttbl{\\f0 Times;}"));
    parser.Parse(input, target);
    EXPECT_EQ(parser.fonttable, nullptr);
}

TEST(RtfControlWords, StylesApplyTheirBaseChainOnceAndOnlyFormatting)
{
    // Styles 5 and 6 name each other as base and style 7 names itself, so following the chain must
    // stop at a style already applied.
    const QByteArray sheet = "{\\stylesheet{\\s0\\fs20\\i Normal;}{\\s1\\sbasedon0\\b\\fs28 Head;}"
                             "{\\s5\\sbasedon6\\ul Five;}{\\s6\\sbasedon5\\b Six;}"
                             "{\\s7\\sbasedon7\\par\\tab\\i Seven;}}";
    // The base goes first and the style after it: \fs20 and italic come from style 0, then \fs28
    // replaces the size, giving 14 points.
    const auto head = lastState("{\\rtf1" + sheet + "\\s1 x");
    EXPECT_TRUE(head.bold);
    EXPECT_TRUE(head.italic);    // from the base
    EXPECT_EQ(head.textsize, 14); // the style's own size overrides the base's
    // Underline is the style's own and bold comes from style 6, whose link back to 5 is not
    // followed again.
    const auto cycle = lastState("{\\rtf1" + sheet + "\\s5 x");
    EXPECT_TRUE(cycle.bold && cycle.underline);
    // Text-writing words recorded in an entry are not replayed.
    EXPECT_EQ(textOf(sheet + "\\s7 x"), u"x");
    EXPECT_EQ(textOf(sheet + "\\s99 x"), u"x");
}

// East Asian text after \dbch takes the associated bold, italic, size and font (\ab, \ai, \afs,
// \af) as word processors write them; \loch and \hich go back to the ordinary ones, and text
// outside \dbch never sees them.
TEST(RtfControlWords, DoubleByteTextTakesTheAssociatedProperties)
{
    TestFonts fonts;
    // The base is Helvetica at 12 points. In the second group \afs20, \ab and \af1 make the
    // character and the space after it bold, 10 points and Geneva. The third group sets associated
    // values without \dbch, and the fourth leaves \dbch through \loch, so both keep the base style
    // and join with the final CR into one run.
    const QByteArray rtf = "{\\rtf1\\ansi\\uc1{\\fonttbl{\\f0 Helvetica;}{\\f1 Geneva;}}\\f0\\fs24 "
                           "{\\fs20\\b Three }{\\dbch\\afs20\\ab\\af1\\dbch \\u20013\\'3f }"
                           "{\\ab\\afs40 plain }{\\dbch\\afs36\\ai\\loch late}\\par}";
    EXPECT_EQ(runSummary(read(rtf).styledText()),
              (QStringList{"Three |B 10 Helvetica", QStringLiteral("\u4E2D |B 10 Geneva"), "plain late\r| 12 Helvetica"}));
}
