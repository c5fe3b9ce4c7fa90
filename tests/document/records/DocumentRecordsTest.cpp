/*
 * Pins the starting values, the list layout and the copy behaviour of the style, printing, HTML
 * and header/footer records. Field tables go through expectFields, which compares QVariants and
 * names the field that differs; colours are packed into one number by rgb first. The header/footer
 * tests rest on one convention: element 0 of the seven parallel lists holds the record's own
 * values, while laid-out runs are appended from element 1 on. Pages follow the same convention,
 * with an unused element 0.
 */
#include "RecordTestSupport.h"

#include "src/document/records/AttributesClass.h"
#include "src/document/records/HTMLPrefsClass.h"
#include "src/document/records/docPrintingClass.h"
#include "src/document/records/pLineClass.h"
#include "src/document/records/pSnippetClass.h"
#include "src/document/records/styleClass.h"

#include "src/shared/PreferenceValues.h"

#include "platform/text/StyledText.h"

#include <gtest/gtest.h>

#include <QVariant>

namespace {

// Takes the three flags in the order bold, italic, underline. A swapped pair still compiles, so a
// new call has to be checked against this order.
StyleRun run(const QString &text, const QString &font, int size, Color color, bool bold,
             bool italic, bool underline)
{
    StyleRun r;
    r.Text = text;
    r.Font = font;
    r.Size = size;
    r.TextColor = color;
    r.Bold = bold;
    r.Italic = italic;
    r.Underline = underline;
    return r;
}

// A header record with all nine values set.
pSnippetClass header()
{
    // A fresh record already has an element 0 in each list, so the values can be assigned without
    // growing anything.
    pSnippetClass h;
    h.fontName[0] = "Geneva";
    h.fontSize[0] = 9;
    h.fontColor[0] = Color(0, 128, 255);
    h.fontItalic[0] = true;
    h.fontBold[0] = true;
    h.fontUnderline[0] = true;
    // Stored and compared as written: the tests expect the tabs and the # codes back unexpanded.
    h.s[0] = "Left\tCentre #s\tRight #p";
    h.line = true;
    h.lineWeight = 3;
    return h;
}

} // namespace

TEST(DocumentRecords, NewRecordsHoldTheEmptyValueOfEachField)
{
    const styleClass st;
    const docPrintingClass dp;
    const HTMLPrefsClass hp;
    const AttributesClass at;
    // rgb yields an unsigned value, so black is expected as 0u and not as a Color.
    expectFields({
        {"styleClass.textFont", st.textFont, QString()},
        {"styleClass.textSize", st.textSize, 0},
        {"styleClass.bold", st.bold, false},
        {"styleClass.italic", st.italic, false},
        {"styleClass.underline", st.underline, false},
        {"styleClass.textColor", rgb(st.textColor), 0u},
        {"styleClass.name", st.name, QString()},
        {"styleClass.fkey", st.fkey, 0},
        {"docPrintingClass.autoResize", dp.autoResize, 0},
        {"docPrintingClass.sectionsNewPage", dp.sectionsNewPage, false},
        {"docPrintingClass.lineSpacing", dp.lineSpacing, 0.0},
        {"docPrintingClass.leftMargin", dp.leftMargin, 0},
        {"docPrintingClass.rightMargin", dp.rightMargin, 0},
        {"docPrintingClass.topMargin", dp.topMargin, 0},
        {"docPrintingClass.bottomMargin", dp.bottomMargin, 0},
        {"docPrintingClass.useHeader", dp.useHeader, false},
        {"docPrintingClass.useFooter", dp.useFooter, false},
        {"HTMLPrefsClass.oneFile", hp.oneFile, false},
        {"HTMLPrefsClass.generateTOC", hp.generateTOC, false},
        {"HTMLPrefsClass.keepFonts", hp.keepFonts, false},
        {"HTMLPrefsClass.lcase", hp.lcase, false},
        {"HTMLPrefsClass.templateName", hp.templateName, QString()},
        {"AttributesClass.textColor", rgb(at.textColor), 0u},
        {"AttributesClass.bold", at.bold, false},
        {"AttributesClass.italic", at.italic, false},
        {"AttributesClass.underline", at.underline, false},
        {"AttributesClass.textfont", at.textfont, QString()},
        {"AttributesClass.textsize", at.textsize, 0},
    });
}

TEST(DocumentRecords, ANewDocumentsHTMLSettings)
{
    // Not the same as a default-built HTMLPrefsClass: oneFile and lcase are true here and false in
    // a bare record. Code that builds a bare record for a new document would lose both settings.
    const HTMLPrefsClass hp = newDocumentHTMLPrefs();
    expectFields({
        {"oneFile", hp.oneFile, true},
        {"generateTOC", hp.generateTOC, false},
        {"keepFonts", hp.keepFonts, false},
        {"lcase", hp.lcase, true},
        {"templateName", hp.templateName, QString()},
    });
}

TEST(DocumentRecords, TheNormalStyleTakesTheApplicationsDefaultFontAndSize)
{
    // These two defaults are shared by the whole process and this test has no fixture to reset
    // them, so the old values are kept here. They go back right after the call, before the checks,
    // so later tests find them as they were.
    const QString font = GlobalsModule::gDefaultFont;
    const int size = GlobalsModule::gDefaultSize;
    GlobalsModule::gDefaultFont = "Palatino";
    GlobalsModule::gDefaultSize = 14;
    const styleClass st = newNormalStyle();
    GlobalsModule::gDefaultFont = font;
    GlobalsModule::gDefaultSize = size;
    // The key is -1 here although a bare styleClass holds 0. Since 0 is itself a valid shortcut
    // digit, a Normal style left at 0 would claim that shortcut.
    expectFields({
        {"name", st.name, QString("Normal")},
        {"textFont", st.textFont, QString("Palatino")},
        {"textSize", st.textSize, 14},
        {"textColor", rgb(st.textColor), 0u},
        {"bold", st.bold, false},
        {"italic", st.italic, false},
        {"underline", st.underline, false},
        {"fkey", st.fkey, -1},
    });
    EXPECT_FALSE(st.hasShortcut());
}

TEST(DocumentRecords, OnlyTheDigitsZeroToNineAreShortcuts)
{
    const struct {
        int fkey;
        bool shortcut;
    } cases[] = {{-1, false}, {-2, false}, {0, true}, {3, true}, {9, true}, {10, false}, {57, false}};
    for (const auto &c : cases) {
        styleClass st;
        st.fkey = c.fkey;
        EXPECT_EQ(st.hasShortcut(), c.shortcut) << "fkey " << c.fkey;
    }
}

TEST(HeadFootRecord, ANewRecordHasSevenListsHoldingOneEmptyElement)
{
    // Const on purpose: reading element 0 and calling runCount or headFootPrefsOf must work
    // without changing the record.
    const pSnippetClass p;
    expectFields({
        {"fontName size", int(p.fontName.size()), 1},
        {"fontSize size", int(p.fontSize.size()), 1},
        {"fontColor size", int(p.fontColor.size()), 1},
        {"fontItalic size", int(p.fontItalic.size()), 1},
        {"fontBold size", int(p.fontBold.size()), 1},
        {"fontUnderline size", int(p.fontUnderline.size()), 1},
        {"s size", int(p.s.size()), 1},
        {"fontName(0)", p.fontName[0], QString()},
        {"fontSize(0)", p.fontSize[0], 0},
        {"fontColor(0)", rgb(p.fontColor[0]), 0u},
        {"fontItalic(0)", p.fontItalic[0], false},
        {"fontBold(0)", p.fontBold[0], false},
        {"fontUnderline(0)", p.fontUnderline[0], false},
        {"s(0)", p.s[0], QString()},
        {"line", p.line, false},
        {"lineWeight", p.lineWeight, 0},
    });
    // The one element present is element 0, which is not a run, so the count is the list size less
    // one: 1 - 1 = 0.
    EXPECT_EQ(p.runCount(), 0);
    EXPECT_EQ(headFootPrefsOf(p), AppPrefs::HeadFootPrefs()) << "readable before anything is stored";
}

TEST(HeadFootRecord, ALaidOutLineOfThreeRunsLeavesElementZeroEmpty)
{
    pSnippetClass line;
    // The first appended run lands at index 1, the second at 2 and the third at 3. Each run
    // differs in font, size, colour and flags, so a value stored at the wrong index shows up.
    line.appendRun(run("One ", "Geneva", 12, Color(255, 0, 0), true, false, false));
    line.appendRun(run("two ", "Monaco", 9, Color(0, 255, 0), false, true, false));
    line.appendRun(run("three", "Times", 14, Color(0, 0, 255), false, false, true));
    EXPECT_EQ(line.runCount(), 3);
    // Three runs plus element 0 make 4. The lists are read by a common index, so one that is not
    // grown with the others would pair a run's text with another run's font or miss it altogether.
    for (qsizetype size : {line.fontName.size(), line.fontSize.size(), line.fontColor.size(),
                           line.fontItalic.size(), line.fontBold.size(), line.fontUnderline.size(),
                           line.s.size()})
        EXPECT_EQ(size, 4) << "the seven lists keep one upper bound";
    EXPECT_EQ(headFootPrefsOf(line), AppPrefs::HeadFootPrefs()) << "element 0 holds nothing";
    // Index 2 is the second run, "two " in 9 point Monaco. Its bold flag is false while that of
    // index 1 is true, which shows the flags are kept per run.
    expectFields({
        {"s(2)", line.s[2], QString("two ")},
        {"fontName(2)", line.fontName[2], QString("Monaco")},
        {"fontSize(2)", line.fontSize[2], 9},
        {"fontColor(2)", rgb(line.fontColor[2]), rgb(Color(0, 255, 0))},
        {"fontItalic(2)", line.fontItalic[2], true},
        {"fontBold(1)", line.fontBold[1], true},
        {"fontBold(2)", line.fontBold[2], false},
        {"fontUnderline(3)", line.fontUnderline[3], true},
        {"s(3)", line.s[3], QString("three")},
    });
}

TEST(HeadFootRecord, CopyingAHeaderTakesTheNineValuesOnly)
{
    const pSnippetClass source = header();
    pSnippetClass target;
    // Gives the target a run of its own at index 1, so that the copy can be seen to leave it
    // alone.
    target.appendRun(run("kept", "Courier", 10, Color(9, 9, 9), false, false, false));
    // The target comes first, the source second.
    copyHeadFootValues(target, source);
    EXPECT_EQ(headFootPrefsOf(target), headFootPrefsOf(source));
    EXPECT_EQ(target.runCount(), 1) << "further elements are neither read nor changed";
    EXPECT_EQ(target.s[1], "kept");
    EXPECT_EQ(target.fontName[1], "Courier");
}

TEST(HeadFootRecord, ARecordWithoutElementZeroReadsEmptyAndGetsItBack)
{
    // Only two of the lists are emptied; the others keep their element 0. Each list therefore has
    // to be checked on its own, as the size of one says nothing about the next.
    pSnippetClass broken;
    broken.s.clear();
    broken.fontSize.clear();
    EXPECT_EQ(headFootPrefsOf(broken).s, "");
    EXPECT_EQ(headFootPrefsOf(broken).fontSize, 0);
    copyHeadFootValues(broken, header());
    // Stops the test here if the element did not come back, because s[0] on the next line needs
    // it. value(0) further down returns a default when the index is missing, so it needs no such
    // guard.
    ASSERT_EQ(broken.s.size(), 1);
    EXPECT_EQ(broken.s[0], "Left\tCentre #s\tRight #p");
    EXPECT_EQ(broken.fontSize.value(0), 9);
}

TEST(HeadFootRecord, PairsHoldRecordsOfTheirOwn)
{
    // Index 0 holds the header and index 1 the footer, each as an optional record.
    HeadFootPair first{header(), pSnippetClass()};
    HeadFootPair second;
    EXPECT_FALSE(second[0].has_value()) << "an entry is none until a record is put in it";
    // Assigning a pair has to copy its records. If the two pairs shared them, the changes made
    // through second would appear in first.
    second = first;
    second[0]->s[0] = "changed";
    second[0]->line = false;
    EXPECT_EQ(first[0]->s[0], "Left\tCentre #s\tRight #p");
    EXPECT_TRUE(first[0]->line);
}

TEST(PageRecord, ANewPageHoldsOnlyItsUnusedElementZero)
{
    pLineClass page;
    ASSERT_EQ(page.lines.size(), 1);
    EXPECT_FALSE(page.lines[0].has_value());
    EXPECT_EQ(page.lineCount(), 0);
    // Two appended lines take indexes 1 and 2, so the list size is 3 and lineCount is 2.
    page.lines.append(pSnippetClass());
    page.lines.append(pSnippetClass());
    EXPECT_EQ(page.lineCount(), 2);
}
