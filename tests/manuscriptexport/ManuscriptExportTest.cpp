#include "../bookexport/BookExportSupport.h"

#include "src/interchange/rtf/RtfParser.h"
#include "src/interchange/rtf/RtfStyledTarget.h"
#include "src/shared/PreferenceValues.h"

#include "platform/files/ReplacingFile.h"
#include "platform/graphics/InstalledFonts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// One section of every kind of run, and a second with a page break and a centred paragraph.
class ManuscriptExportTest : public BookExportTest {
protected:
    struct Kind {
        const char *what;
        StyleRun run;
    };

    void SetUp() override
    {
        BookExportTest::SetUp();
        GlobalsModule::gAutoReduce = 0;
        // Our RTF reader keeps these names as the runs have them.
        InstalledFonts::setTestFonts(QStringList{QStringLiteral("Times"), QStringLiteral("Geneva")});
    }
    void TearDown() override
    {
        InstalledFonts::setTestFonts(std::nullopt);
        BookExportTest::TearDown();
    }

    static StyleRun kindRun(const QString &text, int size, bool bold, bool italic, bool underline, Color colour,
                            const QString &font = QStringLiteral("Geneva"))
    {
        StyleRun r = run(text, font, size, bold, colour);
        r.Italic = italic;
        r.Underline = underline;
        return r;
    }

    static QList<Kind> kinds()
    {
        const Color black;
        return {
            {"plain", kindRun("plain words", 12, false, false, false, black)},
            {"bold", kindRun("bold words", 12, true, false, false, black)},
            {"italic", kindRun("italic words", 12, false, true, false, black)},
            {"underlined", kindRun("underlined words", 12, false, false, true, black)},
            {"bold italic underlined", kindRun("all three words", 12, true, true, true, black)},
            {"size", kindRun("large words", 18, false, false, false, black)},
            {"colour", kindRun("red words", 12, false, false, false, Color(200, 0, 0))},
            {"font", kindRun("Times words", 12, false, false, false, black, "Times")},
            {"the document's style", kindRun("styled words", 18, false, true, false, Color(0, 0, 200), "Times")},
            {"beyond ASCII", kindRun("Café 日本語 🎉 < & > words", 12, false, false, false, black)},
        };
    }

    docWindow *kindsDocument()
    {
        docWindow *w = newDocument({QStringLiteral("Runs & <Kinds>"), QStringLiteral("Second")});
        w->setTitle(QStringLiteral("Manuscript.ovx"));
        w->theStylesheet[1].textFont = QStringLiteral("Geneva");
        w->defaultStyle = w->theStylesheet[1].name;
        w->theStylesheet.append(textStyle(QStringLiteral("Tags & <Signs>"), QStringLiteral("Times"), 18, true, Color(0, 0, 200)));
        StyledText text;
        for (const Kind &k : kinds()) {
            text.AppendStyleRun(k.run);
            text.AppendStyleRun(run(QStringLiteral(" ")));
        }
        setSection(w, 1, text);
        setSection(w, 2, styled({run(cr(QStringLiteral("before the break|<N>after the break|<C>centred  two  blanks")))}));
        pSnippetClass header;
        header.s = {QStringLiteral("Left head\tMiddle head\tRight head")};
        header.fontName = {QStringLiteral("Geneva")};
        header.fontSize = {10};
        w->docHeadFoot[0] = header;
        pSnippetClass footer = header;
        footer.s = {QStringLiteral("Foot words")};
        w->docHeadFoot[1] = footer;
        w->topicsList->setListIndex(0);
        return w;
    }

    static QStringList expectedWords()
    {
        QStringList all = words(QStringLiteral("Runs & <Kinds>"));
        for (const Kind &k : kinds())
            all += words(k.run.Text);
        return all + words(QStringLiteral("Second before the break after the break centred two blanks"));
    }

    // LibreOffice's conversion of the file to that kind; the converted file's path.
    QString convert(const QString &file, const QString &to)
    {
        const QString out = path(QStringLiteral("lo-out"));
        const Peer p = runPeer(QStringLiteral("soffice"),
                               {QStringLiteral("--headless"), QStringLiteral("-env:UserInstallation=file://") + path("lo-profile"),
                                QStringLiteral("--convert-to"), to, QStringLiteral("--outdir"), out, file});
        EXPECT_EQ(p.exitCode, 0) << p.output.toStdString();
        const QString extension = to.section(u':', 0, 0);
        return out + u'/' + QFileInfo(file).completeBaseName() + u'.' + extension;
    }

    static QByteArray read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Every character of every kind's text carries the kind's attributes in LibreOffice's RTF.
    static void expectRunsIn(const StyledText &read)
    {
        const QString text = read.Text();
        for (const Kind &k : kinds()) {
            SCOPED_TRACE(k.what);
            const qsizetype start = text.indexOf(k.run.Text);
            ASSERT_GE(start, 0) << text.toStdString();
            for (qsizetype at = start; at < start + k.run.Text.size(); ++at) {
                const StyleRun &got = read.StyleRun(read.StyleRunIndexAt(int(at)));
                EXPECT_EQ(got.Font, k.run.Font) << at;
                EXPECT_EQ(got.Size, k.run.Size) << at;
                EXPECT_EQ(got.Bold, k.run.Bold) << at;
                EXPECT_EQ(got.Italic, k.run.Italic) << at;
                EXPECT_EQ(got.Underline, k.run.Underline) << at;
                EXPECT_EQ(got.TextColor, k.run.TextColor) << at;
            }
        }
    }
};

StyledText readRtf(const QByteArray &rtf)
{
    RtfParser parser;
    RtfInput input(rtf);
    RtfStyledTarget target;
    parser.Parse(input, target);
    return target.styledText();
}

struct Format {
    const char *name;
    void (*command)(docWindow &);
    const char *ending;
    const char *pandocReader;
    const char *pandocUnderline; // pandoc's ODT reader gives underlined text as emphasis
};

const Format kFormats[] = {
    {"DOCX", Interchange::menuExportDOCX, ".docx", "docx", "<u>underlined words</u>"},
    {"ODT", Interchange::menuExportODT, ".odt", "odt", "<em>underlined words</em>"},
};

} // namespace

// LibreOffice reads every word, and every run's font, size, bold, italic, underline and colour
// (through its RTF, read back by our reader); pandoc reads every word, the headings and the bold,
// italic and underlined runs.
TEST_F(ManuscriptExportTest, LibreOfficeAndPandocReadEveryWordAndRun)
{
    docWindow *w = kindsDocument();
    for (const Format &format : kFormats) {
        SCOPED_TRACE(format.name);
        const QString file = path(QStringLiteral("Manuscript") + QString::fromLatin1(format.ending));
        exportThrough(format.command, *w, {"Runs & <Kinds>", "Second"}, file);
        ASSERT_TRUE(QFile::exists(file));

        const QString text = QString::fromUtf8(read(convert(file, QStringLiteral("txt:Text (encoded):UTF8"))));
        EXPECT_EQ(words(text), expectedWords()) << text.toStdString();
        expectRunsIn(readRtf(read(convert(file, QStringLiteral("rtf")))));

        const Peer html = runPeer(QStringLiteral("pandoc"), {QStringLiteral("-f"), QString::fromLatin1(format.pandocReader),
                                                             QStringLiteral("-t"), QStringLiteral("html"), file});
        ASSERT_EQ(html.exitCode, 0) << html.output.toStdString();
        QString bare = html.output;
        bare.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        bare.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        bare.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        EXPECT_EQ(words(bare), expectedWords()) << html.output.toStdString();
        const QRegularExpression heading(QStringLiteral("<h1[^>]*>Runs &amp; &lt;Kinds&gt;</h1>"));
        EXPECT_TRUE(html.output.contains(heading)) << html.output.toStdString();
        for (const char *tagged : {"<strong>bold words</strong>", "<em>italic words</em>", format.pandocUnderline})
            EXPECT_TRUE(html.output.contains(QString::fromUtf8(tagged))) << tagged << "\n" << html.output.toStdString();
    }
}

// Each section starts on a new page when the export dialog's tick is on (as it is at first), and
// "<N>" breaks the page either way; the header and footer stand on every page.
TEST_F(ManuscriptExportTest, SectionsOnNewPagesAndTheHeaderAndFooterOnEach)
{
    docWindow *w = kindsDocument();
    for (const Format &format : kFormats) {
        SCOPED_TRACE(format.name);
        const struct {
            bool newPage;
            int pages;
        } cases[] = {{true, 3}, {false, 2}};
        for (const auto &c : cases) {
            const QString file = path(QStringLiteral("pages-%1%2").arg(c.newPage).arg(QString::fromLatin1(format.ending)));
            bool shownTick = false;
            {
                TestResponder responder;
                chooseSections(responder, {"Runs & <Kinds>", "Second"});
                responder.onWindow([&c, &shownTick](Window &window) {
                    auto &dialog = dynamic_cast<ManuscriptDialog &>(window);
                    shownTick = dialog.newPageCheck->Value() && dialog.newPageCheck->Visible();
                    dialog.newPageCheck->setValue(c.newPage);
                    dialog.exportButton_Action();
                });
                responder.choosePath(file);
                format.command(*w);
            }
            EXPECT_TRUE(shownTick);
            const QString pdf = convert(file, QStringLiteral("pdf"));
            const Peer info = runPeer(QStringLiteral("pdfinfo"), {pdf});
            EXPECT_TRUE(info.output.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(c.pages))))
                << c.newPage << "\n" << info.output.toStdString();
            const Peer text = runPeer(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            EXPECT_EQ(text.output.count(QStringLiteral("Left head")), c.pages) << text.output.toStdString();
            EXPECT_EQ(text.output.count(QStringLiteral("Right head")), c.pages);
            EXPECT_EQ(text.output.count(QStringLiteral("Foot words")), c.pages);
        }
    }
}

// The proposed names; an existing file is replaced only after the question, and never by half a
// file.
TEST_F(ManuscriptExportTest, ProposedNamesAndTheReplaceQuestion)
{
    docWindow *w = kindsDocument();
    for (const Format &format : kFormats) {
        SCOPED_TRACE(format.name);
        const QString file = path(QStringLiteral("kept") + QString::fromLatin1(format.ending));
        {
            TestResponder responder;
            chooseSections(responder, {"Second"});
            answerDetails(responder);
            responder.choosePath(file);
            format.command(*w);
            EXPECT_EQ(responder.shown().value(2).proposedName, QStringLiteral("Manuscript") + QString::fromLatin1(format.ending));
        }
        const QByteArray first = read(file);
        ASSERT_FALSE(first.isEmpty());
        for (const char *answer : {"Cancel", "Replace"}) {
            TestResponder responder;
            chooseSections(responder, {"Runs & <Kinds>"});
            answerDetails(responder);
            responder.choosePath(file);
            responder.press(answer);
            format.command(*w);
            EXPECT_TRUE(responder.messages().last().contains(QStringLiteral("\u201Ckept") + QString::fromLatin1(format.ending)
                                                             + QStringLiteral("\u201D already exists")));
            EXPECT_EQ(read(file) == first, QByteArray(answer) == "Cancel") << answer;
        }
        // A disk that fills while the file is written leaves the file as it was, and no temporary file.
        const QByteArray before = read(file);
        const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        ReplacingFile::failNextAfter(100);
        TestResponder responder;
        chooseSections(responder, {"Second"});
        answerDetails(responder);
        responder.choosePath(file);
        responder.press("Replace").press("OK");
        format.command(*w);
        ReplacingFile::failNextAfter(-1);
        EXPECT_TRUE(responder.messages().last().contains("could not be written")) << responder.messages().join("|").toStdString();
        EXPECT_EQ(read(file), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
    }
}
