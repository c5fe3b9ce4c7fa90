#include "RtfTestSupport.h"

#include "src/interchange/rtf/RtfImport.h"
#include "src/interchange/rtf/rtfProgressWindow.h"

#include <algorithm>

using namespace rtftest;

TEST(RtfFixtures, TextOfEachFile)
{
    TestFonts fonts;
    struct Case {
        const char *file;
        QString text;
    } cases[] = {
        {"hello-world.rtf", QStringLiteral("Hello, world.\r")},
        {"bold-group.rtf", QStringLiteral("Plain bold after.")},
        {"destinations.rtf", QStringLiteral("Body one two three four.")},
        {"unicode-uc.rtf", QStringLiteral("A€B €C éD éE 😀F\uF020?GéH")},
        {"codepage-1251.rtf", QStringLiteral("Привет а й")},
        {"shiftjis-font.rtf", QStringLiteral("Latin 日本: é")},
        {"mac-roman.rtf", QStringLiteral("Café – •")},
        {"fields.rtf", QStringLiteral("See the site and 7 end.")},
        // A row is one line, its cells joined by tabs.
        {"table-cells.rtf", QStringLiteral("Name\tAge\rAnn\t42\rAfter.")},
        // pandoc ends each cell's last paragraph with \par: part of the cell end; a cell's
        // paragraphs before it stay; an empty cell keeps its place.
        {"pandoc-table-cells.rtf", QStringLiteral("One\rmore\t\tThree\rAfter.\r")},
        {"special-chars.rtf",
         QStringLiteral("a\tb\u00A0c-de—f–g•h‘i’j“k”l{m}n\\o\rp\r q")},
        {"bin-data.rtf", QStringLiteral("ABCD")},
        {"alignment.rtf", QStringLiteral("Centred\rRight\rJustified\rLeft")},
        {"stylesheet-based.rtf", QStringLiteral("Title\rSelf\rPlain.")},
        {"colour-table.rtf", QStringLiteral("Black red magenta black.")},
        {"font-table-default.rtf", QStringLiteral("Default Roman Decor.")},
        {"pandoc-basic.rtf",
         QStringLiteral("Heading\rPlain italic bold and a tab-less line.\r•\tone\r•\ttwo\r"
                        "Caf’s price: 5 € — done.\r")},
        {"pandoc-table-link.rtf",
         QStringLiteral("A\tB\r1\t2\r\rLink: site and emoji 😀 end.\r")},
        {"huge-font-size.rtf", QStringLiteral("HugeTinyNegMaxOdd")},
        // Without the header, group after group, in Windows-1252; the header on a line of its own.
        {"headerless-fragment.rtf", QStringLiteral("Fragment one, café.\ra link and more.\r")},
        {"header-on-its-own-line.rtf", QStringLiteral("Pretty header.\r")},
        // A section's end right after a paragraph's adds no paragraph.
        {"par-sect.rtf", QStringLiteral("One\rTwo\rThree\rFour\r")},
        // Word 6 numbering: its label where the writer wrote no \pntext, counted; the writer's
        // own where it did.
        {"word6-numbering.rtf", QStringLiteral("•\tBullet one\r•\tBullet two\r1.\tFirst\r2.\tSecond\rPlain\r"
                                               "(i)\tRoman\r▪\tSquare\r•\tWritten\r")},
        // A symbol font's bullets and marks as the characters they show, as bytes and as
        // U+F000 codes; a middle dot in a text font stays one.
        {"symbol-bullets.rtf", QStringLiteral("•\tSymbol byte\r•\tSymbol code\r▪\tWingdings byte\r□\tWingdings "
                                              "letter\r●\tWingdings code\r▪\tListed\ra·b\r")},
        // Footnotes in arabic, endnotes (\ftnalt) in lower roman, as the file numbers them.
        {"endnotes-roman.rtf", QStringLiteral("Foot1 endi againii foot2\r")},
        // A SYMBOL field with an empty result shows its character; a stored result stays.
        {"symbol-field.rtf", QStringLiteral("Smile ☺ bullet • kept x hex A unicode €.\r")},
        {"lo-quotes-fonts.rtf", QStringLiteral("“Hello,” said été – При €5 日本 end…\r“Sans quotes”\r")},
    };
    for (const auto &c : cases) {
        const QString text = read(fixture(QString::fromLatin1(c.file))).text();
        EXPECT_EQ(text, c.text) << c.file << ": " << QString(text).replace(u'\r', u'|').toStdString();
    }
}

TEST(RtfFixtures, RunsOfEachFile)
{
    TestFonts fonts;
    struct Case {
        const char *file;
        QStringList runs;
    } cases[] = {
        {"bold-group.rtf", {"Plain | 12 System", "bold|B 12 System", " after.| 12 System"}},
        {"font-table-default.rtf",
         {"Default | 12 Helvetica", "Roman| 12 Times New Roman", " | 12 Helvetica",
          "Decor| 12 System", ".| 12 Helvetica"}},
        {"stylesheet-based.rtf", {"Title|B 14 System", "\r| 12 System", "Self|I 12 System",
                                  "\rPlain.| 12 System"}},
        {"small-caps.rtf",
         {"A| 12 System", "B| 10 System", "1 UP X| 12 System", "Y| 10 System",
          " | 12 System", "Z| 15 System"}},
        {"fields.rtf", {"See | 12 System", "the site|U 12 System", " and 7 end.| 12 System"}},
        // \fs within 1 .. 1000 pt.
        {"huge-font-size.rtf",
         {"Huge| 1000 System", "TinyNeg| 1 System", "Max| 1000 System", "Odd| 2 System"}},
        // \plain: the default font (\deff1), 12 pt, no attributes; a style based on another
        // that starts with \plain ends as its writer meant.
        {"plain-reset.rtf",
         {"Red |BIU 20 Times New Roman", "plain | 12 Helvetica", "red\r| 12 Helvetica",
          "Head|B 16 Times New Roman", "\r| 12 Helvetica"}},
        {"pandoc-basic.rtf",
         {"Heading\r|B 18 Helvetica", "Plain | 12 Helvetica", "italic|I 12 Helvetica",
          " | 12 Helvetica", "bold|B 12 Helvetica",
          " and a tab-less line.\r•\tone\r•\ttwo\rCaf’s price: 5 € — done.\r| 12 Helvetica"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(runSummary(read(fixture(QString::fromLatin1(c.file))).styledText()), c.runs)
            << c.file;

    const auto colours = read(fixture(QStringLiteral("colour-table.rtf"))).styledText();
    ASSERT_EQ(colours.StyleRunCount(), 5);
    EXPECT_EQ(colours.StyleRun(1).TextColor, Color(255, 0, 0));
    EXPECT_EQ(colours.StyleRun(3).TextColor, Color(255, 0, 255)); // green kept from the entry before
    EXPECT_EQ(colours.StyleRun(4).TextColor, Color(0, 0, 0));

    // \plain also gives the automatic colour back.
    const auto plain = read(fixture(QStringLiteral("plain-reset.rtf"))).styledText();
    ASSERT_EQ(plain.StyleRunCount(), 5);
    const Color red(255, 0, 0), automatic(0, 0, 0);
    const std::vector<Color> plainColours = {red, automatic, red, automatic, red};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(plain.StyleRun(i).TextColor, plainColours[size_t(i)]) << "run " << i;

    EXPECT_EQ(read(fixture(QStringLiteral("alignment.rtf"))).paragraphAlignments(),
              (std::vector<int>{2, 3, 1, 1}));
}

// Each character in the font a word processor shows it in: ASCII in \f's, the rest of a code
// page's letters and punctuation (quotes, dashes, accented, Cyrillic, the euro) in the \af under
// \hich, CJK in the \af under \dbch, whichever of the three the text is written under; a space
// goes with the character before it. A file
// LibreOffice writes ends each paragraph's properties under \dbch, with a paragraph's opening
// quote in a group of its own.
TEST(RtfFixtures, EachCharacterShowsInTheFontOfItsKind)
{
    InstalledFonts::setTestFonts(QStringList{QStringLiteral("Liberation Serif"), QStringLiteral("Liberation Sans"),
                                             QStringLiteral("DejaVu Sans"), QStringLiteral("Times New Roman")});
    const auto styled = read(fixture(QStringLiteral("lo-quotes-fonts.rtf"))).styledText();
    const auto other = read("{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}{\\f1 DejaVu Sans;}{\\f2 Liberation Sans;}}"
                            "\\loch\\f0\\hich\\af2\\dbch\\af1 \\'93a\\u26085?\\'94{\\loch b\\u8212?}"
                            "{\\hich\\f1 c\\u233?}{\\dbch\\f2\\u12354?}}")
                           .styledText();
    InstalledFonts::setTestFonts(std::nullopt);
    EXPECT_EQ(runSummary(styled),
              (QStringList{QStringLiteral("“Hello,” said été – При €5 | 12 Liberation Serif"),
                           QStringLiteral("日本 | 12 DejaVu Sans"), QStringLiteral("end…\r| 12 Liberation Serif"),
                           QStringLiteral("“| 12 Liberation Sans"), QStringLiteral("Sans quotes| 12 Liberation Serif"),
                           QStringLiteral("”| 12 Liberation Sans"), QStringLiteral("\r| 12 Liberation Serif")}));
    // \f under \hich or \dbch also sets that kind's font.
    EXPECT_EQ(runSummary(other),
              (QStringList{QStringLiteral("“| 12 Liberation Sans"), QStringLiteral("a| 12 Liberation Serif"),
                           QStringLiteral("日| 12 DejaVu Sans"), QStringLiteral("”| 12 Liberation Sans"),
                           QStringLiteral("b| 12 Liberation Serif"), QStringLiteral("—| 12 Liberation Sans"),
                           QStringLiteral("cé| 12 DejaVu Sans"), QStringLiteral("あ| 12 Liberation Sans")}));
}

TEST(RtfImport, ReadsAFileThroughTheProgressWindowAndClosesIt)
{
    RtfStyledTarget target;
    EXPECT_EQ(RtfImport::readRtfFile(QStringLiteral(ORVELLA_FIXTURES "/rtf/hello-world.rtf"), target), u"");
    EXPECT_EQ(target.text(), u"Hello, world.\r");
    EXPECT_FALSE(rtfProgressWindow::isOpen());

    RtfStyledTarget untouched;
    EXPECT_NE(RtfImport::readRtfFile(QStringLiteral("/nonexistent/x.rtf"), untouched), u"");
    EXPECT_EQ(untouched.text(), u"");
    EXPECT_FALSE(rtfProgressWindow::isOpen());

    EXPECT_TRUE(RtfImport::isRtfName(QStringLiteral("A.RTF")));
    EXPECT_TRUE(RtfImport::isRtfName(QStringLiteral("b.rtfd")));
    EXPECT_FALSE(RtfImport::isRtfName(QStringLiteral("c.rtf.txt")));
}

// How far the reading has got goes to whoever asks for it, from 0 to 100 percent of the bytes, in
// order, and the text read in pieces between the reports stays whole.
TEST(RtfImport, TheReaderReportsItsProgressInOrder)
{
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < 2000; ++i)
        rtf += "word {\\b bold} ";
    rtf += "}";
    std::vector<int> reports;
    RtfParser parser;
    parser.setProgressCallback([&reports](int percent) { reports.push_back(percent); });
    RtfStyledTarget target;
    RtfInput input(rtf);
    parser.Parse(input, target);
    ASSERT_GE(reports.size(), 90u);
    EXPECT_EQ(reports.front(), 0);
    EXPECT_GE(reports.back(), 99);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(target.text().count(QStringLiteral("word bold ")), 2000);
}

TEST(RtfTables, ColourFontAndStylesheetEntries)
{
    auto colours = [](const QByteArray &bytes) {
        RtfColor c;
        RtfInput in(bytes);
        c.parse(in);
        return c;
    };
    EXPECT_EQ(colours(";\\red255\\green0\\blue0;}").count(), 2);
    EXPECT_EQ(colours(";\\red255\\green0\\blue0}").count(), 1);
    EXPECT_EQ(colours("}").count(), 0);
    EXPECT_EQ(colours("\\red9;\\red255;}").getcolor(0), Color(0, 0, 0));
    EXPECT_EQ(RtfColor().getstring(), u"{\\colortbl;}");

    RtfFont font;
    RtfInput in(QByteArray("{\\f0\\froman\\fcharset0 Times New Roman;}"
                           "{\\f1\\fswiss{\\*\\panose 020b}Arial;}{\\f2\\fnil Name{\\*\\alt X};}}rest"));
    ASSERT_TRUE(font.parse(in));
    ASSERT_EQ(font.count(), 3);
    EXPECT_EQ(font.name[1], u"Times New Roman");
    EXPECT_EQ(font.charset[1], 0);
    EXPECT_EQ(font.family[2], u"fswiss");
    EXPECT_EQ(font.charset[2], -1);
    EXPECT_EQ(font.name[3], u"Name"); // a skipped group never replaces the name
    EXPECT_EQ(in.read(), 'r');
    RtfFont cut;
    RtfInput cutIn(QByteArray("{\\f0 Times;}"));
    EXPECT_FALSE(cut.parse(cutIn));

    RtfFont built;
    built.addfont(QStringLiteral("courier"));
    built.addfont(QStringLiteral("Other"));
    EXPECT_EQ(built.family[1], u"fmodern");
    EXPECT_EQ(built.family[2], u"fnil");
    EXPECT_EQ(built.getstring(), u"{\\fonttbl{\\f1\\fmodern courier;}{\\f2\\fnil Other;}}");

    RtfStylesheet entry;
    RtfInput entryIn(QByteArray("\\s2\\sbasedon0\\snext0\\b\\fs28 heading 2;}x"));
    entry.Parse(entryIn);
    EXPECT_EQ(entry.id, 2);
    EXPECT_EQ(entry.sbasedon, 0);
    EXPECT_EQ(entry.snext, 0);
    EXPECT_EQ(entry.commands, (QStringList{"b", "fs"}));
    EXPECT_EQ(entry.parameters, (std::vector<int>{1, 28}));
    EXPECT_EQ(entry.label, u"heading 2");
    EXPECT_EQ(entryIn.read(), 'x');
}

TEST(RtfTarget, SmallCapitalsWinAndExportReplaysRuns)
{
    RtfStyledTarget t;
    t.Preprocess();
    RtfState s;
    s.capitals = s.smallcapitals = true;
    t.Write(QStringLiteral("before "));
    t.SetState(s);
    t.Write(QStringLiteral("Ab"));
    t.Postprocess();
    EXPECT_EQ(runSummary(t.styledText()), (QStringList{"before A| 12 System", "B| 10 System"}));

    RecordingTarget r;
    t.Export(r);
    EXPECT_EQ(r.text, u"before AB");
    EXPECT_EQ(r.events.first(), u"pre");
    EXPECT_EQ(r.events.last(), u"post");
}

TEST(RtfFixtures, FontNamesArriveWhateverTheirSpelling)
{
    // Installed: the names as written, in every spelling the table uses.
    InstalledFonts::setTestFonts(QStringList{
        QStringLiteral("Times New Roman"), QStringLiteral("\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF"),
        QStringLiteral("\u65E5\u672CSans"), QStringLiteral("Caf\u00E9 Mono"), QStringLiteral("Helvetica")});
    const auto styled = read(fixture(QStringLiteral("font-names.rtf"))).styledText();
    InstalledFonts::setTestFonts(std::nullopt);
    // {\*\falt} and {\*\panose} groups never replace the name; \'hh is read in the entry's
    // charset (128: Shift-JIS), \uN with its fallback skipped; a name that is not installed
    // takes its family's substitute.
    EXPECT_EQ(runSummary(styled),
              (QStringList{"A| 12 Times New Roman", "B| 12 \uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF",
                           "C| 12 \u65E5\u672CSans", "D| 12 Caf\u00E9 Mono", "E| 12 Helvetica"}));
}

TEST(RtfFixtures, AnEscapeCutOffByTheEndWritesNothing)
{
    TestFonts fonts;
    const struct {
        QByteArray rtf;
        QString text;
    } cases[] = {
        {"{\\rtf1 \\'", ""},
        {"{\\rtf1 x\\'", "x"},
        {"{\\rtf1 x\\'4", "x"},
        {"{\\rtf1 x\\u", "x"},
        {"{\\rtf1 x\\u-", "x"},
        {"{\\rtf1 x\\", "x"},
        {"{\\rtf1 x\\u233", "x\u00E9"}, // the number is whole; only its fallback is missing
        {"{\\rtf1\\ansi x\\'e9", "x\u00E9"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(read(c.rtf).text(), c.text) << c.rtf.toStdString();
}
