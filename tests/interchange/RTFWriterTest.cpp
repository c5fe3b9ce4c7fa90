/*
 * Checks the RTF that convertToRTF writes from styled text: against exact strings, by reading it
 * back through RtfParser, and by handing it to pandoc and LibreOffice where those are installed.
 * Most conversions go through rtfOf, which also requires both forms of convertToRTF to agree, and
 * body cuts off the fixed header so that the runs can be compared alone. The sizes written depend
 * on the global gAutoReduce, so a test sets it before it converts. The round trips share
 * threeSections and compare the result run by run or character by character.
 */
#include "InterchangeTestSupport.h"

#include "src/interchange/RTFexporter.h"
#include "src/interchange/rtf/RtfParser.h"
#include "src/interchange/rtf/RtfStyledTarget.h"
#include "src/shared/PreferenceValues.h"

#include "platform/graphics/InstalledFonts.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using namespace RTFexporter;

namespace {

// The leading brace closes the colour table, so this text begins right after the last colour and
// stops just before the first run. A change to the fixed part of the header must be made here too,
// because body uses this string to find where the runs start.
const QString kHeaderEnd = QStringLiteral(
    "}\r{\\stylesheet{\\sbasedon222\\snext Normal;}}\r"
    "\\paperw12240\\paperh15840\\margt1160\\margb1160\\margl1160\\margr1160\\widowctrl\\ftnbj\\ftnrestart"
    "\\ftnstart1\\pgnstart1\\deftab720\\sectd\\linemod0\\linex0\\cols1\\colsx0\r\\pard\\plain");

// The RTF of the runs read run by run, which is the RTF of the whole text with the runs' places.
QString rtfOf(const StyledText &s)
{
    const QString fromRuns = convertToRTF(s);
    // EXPECT and not ASSERT: a failed ASSERT returns without a value, which a function returning
    // QString does not allow.
    EXPECT_EQ(fromRuns, convertToRTF(s.Text(), s, true));
    return fromRuns;
}

// The part after the header: the runs.
QString body(const QString &rtf) { return rtf.mid(rtf.indexOf(kHeaderEnd) + kHeaderEnd.size()); }

class RTFWriterTest : public InterchangeTest {};

// Parse fills the target as it goes, so the styled text is taken from it after the whole input has
// been read.
StyledText readBack(const QByteArray &rtf)
{
    RtfParser parser;
    RtfInput input(rtf);
    RtfStyledTarget target;
    parser.Parse(input, target);
    return target.styledText();
}

// Three sections' worth of styled text: fonts, sizes, attributes, colours and text beyond ASCII.
StyledText threeSections()
{
    auto r = [](const QString &text, const QString &font, int size, bool b, bool i, bool u, Color c) {
        StyleRun run;
        run.Text = text;
        run.Font = font;
        run.Size = size;
        run.Bold = b;
        run.Italic = i;
        run.Underline = u;
        run.TextColor = c;
        return run;
    };
    // Each run differs from the one before it in at least one style, so no two neighbours could be
    // merged without a change of style. The first two lines end in a CR held by their last run;
    // the third has none, so the text does not end with a paragraph mark.
    StyledText s;
    const Color black(0, 0, 0), red(255, 0, 0), blue(0, 0, 255);
    s.AppendStyleRun(r(QStringLiteral("One \u201Cquoted\u201D "), "Times", 12, false, false, false, black));
    s.AppendStyleRun(r(QStringLiteral("bold\r"), "Times", 12, true, false, false, black));
    s.AppendStyleRun(r(QStringLiteral("Two caf\u00E9 "), "Helvetica", 18, false, true, false, red));
    s.AppendStyleRun(r(QStringLiteral("under\r"), "Helvetica", 18, false, false, true, blue));
    s.AppendStyleRun(r(QStringLiteral("Three \u0416\u4E2D done."), "Courier", 10, true, true, false, black));
    return s;
}

// Puts text, font, size, flags and colour of every run into one string, so a single comparison
// covers the styles and the places where runs begin. The run "bold\r" gives "[bold\r|Times 12 B
// 0,0,0]"; a run split in two would give two brackets and so differ, even with equal styles.
QString runsOf(const StyledText &s)
{
    QString out;
    for (int i = 0; i < s.StyleRunCount(); ++i) {
        const StyleRun &r = s.StyleRun(i);
        out += QStringLiteral("[%1|%2 %3 %4%5%6 %7,%8,%9]")
                   .arg(r.Text, r.Font)
                   .arg(r.Size)
                   .arg(r.Bold ? "B" : "")
                   .arg(r.Italic ? "I" : "")
                   .arg(r.Underline ? "U" : "")
                   .arg(r.TextColor.Red)
                   .arg(r.TextColor.Green)
                   .arg(r.TextColor.Blue);
    }
    return out;
}

// Replaces the list of installed fonts while the object lives, and the destructor withdraws it
// even when an ASSERT leaves the test early. It must be a named local: a temporary would be gone
// before the conversion starts.
struct InstalledForTest {
    InstalledForTest()
    {
        InstalledFonts::setTestFonts(QStringList{QStringLiteral("Times"), QStringLiteral("Helvetica"),
                                                 QStringLiteral("Courier"), QStringLiteral("Caf\u00E9 Mono")});
    }
    ~InstalledForTest() { InstalledFonts::setTestFonts(std::nullopt); }
};

} // namespace

TEST_F(RTFWriterTest, OurReaderReadsOurRTFBackRunForRun)
{
    GlobalsModule::gAutoReduce = 0;
    InstalledForTest fonts;
    StyledText s = threeSections();
    // A font name beyond ASCII has to survive the round trip as well, since it is escaped in the
    // font table and decoded again by the reader.
    StyleRun named = run(QStringLiteral(" x"), QStringLiteral("Caf\u00E9 Mono"), 12);
    s.AppendStyleRun(named);
    const QString rtf = rtfOf(s);
    // Must hold before toLatin1 is called below: with pure ASCII that conversion loses nothing.
    for (const QChar c : rtf)
        ASSERT_LT(c.unicode(), 128) << rtf.toStdString();
    EXPECT_EQ(runsOf(readBack(rtf.toLatin1())), runsOf(s));
}

// RTF gives sizes in half points, so the range of 1 to 1000 points appears as \fs2 to \fs2000.
TEST_F(RTFWriterTest, AHugeStoredSizeIsWrittenInRange)
{
    GlobalsModule::gAutoReduce = 0;
    // The small sizes are matched together with the \cf that follows, because "\fs2" alone would
    // also be found in "\fs2000" or "\fs24".
    const struct {
        int size;
        const char *fs;
    } cases[] = {{std::numeric_limits<int>::max(), "\\fs2000"}, {5000, "\\fs2000"}, {0, "\\fs2\\cf"}, {-7, "\\fs2\\cf"},
                 {1000, "\\fs2000"}};
    for (const auto &c : cases)
        EXPECT_TRUE(rtfOf(styled({run("x", "Geneva", c.size)})).contains(QLatin1String(c.fs))) << c.size;
    // With a positive adjustment the largest int has no room left for the sum, so the limit must
    // hold here too and still give \fs2000.
    GlobalsModule::gAutoReduce = 2;
    EXPECT_TRUE(rtfOf(styled({run("x", "Geneva", std::numeric_limits<int>::max())})).contains("\\fs2000"));
    // The setting is global and outlives the test, so the neutral value is put back.
    GlobalsModule::gAutoReduce = 0;
}

TEST_F(RTFWriterTest, PandocReadsOurTextWhole)
{
    const QString pandoc = QStandardPaths::findExecutable("pandoc");
    if (pandoc.isEmpty())
        GTEST_SKIP() << "pandoc is not installed: the check of our RTF against it was skipped";
    GlobalsModule::gAutoReduce = 0;
    const StyledText s = threeSections();
    QProcess p;
    p.start(pandoc, {"-f", "rtf", "-t", "plain", "--wrap=none"});
    ASSERT_TRUE(p.waitForStarted());
    p.write(rtfOf(s).toLatin1());
    // pandoc reads its standard input to the end; without closing the channel it would go on
    // waiting, and waitForFinished would time out.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    // Collapses each stretch of white space to one space, so our CR and the blank line pandoc may
    // put between paragraphs compare equal. This checks words and their order, not the layout.
    auto words = [](QString t) { return t.simplified(); };
    EXPECT_EQ(words(QString::fromUtf8(p.readAllStandardOutput())), words(s.Text()));
}

TEST_F(RTFWriterTest, LibreOfficeGivesOurStylesBackRunForRun)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: the RTF round trip through it was skipped";
    GlobalsModule::gAutoReduce = 0;
    InstalledForTest fonts;
    const StyledText s = threeSections();
    const QString rtfPath = path("three.rtf");
    {
        // The inner block closes the file, and so flushes it, before soffice opens it.
        QFile f(rtfPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rtfOf(s).toLatin1());
    }
    QProcess p;
    // A profile folder of its own keeps the run apart from the user's LibreOffice settings and
    // from an instance already open. The result keeps the base name three.rtf, so it goes to
    // another folder than the input.
    p.start(soffice, {"--headless", "-env:UserInstallation=file://" + path("lo-profile2"), "--convert-to", "rtf",
                      "--outdir", path("lo-out"), rtfPath});
    ASSERT_TRUE(p.waitForFinished(120000));
    QFile back(path("lo-out/three.rtf"));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    const StyledText read = readBack(back.readAll());
    // LibreOffice may end the text with a paragraph mark of its own and split or join runs; each
    // character must carry the style it was written with.
    const QString text = s.Text();
    // The loop below depends on this: a position in s means the same character in read only if the
    // text read back begins with ours.
    ASSERT_TRUE(read.Text().startsWith(text)) << read.Text().toStdString();
    for (int i = 0; i < s.StyleRunCount(); ++i) {
        const StyleRun &want = s.StyleRun(i);
        const int start = s.StyleRunRange(i).StartPos;
        for (int k = 0; k < want.Text.size(); ++k) {
            if (want.Text[k] == QChar(13))
                continue; // a paragraph mark's style is the writer's choice
            const int at = start + k;
            // Finds the last run that starts at or before the position. If runs start at 0, 13 and
            // 18, position 15 moves j to 1 and stops there, because 18 lies beyond it. The test on
            // j + 1 keeps the search inside the list for the last run.
            int j = 0;
            while (j + 1 < read.StyleRunCount() && read.StyleRunRange(j + 1).StartPos <= at)
                ++j;
            const StyleRun &got = read.StyleRun(j);
            // LibreOffice shows East Asian text (and a space after it) in its own East Asian font,
            // which our RTF does not name, and writes that font back under \dbch; the other
            // styles it keeps.
            const QChar shown = want.Text[k] == u' ' && k > 0 ? want.Text[k - 1] : want.Text[k];
            if (RtfState::scriptOf(shown.unicode()) != RtfState::Script::DoubleByte) {
                EXPECT_EQ(got.Font, want.Font) << "at " << at;
            }
            EXPECT_EQ(got.Size, want.Size) << "at " << at;
            EXPECT_EQ(got.Bold, want.Bold) << "at " << at;
            EXPECT_EQ(got.Italic, want.Italic) << "at " << at;
            EXPECT_EQ(got.Underline, want.Underline) << "at " << at;
            EXPECT_EQ(got.TextColor, want.TextColor) << "at " << at;
        }
    }
}

TEST_F(RTFWriterTest, OneRunIsWrittenExactly)
{
    GlobalsModule::gAutoReduce = 0;
    const StyledText s = styled({run("Hello", "Geneva", 12)});
    // Fonts are numbered from 1 and colours from 0, and 12 points become \fs24. The last run has a
    // CR before its closing brace; the second brace closes the document.
    EXPECT_EQ(rtfOf(s), "{\\rtf0\\mac\\deff21\\uc1{\\fonttbl{\\f1 \\fnil Geneva;}}\r{\\colortbl\\red0\\green0\\blue0;"
                            + kHeaderEnd + "\\pard\\ql{\\plain\\f1\\fs24\\cf0 Hello\r}}");
    // No runs: the header and one brace.
    EXPECT_EQ(rtfOf(StyledText()), "{\\rtf0\\mac\\deff21\\uc1{\\fonttbl}\r{\\colortbl" + kHeaderEnd + "}");
    // The flag changes nothing.
    EXPECT_EQ(convertToRTF(s.Text(), s, false), rtfOf(s));
}

// "alpha" shares \f1 with "Alpha", so names are matched without regard to case and the first
// spelling is the one written. Red comes first and gets number 0, which leaves number 1 for black.
TEST_F(RTFWriterTest, TablesNumberFontsAndColoursInOrderOfFirstUse)
{
    // The adjustment is added to each size before it is doubled: 12 points give 10 and \fs20, 10
    // points give 8 and \fs16.
    GlobalsModule::gAutoReduce = -2;
    const StyledText s = styled({run("a", "Alpha", 12, true, Color(255, 0, 0)), run("b", "Beta", 10),
                                 run("c", "alpha", 12, false, Color(255, 0, 0))});
    StyledText withFaces = s;
    const QString rtf = rtfOf(s);
    EXPECT_TRUE(rtf.startsWith("{\\rtf0\\mac\\deff21\\uc1{\\fonttbl{\\f1 \\fnil Alpha;}{\\f2 \\fnil Beta;}}\r"
                               "{\\colortbl\\red255\\green0\\blue0;\\red0\\green0\\blue0;}"))
        << rtf.toStdString();
    // Between runs the CR follows the closing brace; after the last run it stands before it.
    EXPECT_EQ(body(rtf), "\\pard\\ql{\\plain\\f1\\fs20\\cf0\\b a}\r\\pard\\ql{\\plain\\f2\\fs16\\cf1 b}\r"
                         "\\pard\\ql{\\plain\\f1\\fs20\\cf0 c\r}}");
    GlobalsModule::gAutoReduce = 0;
    StyleRun all = run("x", "Geneva", 12, true);
    all.Italic = true;
    all.Underline = true;
    EXPECT_EQ(body(rtfOf(styled({all}))), "\\pard\\ql{\\plain\\f1\\fs24\\cf0\\b\\i\\ul x\r}}");
}

TEST_F(RTFWriterTest, EveryCharacterIsKept)
{
    GlobalsModule::gAutoReduce = 0;
    struct Case {
        QString text, written;
    };
    const QList<Case> cases = {
        {cr("a|b"), "a\\par b"},
        {"a\nb\r\nc", "a\\par b\\par c"},
        {"\\{}", "\\\\\\{\\}"},
        {QStringLiteral("\u00C4\u00E9"), "\\u196\\'3f\\u233\\'3f"},                   // Latin-1 too: \\u, never a charset byte
        {QStringLiteral("\u201C\u20AC\u2122"), "\\u8220\\'3f\\u8364\\'3f\\u8482\\'3f"},  // quotes a reader of \\mac bytes got wrong
        {QStringLiteral("\u0416\u4E2D"), "\\u1046\\'3f\\u20013\\'3f"},                // Cyrillic, CJK
        {QStringLiteral("\uFB03\uFFFD"), "\\u-1277\\'3f\\u-3\\'3f"},                  // above 32767: signed
        {QString::fromUcs4(U"\U0001F600"), "\\u-10179\\'3f\\u-8704\\'3f"},            // a surrogate pair as two
        {"tab\there", "tab\there"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(body(rtfOf(styled({run(c.text)}))), "\\pard\\ql{\\plain\\f1\\fs24\\cf0 " + c.written + "\r}}")
            << c.text.toStdString();
    }
    // Font names are escaped like text; a CR LF split between two runs is one paragraph end.
    const QString rtf = rtfOf(styled({run("a\r", QStringLiteral("Caf\u00E9 {X}")), run("\nb")}));
    EXPECT_TRUE(rtf.contains("{\\f1 \\fnil Caf\\u233\\'3f \\{X\\};}")) << rtf.toStdString();
    EXPECT_EQ(body(rtf), "\\pard\\ql{\\plain\\f1\\fs24\\cf0 a\\par }\r\\pard\\ql{\\plain\\f2\\fs24\\cf0 b\r}}");
    // Also with an empty run between the CR and the LF.
    EXPECT_EQ(rtfOf(styled({run("a\r"), run(""), run("\nb")})).count("\\par "), 1);
    // Nothing beyond ASCII is left in the output.
    for (const QChar c : rtf)
        EXPECT_LT(c.unicode(), 128);
}

// The expected results are the high byte of the low 16 bits: 255 gives 0, 256 gives 1, and -1,
// which is 0xFFFF in 16 bits, gives 255.
TEST_F(RTFWriterTest, ColourComponentsAndFontNumbers)
{
    const QList<QPair<int, int>> cases = {{0, 0}, {255, 0}, {256, 1}, {65535, 255}, {-1, 255}, {-32768, 128}, {32768, 128}};
    for (const auto &c : cases)
        EXPECT_EQ(normalizeColor(c.first), c.second) << c.first;
    // Nothing has been converted in this test, and both numbers give an empty name.
    EXPECT_EQ(NumToFont2(0), "");
    EXPECT_EQ(NumToFont2(3), "");
}

TEST_F(RTFWriterTest, LibreOfficeReadsOurRTFBackWithItsStyles)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: the check of our RTF against it was skipped";
    GlobalsModule::gAutoReduce = 0;
    StyleRun italic = run(" slanted", "Times", 12);
    italic.Italic = true;
    StyleRun underlined = run(" lined", "Times", 12);
    underlined.Underline = true;
    // Apart from the plain first run, each run changes one thing from Times 12, so a style missing
    // from the HTML points to a single run.
    const StyledText s = styled({run("Plain", "Times", 12), run(" heavy", "Times", 12, true), italic, underlined,
                                 run(" big", "Times", 24), run(QStringLiteral(" red \u00E9\u0416"), "Times", 12, false,
                                                                 Color(255, 0, 0))});
    const QString rtfPath = path("styles.rtf");
    {
        QFile f(rtfPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rtfOf(s).toLatin1());
    }
    // The part of the argument before the first colon is also the file's extension: "txt:Text
    // (encoded):UTF8" gives styles.txt. A result that cannot be opened comes back as an empty
    // string, which fails the comparisons below. A byte order mark is removed, since it would
    // break the exact match.
    auto convert = [&](const QString &to) {
        QProcess p;
        p.start(soffice, {"--headless", "-env:UserInstallation=file://" + path("lo-profile"), "--convert-to", to,
                          "--outdir", path("out"), rtfPath});
        EXPECT_TRUE(p.waitForFinished(120000));
        QFile f(path("out/styles.") + to.section(u':', 0, 0));
        QString text = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    };
    // The text filter's "UTF8" option (":76" would write Latin-1).
    EXPECT_EQ(convert("txt:Text (encoded):UTF8").trimmed(), QStringLiteral("Plain heavy slanted lined big red \u00E9\u0416"));
    // A style may be exported as a tag or as CSS, so each check accepts either spelling; lower
    // case removes differences in the case of tags and colour values.
    const QString html = convert("html").toLower();
    EXPECT_TRUE(html.contains("<b>") || html.contains("font-weight: bold")) << html.toStdString();
    EXPECT_TRUE(html.contains("<i>") || html.contains("font-style: italic"));
    EXPECT_TRUE(html.contains("<u>") || html.contains("text-decoration: underline"));
    EXPECT_TRUE(html.contains("#ff0000"));
    EXPECT_TRUE(html.contains("size=\"5\"") || html.contains("font-size: 24pt") || html.contains("size: 24pt"));
}
