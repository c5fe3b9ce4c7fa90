#include "InterchangeTestSupport.h"

#include "src/interchange/RTFexporter.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using namespace RTFexporter;

namespace {

const QString kHeaderEnd = QStringLiteral(
    "}\r{\\stylesheet{\\sbasedon222\\snext Normal;}}\r"
    "\\paperw12240\\paperh15840\\margt1160\\margb1160\\margl1160\\margr1160\\widowctrl\\ftnbj\\ftnrestart"
    "\\ftnstart1\\pgnstart1\\deftab720\\sectd\\linemod0\\linex0\\cols1\\colsx0\r\\pard\\plain");

QString rtfOf(const StyledText &s) { return convertToRTF(s.Text(), s, true); }

// The part after the header: the runs.
QString body(const QString &rtf) { return rtf.mid(rtf.indexOf(kHeaderEnd) + kHeaderEnd.size()); }

class RTFWriterTest : public InterchangeTest {};

} // namespace

TEST_F(RTFWriterTest, OneRunIsWrittenExactly)
{
    GlobalsModule::gAutoReduce = 0;
    const StyledText s = styled({run("Hello", "Geneva", 12)});
    EXPECT_EQ(rtfOf(s), "{\\rtf0\\mac\\deff21\\uc1{\\fonttbl{\\f1 \\fnil Geneva;}}\r{\\colortbl\\red0\\green0\\blue0;"
                            + kHeaderEnd + "\\pard\\ql{\\plain\\f1\\fs24\\cf0 Hello\r}}");
    // No runs: the header and one brace.
    EXPECT_EQ(rtfOf(StyledText()), "{\\rtf0\\mac\\deff21\\uc1{\\fonttbl}\r{\\colortbl" + kHeaderEnd + "}");
    // The flag changes nothing.
    EXPECT_EQ(convertToRTF(s.Text(), s, false), rtfOf(s));
}

TEST_F(RTFWriterTest, TablesNumberFontsAndColoursInOrderOfFirstUse)
{
    GlobalsModule::gAutoReduce = -2;
    const StyledText s = styled({run("a", "Alpha", 12, true, Color(255, 0, 0)), run("b", "Beta", 10),
                                 run("c", "alpha", 12, false, Color(255, 0, 0))});
    StyledText withFaces = s;
    const QString rtf = rtfOf(s);
    EXPECT_TRUE(rtf.startsWith("{\\rtf0\\mac\\deff21\\uc1{\\fonttbl{\\f1 \\fnil Alpha;}{\\f2 \\fnil Beta;}}\r"
                               "{\\colortbl\\red255\\green0\\blue0;\\red0\\green0\\blue0;}"))
        << rtf.toStdString();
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
        {QStringLiteral("\u00C4\u00E9"), "\\u196?\\u233?"},                   // Latin-1 too: \\u, never a charset byte
        {QStringLiteral("\u201C\u20AC\u2122"), "\\u8220?\\u8364?\\u8482?"},  // quotes a reader of \\mac bytes got wrong
        {QStringLiteral("\u0416\u4E2D"), "\\u1046?\\u20013?"},                // Cyrillic, CJK
        {QStringLiteral("\uFB03\uFFFD"), "\\u-1277?\\u-3?"},                  // above 32767: signed
        {QString::fromUcs4(U"\U0001F600"), "\\u-10179?\\u-8704?"},            // a surrogate pair as two
        {"tab\there", "tab\there"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(body(rtfOf(styled({run(c.text)}))), "\\pard\\ql{\\plain\\f1\\fs24\\cf0 " + c.written + "\r}}")
            << c.text.toStdString();
    }
    // Font names are escaped like text; a CR LF split between two runs is one paragraph end.
    const QString rtf = rtfOf(styled({run("a\r", QStringLiteral("Caf\u00E9 {X}")), run("\nb")}));
    EXPECT_TRUE(rtf.contains("{\\f1 \\fnil Caf\\u233? \\{X\\};}")) << rtf.toStdString();
    EXPECT_EQ(body(rtf), "\\pard\\ql{\\plain\\f1\\fs24\\cf0 a\\par }\r\\pard\\ql{\\plain\\f2\\fs24\\cf0 b\r}}");
    // Nothing beyond ASCII is left in the output.
    for (const QChar c : rtf)
        EXPECT_LT(c.unicode(), 128);
}

TEST_F(RTFWriterTest, ColourComponentsAndFontNumbers)
{
    const QList<QPair<int, int>> cases = {{0, 0}, {255, 0}, {256, 1}, {65535, 255}, {-1, 255}, {-32768, 128}, {32768, 128}};
    for (const auto &c : cases)
        EXPECT_EQ(normalizeColor(c.first), c.second) << c.first;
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
    const StyledText s = styled({run("Plain", "Times", 12), run(" heavy", "Times", 12, true), italic, underlined,
                                 run(" big", "Times", 24), run(QStringLiteral(" red \u00E9\u0416"), "Times", 12, false,
                                                                 Color(255, 0, 0))});
    const QString rtfPath = path("styles.rtf");
    {
        QFile f(rtfPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rtfOf(s).toLatin1());
    }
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
    const QString html = convert("html").toLower();
    EXPECT_TRUE(html.contains("<b>") || html.contains("font-weight: bold")) << html.toStdString();
    EXPECT_TRUE(html.contains("<i>") || html.contains("font-style: italic"));
    EXPECT_TRUE(html.contains("<u>") || html.contains("text-decoration: underline"));
    EXPECT_TRUE(html.contains("#ff0000"));
    EXPECT_TRUE(html.contains("size=\"5\"") || html.contains("font-size: 24pt") || html.contains("size: 24pt"));
}
