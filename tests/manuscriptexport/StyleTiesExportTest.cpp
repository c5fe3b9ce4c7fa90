// The exports that name styles name the styles the runs are in, not styles that look the same.

#include "../bookexport/BookExportSupport.h"

#include "src/interchange/RTFexporter.h"
#include "src/interchange/rtf/RtfParser.h"
#include "src/interchange/rtf/RtfStyledTarget.h"
#include "src/shared/PreferenceValues.h"

#include "platform/graphics/InstalledFonts.h"

#include <QFile>
#include <QFileInfo>

namespace {

// "Ship Name" (Times 14 italic, dark blue) given to one ship name; another ship name in the same
// look was never given it, and a heading is in a second style.
class StyleTiesExportTest : public BookExportTest {
protected:
    void SetUp() override
    {
        BookExportTest::SetUp();
        GlobalsModule::gAutoReduce = 0;
        InstalledFonts::setTestFonts(QStringList{QStringLiteral("Times"), QStringLiteral("Geneva")});
    }
    void TearDown() override
    {
        InstalledFonts::setTestFonts(std::nullopt);
        BookExportTest::TearDown();
    }

    static StyleRun shipLook(const QString &text, const QString &style = QString())
    {
        StyleRun r = run(text, QStringLiteral("Times"), 14, false, kShipColour);
        r.Italic = true;
        r.Style = style;
        return r;
    }

    static StyledText sectionText()
    {
        StyleRun heading = run(QStringLiteral("Harbour"), QStringLiteral("Geneva"), 18, true);
        heading.Style = QStringLiteral("Chapter Head");
        return styled({heading, run(QStringLiteral("\rThe ")), shipLook(QStringLiteral("Aurora"), QStringLiteral("Ship Name")),
                       run(QStringLiteral(" passed the ")), shipLook(QStringLiteral("Bellona")), run(QStringLiteral(" at dawn."))});
    }

    docWindow *tiesDocument()
    {
        docWindow *w = newDocument({QStringLiteral("One")});
        w->setTitle(QStringLiteral("Ties.ovx"));
        w->theStylesheet[1].textFont = QStringLiteral("Geneva");
        w->defaultStyle = w->theStylesheet[1].name;
        styleClass ship = textStyle(QStringLiteral("Ship Name"), QStringLiteral("Times"), 14, true, kShipColour);
        styleClass head = textStyle(QStringLiteral("Chapter Head"), QStringLiteral("Geneva"), 18, false, Color());
        head.bold = true;
        w->theStylesheet.append(ship);
        w->theStylesheet.append(head);
        setSection(w, 1, sectionText());
        w->topicsList->setListIndex(0);
        return w;
    }

    // The style each word named is in, as our RTF reader finds it in the file, for the styles
    // of the document.
    static QStringList stylesOf(const QByteArray &rtf, const QStringList &words)
    {
        RtfParser parser;
        RtfInput input(rtf);
        RtfStyledTarget target;
        target.styleNames = {QStringLiteral("Ship Name"), QStringLiteral("Chapter Head")};
        parser.Parse(input, target);
        const StyledText &read = target.styledText();
        const QString text = read.Text();
        QStringList styles;
        for (const QString &word : words) {
            const qsizetype at = text.indexOf(word);
            styles << (at < 0 ? QStringLiteral("(missing)") : read.StyleRun(read.StyleRunIndexAt(int(at) + 1)).Style);
        }
        return styles;
    }

    static QByteArray read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static inline const Color kShipColour{0, 0, 120};
    const QStringList kWords{QStringLiteral("Harbour"), QStringLiteral("Aurora"), QStringLiteral("Bellona"),
                             QStringLiteral("dawn")};
    const QStringList kStyles{QStringLiteral("Chapter Head"), QStringLiteral("Ship Name"), QString(), QString()};
};

} // namespace

// LibreOffice reads the DOCX and ODT character styles back (in the RTF it makes of each file): the
// ship name given the style is in it, the one that only looks like it is in none.
TEST_F(StyleTiesExportTest, LibreOfficeReadsTheCharacterStylesTheRunsAreIn)
{
    docWindow *w = tiesDocument();
    struct Format {
        Command command;
        const char *ending;
    };
    for (const auto &[command, ending] : {Format{Interchange::menuExportDOCX, ".docx"}, Format{Interchange::menuExportODT, ".odt"}}) {
        SCOPED_TRACE(ending);
        const QString file = path(QStringLiteral("Ties") + QString::fromLatin1(ending));
        exportThrough(command, *w, {"One"}, file);
        ASSERT_TRUE(QFile::exists(file));
        const QString out = path(QStringLiteral("lo-out"));
        const Peer p = runPeer(QStringLiteral("soffice"),
                               {QStringLiteral("--headless"), QStringLiteral("-env:UserInstallation=file://") + path("lo-profile"),
                                QStringLiteral("--convert-to"), QStringLiteral("rtf"), QStringLiteral("--outdir"), out, file});
        ASSERT_EQ(p.exitCode, 0) << p.output.toStdString();
        const QByteArray rtf = read(out + u'/' + QFileInfo(file).completeBaseName() + QStringLiteral(".rtf"));
        EXPECT_EQ(stylesOf(rtf, kWords).join(" | ").toStdString(), kStyles.join(" | ").toStdString());
    }
}

// The EPUB's classes: the run in "Ship Name" has the style's class, the run that looks the same
// a class of its own look.
TEST_F(StyleTiesExportTest, TheEpubClassesAreTheStylesTheRunsAreIn)
{
    docWindow *w = tiesDocument();
    const QString file = path(QStringLiteral("Ties.epub"));
    exportThrough(Interchange::menuExportEPUB, *w, {"One"}, file);
    const QString xhtml = QString::fromUtf8(member(file, QStringLiteral("OEBPS/section-0001.xhtml")));
    const QRegularExpression aurora(QStringLiteral("class=\"style\\d+-ship-name\"[^>]*>(<[^>]*>)*Aurora"));
    EXPECT_TRUE(xhtml.contains(aurora)) << xhtml.toStdString();
    const QRegularExpression bellona(QStringLiteral("class=\"look\\d+\"[^>]*>(<[^>]*>)*Bellona"));
    EXPECT_TRUE(xhtml.contains(bellona)) << xhtml.toStdString();
}

// The RTF export's character styles are the runs' styles, and our RTF import puts the runs back
// in the document's styles of those names; a character style the document lacks makes no style.
TEST_F(StyleTiesExportTest, RtfCharacterStylesGoOutAndComeBack)
{
    const QByteArray rtf = RTFexporter::convertToRTF(sectionText()).toLatin1();
    EXPECT_TRUE(rtf.contains("{\\*\\cs10 \\additive")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("Chapter Head;}")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("Ship Name;}")) << rtf.toStdString();
    EXPECT_EQ(stylesOf(rtf, kWords).join(" | ").toStdString(), kStyles.join(" | ").toStdString());

    RtfParser parser;
    RtfInput input(rtf);
    RtfStyledTarget target;
    target.styleNames = {QStringLiteral("ship name")};
    parser.Parse(input, target);
    const StyledText &read = target.styledText();
    QStringList styles;
    for (int i = 0; i < read.StyleRunCount(); ++i)
        styles << read.StyleRun(i).Style;
    styles.removeAll(QString());
    EXPECT_EQ(styles, QStringList{QStringLiteral("ship name")}) << "spelt as the document spells it";
}
