/*
 * Checks how stored text records are split into fields and turned into values: first the field
 * reader itself, then the header and footer record, then the stylesheet record. Fields count from
 * 1, a field that is not there reads as empty, zero or false, and surplus fields have no effect.
 * The test of print-time values works on global state, so it sets the launch values both before
 * and after its work.
 */
#include "src/document/records/HeadFootRecord.h"
#include "src/document/records/StoredFields.h"

#include "src/document/records/PrintGlobals.h"
#include "src/document/records/pSnippetClass.h"
#include "src/document/records/styleClass.h"
#include "src/stylesheets/Stylesheets.h"

#include <QLocale>

#include <clocale>

#include <gtest/gtest.h>

namespace {

TEST(StoredFields, FieldsNumbersAndFlagsAreReadTheOneWay)
{
    struct Case { const char *text; int integer; double real; bool flag; };
    // A number is read from the front of the field up to the first character that does not fit, so
    // "12pt" gives 12 and "pt12" gives 0. An integer too large for int is held at INT_MAX, while
    // the real value keeps its full size. Of the flag texts here, only a lone t or T is true.
    for (const Case &c : {Case{"12pt", 12, 12, false}, Case{"pt12", 0, 0, false}, Case{"", 0, 0, false},
                          Case{"-3", -3, -3, false}, Case{"1.5", 1, 1.5, false}, Case{" 7", 7, 7, false},
                          Case{"99999999999", INT_MAX, 99999999999.0, false}, Case{"t", 0, 0, true},
                          Case{"T", 0, 0, true}, Case{"TRUE", 0, 0, false}, Case{"yes", 0, 0, false}}) {
        SCOPED_TRACE(c.text);
        const StoredFields::Fields f(QString::fromLatin1(c.text), u'\t');
        EXPECT_EQ(f.integer(1), c.integer);
        EXPECT_DOUBLE_EQ(f.real(1), c.real);
        EXPECT_EQ(f.flag(1), c.flag);
        EXPECT_EQ(f.text(2), QString());
    }
    // Two separators in a row enclose an empty field and are not merged, so 20 is the third field,
    // not the second.
    const StoredFields::Fields blanks(QStringLiteral("10  20"), u' ');
    EXPECT_EQ(blanks.count(), 3);
    EXPECT_EQ(blanks.text(2), QString());
    EXPECT_EQ(blanks.integer(3), 20);
}

TEST(StoredFields, NumbersDoNotFollowTheLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The name is copied into a std::string because the pointer from setlocale may not stay valid
    // after the next setlocale call.
    const std::string cBefore = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // may be absent; the Qt default still differs
    const StoredFields::Fields f(QStringLiteral("1.5\t1,5"), u'\t');
    // Both values are read while the German settings are in force, and the checks wait until the
    // old ones are back. The comma is not a decimal sign in stored fields, so "1,5" stops at 1.
    const double point = f.real(1), comma = f.real(2);
    std::setlocale(LC_NUMERIC, cBefore.c_str());
    QLocale::setDefault(before);
    EXPECT_DOUBLE_EQ(point, 1.5);
    EXPECT_DOUBLE_EQ(comma, 1);
}

TEST(HeadFootRecord, NineFieldsFillElementZeroAndTheRule)
{
    struct Case {
        const char *stored;
        bool bold; Color colour; bool italic; const char *font; int size; bool underline;
        const char *text; bool line; int weight;
    };
    // The field order is bold, colour, italic, font, size, underline, text, rule, weight. The text
    // parts are stored with line feeds, since a tab would end the field, and come out joined by
    // tabs. In the second row the colour "255,0" has no blue part, which reads as 0. In the
    // fourth, "yes" and "TRUE" are not true flags, and the tenth and eleventh fields are ignored.
    const Case cases[] = {
        {"T\t10,20,30\tT\tTimes\t12\tT\tleft\ncentre\nright\tT\t2", true, RGB(10, 20, 30), true, "Times", 12,
         true, "left\tcentre\tright", true, 2},
        {"t\t255,0\tf\tGeneva\t14pt\tF\t#p\tF\t-1", true, RGB(255, 0, 0), false, "Geneva", 14, false, "#p", false, -1},
        {"T", true, RGB(0, 0, 0), false, "", 0, false, "", false, 0},
        {"F\t\tyes\tX\tpt\tTRUE\ta\tF\t1\tT\tT", false, RGB(0, 0, 0), false, "X", 0, false, "a", false, 1},
        {"F\t1,2,3\tF\tF\t9\tF\ttext\tT\t3\tfield ten\t11", false, RGB(1, 2, 3), false, "F", 9, false, "text", true, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        const pSnippetClass r = HeadFootRecord::read(QString::fromLatin1(c.stored));
        EXPECT_EQ(r.fontBold[0], c.bold);
        EXPECT_EQ(r.fontColor[0], c.colour);
        EXPECT_EQ(r.fontItalic[0], c.italic);
        EXPECT_EQ(r.fontName[0], QString::fromLatin1(c.font));
        EXPECT_EQ(r.fontSize[0], c.size);
        EXPECT_EQ(r.fontUnderline[0], c.underline);
        EXPECT_EQ(r.s[0], QString::fromLatin1(c.text));
        EXPECT_EQ(r.line, c.line);
        EXPECT_EQ(r.lineWeight, c.weight);
        EXPECT_EQ(r.runCount(), 0);
    }
}

TEST(HeadFootRecord, AnEmptyTextCopiesThePrintTimeValues)
{
    PrintGlobals::setLaunchValues();
    pSnippetClass footer;
    footer.fontName[0] = QStringLiteral("Palatino");
    footer.fontSize[0] = 9;
    footer.s[0] = QStringLiteral("#p\t\t#d");
    footer.line = true;
    footer.lineWeight = 4;
    footer.appendRun(StyleRun()); // a laid-out line's run is not a header value
    PrintGlobals::gPrintHeadFoot[1] = footer;
    pSnippetClass copy = HeadFootRecord::readOrPrintTime(QString(), 1);
    EXPECT_EQ(copy.fontName[0], "Palatino");
    EXPECT_EQ(copy.s[0], "#p\t\t#d");
    EXPECT_TRUE(copy.line);
    EXPECT_EQ(copy.lineWeight, 4);
    EXPECT_EQ(copy.runCount(), 0);
    // Writing to the copy shows that its text is not shared with the global footer.
    copy.s[0] = QStringLiteral("changed");
    EXPECT_EQ(PrintGlobals::gPrintHeadFoot[1]->s[0], "#p\t\t#d");
    // The record "T" is not empty, so its absent font field stays empty and does not fall back to
    // Palatino.
    EXPECT_EQ(HeadFootRecord::readOrPrintTime(QStringLiteral("T"), 1).fontName[0], QString());
    PrintGlobals::setLaunchValues();
}

TEST(StyleRecord, NineFieldsFillAStyle)
{
    struct Case { const char *stored; styleClass expected; };
    auto style = [](const char *font, int size, Color c, bool b, bool i, bool u, int fkey) {
        styleClass s;
        s.textFont = QString::fromLatin1(font);
        s.textSize = size;
        s.textColor = c;
        s.bold = b;
        s.italic = i;
        s.underline = u;
        s.fkey = fkey;
        return s;
    };
    // The field order is font, size, red, green, blue, bold, italic, underline, fkey. In the third
    // row the first five fields are empty, "1" in the italic field is not a true flag, -1 is the
    // fkey, and the tenth field is ignored.
    for (const Case &c : {Case{"Geneva\t12\t255\t0\t0\tT\tF\tT\t3", style("Geneva", 12, RGB(255, 0, 0), true, false, true, 3)},
                          Case{"Monaco\t9", style("Monaco", 9, Color(), false, false, false, 0)},
                          Case{"\t\t\t\t\tF\t1\t\t-1\textra", style("", 0, Color(), false, false, false, -1)},
                          Case{"", style("", 0, Color(), false, false, false, 0)}}) {
        SCOPED_TRACE(c.stored);
        styleClass read;
        Stylesheets::readStyleRecord(QString::fromLatin1(c.stored), read);
        EXPECT_EQ(read, c.expected);
    }
}

} // namespace
