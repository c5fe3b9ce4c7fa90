#include "../bookexport/BookExportSupport.h"

#include "src/interchange/rtf/RtfParser.h"
#include "src/interchange/rtf/RtfStyledTarget.h"
#include "src/shared/PreferenceValues.h"

#include "platform/files/ReplacingFile.h"
#include "platform/graphics/FontTable.h"
#include "platform/graphics/InstalledFonts.h"
#include "platform/core/Strings.h"
#include "src/interchange/Manuscript.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/TextHelpers.h"
#include "platform/ui/PopupMenu.h"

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
        setHeaderAndFooter(*w, QStringLiteral("Left head\tMiddle head\tRight head"), QStringLiteral("Foot words"));
        w->topicsList->setListIndex(0);
        return w;
    }

    // The document's header and footer texts, in Geneva 10.
    static void setHeaderAndFooter(docWindow &w, const QString &header, const QString &footer)
    {
        pSnippetClass record;
        record.fontName = {QStringLiteral("Geneva")};
        record.fontSize = {10};
        record.s = {header};
        w.docHeadFoot[0] = record;
        record.s = {footer};
        w.docHeadFoot[1] = record;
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

    // Exports through the menu road with the export dialog answered by answer, then Export.
    static void exportWith(void (*command)(docWindow &), docWindow &doc, const QStringList &sections, const QString &file,
                           const std::function<void(ManuscriptDialog &)> &answer)
    {
        TestResponder responder;
        chooseSections(responder, sections);
        responder.onWindow([answer](Window &window) {
            auto &dialog = dynamic_cast<ManuscriptDialog &>(window);
            answer(dialog);
            dialog.exportButton_Action();
        });
        responder.choosePath(file);
        command(doc);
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
    bool pandocShowsTitlePage;   // its DOCX reader takes the title page's title and author as metadata
};

const Format kFormats[] = {
    {"DOCX", Interchange::menuExportDOCX, ".docx", "docx", "<u>underlined words</u>", false},
    {"ODT", Interchange::menuExportODT, ".odt", "odt", "<em>underlined words</em>", true},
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

        // LibreOffice shows the title page first: the title, and the author when there is one.
        const QString text = QString::fromUtf8(read(convert(file, QStringLiteral("txt:Text (encoded):UTF8"))));
        QStringList titlePage = words(w->exportTitle);
        if (!w->exportAuthor.isEmpty())
            titlePage += QStringList{QStringLiteral("by")} + words(w->exportAuthor);
        EXPECT_EQ(words(text), titlePage + expectedWords()) << text.toStdString();
        expectRunsIn(readRtf(read(convert(file, QStringLiteral("rtf")))));

        const Peer html = runPeer(QStringLiteral("pandoc"), {QStringLiteral("-f"), QString::fromLatin1(format.pandocReader),
                                                             QStringLiteral("-t"), QStringLiteral("html"), file});
        ASSERT_EQ(html.exitCode, 0) << html.output.toStdString();
        QString bare = html.output;
        bare.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        bare.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        bare.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        EXPECT_EQ(words(bare), (format.pandocShowsTitlePage ? titlePage : QStringList()) + expectedWords()) << html.output.toStdString();
        const QRegularExpression heading(QStringLiteral("<h1[^>]*>Runs &amp; &lt;Kinds&gt;</h1>"));
        EXPECT_TRUE(html.output.contains(heading)) << html.output.toStdString();
        for (const char *tagged : {"<strong>bold words</strong>", "<em>italic words</em>", format.pandocUnderline})
            EXPECT_TRUE(html.output.contains(QString::fromUtf8(tagged))) << tagged << "\n" << html.output.toStdString();
    }
}

// Each section starts on a new page when the export dialog's tick is on (as it is at first), and
// "<N>" breaks the page either way; the header and footer stand on every page but the title page.
TEST_F(ManuscriptExportTest, SectionsOnNewPagesAndTheHeaderAndFooterOnEach)
{
    docWindow *w = kindsDocument();
    for (const Format &format : kFormats) {
        SCOPED_TRACE(format.name);
        const struct {
            bool newPage;
            int pages;
        } cases[] = {{true, 4}, {false, 3}}; // the title page first
        for (const auto &c : cases) {
            const QString file = path(QStringLiteral("pages-%1%2").arg(c.newPage).arg(QString::fromLatin1(format.ending)));
            bool shownTick = false;
            exportWith(format.command, *w, {"Runs & <Kinds>", "Second"}, file, [&c, &shownTick](ManuscriptDialog &dialog) {
                shownTick = dialog.newPageCheck->Value() && dialog.newPageCheck->Visible();
                dialog.newPageCheck->setValue(c.newPage);
            });
            EXPECT_TRUE(shownTick);
            const QString pdf = convert(file, QStringLiteral("pdf"));
            const Peer info = runPeer(QStringLiteral("pdfinfo"), {pdf});
            EXPECT_TRUE(info.output.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(c.pages))))
                << c.newPage << "\n" << info.output.toStdString();
            const Peer text = runPeer(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            EXPECT_EQ(text.output.count(QStringLiteral("Left head")), c.pages - 1) << text.output.toStdString();
            EXPECT_EQ(text.output.count(QStringLiteral("Right head")), c.pages - 1);
            EXPECT_EQ(text.output.count(QStringLiteral("Foot words")), c.pages - 1);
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

namespace {

// A word of a PDF page as pdftotext -bbox gives it, in points from the page's top left.
struct PdfWord {
    double xMin, yMin, xMax, yMax;
    QString text;
};

class ManuscriptPagesTest : public ManuscriptExportTest {
protected:
    // The words of each page of the PDF, in reading order.
    static QList<QList<PdfWord>> pdfWords(const QString &pdf)
    {
        const Peer p = runPeer(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        QList<QList<PdfWord>> pages;
        static const QRegularExpression page(QStringLiteral("<page "));
        static const QRegularExpression word(
            QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
        for (const QString &chunk : p.output.split(page).mid(1)) {
            QList<PdfWord> words;
            for (const QRegularExpressionMatch &m : word.globalMatch(chunk)) {
                QString text = m.captured(5);
                text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
                text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
                words.append({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                              m.captured(4).toDouble(), text});
            }
            pages.append(words);
        }
        return pages;
    }

    static QString pdfText(const QString &pdf)
    {
        return runPeer(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).output;
    }

    static QString pageText(const QList<PdfWord> &words)
    {
        QStringList texts;
        for (const PdfWord &w : words)
            texts.append(w.text);
        return texts.join(u' ');
    }

    // The index of the first word of that text from `from` on; -1 when none.
    static int find(const QList<PdfWord> &words, const QString &text, int from = 0)
    {
        for (qsizetype i = from; i < words.size(); ++i)
            if (words[i].text == text)
                return int(i);
        return -1;
    }

    // The lines of the page: the words' tops, each line once, top to bottom, with its first word.
    static QList<PdfWord> lineStarts(const QList<PdfWord> &words)
    {
        QList<PdfWord> lines;
        for (const PdfWord &w : words) {
            auto same = std::find_if(lines.begin(), lines.end(), [&](const PdfWord &l) { return std::abs(l.yMin - w.yMin) < 2; });
            if (same == lines.end())
                lines.append(w);
            else if (w.xMin < same->xMin)
                *same = w;
        }
        std::sort(lines.begin(), lines.end(), [](const PdfWord &a, const PdfWord &b) { return a.yMin < b.yMin; });
        return lines;
    }

    // Paragraphs of sixty words each, as a novel's.
    static QString prose(int paragraphs, const QString &first)
    {
        static const QStringList vocabulary = QStringLiteral(
            "the harbour lay quiet under a low sky while gulls turned above the boats and the old ferryman "
            "counted coins into a tin that had once held tea from a country he had never seen")
            .split(u' ');
        QStringList out;
        int word = 0;
        for (int p = 0; p < paragraphs; ++p) {
            QStringList words = {first};
            for (int i = 1; i < 60; ++i)
                words.append(vocabulary[word++ % vocabulary.size()]);
            out.append(words.join(u' '));
        }
        return out.join(QChar(13));
    }
};

QString exportDate()
{
    return GlobalsModule::returnDateOrTime(int(Val(NthField(GlobalsModule::gDefaultDateFormats, QStringLiteral(","), 1))));
}

} // namespace

// The header's and footer's codes come out as printing shows them: the section's name on each
// section's pages, the date of the export, the page number and count as the reader's own fields
// (LibreOffice fills them in); the title page shows neither.
TEST_F(ManuscriptPagesTest, HeadersAndFootersExpandTheCodesAsPrintingDoes)
{
    docWindow *w = documentWith({{"Chapter One", "words of the first"}, {"Chapter Two", "words of the second"}});
    w->setTitle(QStringLiteral("Codes.ovx"));
    // The date and time stand in the footer, where the longest date ("Wednesday, September 30")
    // still fits its line beside the page number: beside a centred section name it would not.
    setHeaderAndFooter(*w, QStringLiteral("An Orvella Document\tSection: #s"), QStringLiteral("#d at #t\t\tPage #p of ##"));
    w->topicsList->setListIndex(0);
    for (const Format &format : kFormats) {
        SCOPED_TRACE(format.name);
        const QString file = path(QStringLiteral("codes") + QString::fromLatin1(format.ending));
        exportWith(format.command, *w, {"Chapter One", "Chapter Two"}, file, [](ManuscriptDialog &) {});
        const QList<QList<PdfWord>> pages = pdfWords(convert(file, QStringLiteral("pdf")));
        ASSERT_EQ(pages.size(), 3);
        const QString title = pageText(pages[0]);
        EXPECT_FALSE(title.contains("Section:")) << title.toStdString();
        EXPECT_FALSE(title.contains("Page")) << title.toStdString();
        const struct {
            int page;
            const char *section, *number;
        } expected[] = {{1, "Section: Chapter One", "Page 2 of 3"}, {2, "Section: Chapter Two", "Page 3 of 3"}};
        for (const auto &e : expected) {
            const QString text = pageText(pages[e.page]);
            EXPECT_TRUE(text.contains(e.section)) << text.toStdString();
            EXPECT_TRUE(text.contains(e.number)) << text.toStdString();
            EXPECT_TRUE(text.contains(exportDate() + QStringLiteral(" at "))) << exportDate().toStdString() << "\n" << text.toStdString();
            EXPECT_TRUE(text.contains("An Orvella Document")) << text.toStdString();
            EXPECT_FALSE(text.contains(u'#')) << text.toStdString();
        }
        // Sections that run on: the page names the section it starts in.
        const QString runOn = path(QStringLiteral("runon") + QString::fromLatin1(format.ending));
        exportWith(format.command, *w, {"Chapter One", "Chapter Two"}, runOn, [](ManuscriptDialog &d) { d.newPageCheck->setValue(false); });
        const QList<QList<PdfWord>> together = pdfWords(convert(runOn, QStringLiteral("pdf")));
        ASSERT_EQ(together.size(), 2);
        const QString text = pageText(together[1]);
        EXPECT_TRUE(text.contains("Section: Chapter One")) << text.toStdString();
        EXPECT_TRUE(text.contains("Page 2 of 2")) << text.toStdString();
        EXPECT_TRUE(text.contains("words of the second")) << text.toStdString();
    }
}

// The book's details go into the document's properties, which LibreOffice carries into the
// PDF's, and onto a title page before the text; pandoc reads the DOCX's title and author.
TEST_F(ManuscriptPagesTest, TheBookDetailsGoIntoThePropertiesAndATitlePage)
{
    docWindow *w = kindsDocument();
    for (const Format &format : kFormats) {
        SCOPED_TRACE(format.name);
        const QString file = path(QStringLiteral("details") + QString::fromLatin1(format.ending));
        QString shownTitle;
        exportWith(format.command, *w, {"Runs & <Kinds>", "Second"}, file, [&shownTitle](ManuscriptDialog &d) {
            shownTitle = d.titleEdit->Text();
            d.titleEdit->setText(QStringLiteral("The Harbour"));
            d.authorEdit->setText(QStringLiteral("Ana Lúcia Reis"));
            d.languageEdit->setText(QStringLiteral("pt-BR"));
        });
        EXPECT_TRUE(shownTitle == "Manuscript" || shownTitle == "The Harbour") << shownTitle.toStdString();
        const QString pdf = convert(file, QStringLiteral("pdf"));
        const Peer info = runPeer(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(info.output.contains(QRegularExpression(QStringLiteral("Title:\\s+The Harbour\\n")))) << info.output.toStdString();
        EXPECT_TRUE(info.output.contains(QRegularExpression(QStringLiteral("Author:\\s+Ana Lúcia Reis\\n")))) << info.output.toStdString();
        const QList<QList<PdfWord>> pages = pdfWords(pdf);
        ASSERT_GE(pages.size(), 2);
        EXPECT_EQ(pageText(pages[0]), "The Harbour by Ana Lúcia Reis");
        EXPECT_TRUE(pageText(pages[1]).contains("Runs & <Kinds>")) << pageText(pages[1]).toStdString();
        const QByteArray properties = member(file, QString::fromLatin1(format.name) == QLatin1String("DOCX") ? "docProps/core.xml" : "meta.xml");
        EXPECT_TRUE(properties.contains("<dc:language>pt-BR</dc:language>")) << properties.toStdString();
        if (QString::fromLatin1(format.name) == QLatin1String("DOCX")) {
            const Peer meta = runPeer(QStringLiteral("pandoc"), {QStringLiteral("-f"), QStringLiteral("docx"), QStringLiteral("-t"),
                                                                 QStringLiteral("markdown"), QStringLiteral("-s"), file});
            EXPECT_TRUE(meta.output.contains("title: The Harbour")) << meta.output.left(600).toStdString();
            EXPECT_TRUE(meta.output.contains("Ana Lúcia Reis")) << meta.output.left(600).toStdString();
        }
    }
    EXPECT_EQ(w->exportTitle, "The Harbour");
    EXPECT_EQ(w->exportLanguage, "pt-BR");
}

// The standard manuscript format: a title page with the author and contact top left, the words
// rounded to the hundred top right, the title and "by Author" half-way down; each chapter on a
// page of its own, its heading a third of the way down; the text double-spaced, each paragraph
// but a chapter's first indented half an inch; scene breaks a centred "#"; the running header
// "Surname / TITLE / page" against the right margin from the second page.
TEST_F(ManuscriptPagesTest, TheStandardManuscriptFormat)
{
    const QString one = prose(4, QStringLiteral("Opening")) + QStringLiteral("\r* * *\r") + prose(3, QStringLiteral("After"));
    const QString two = QStringLiteral("\r") + prose(2, QStringLiteral("Second")) + QStringLiteral("\r\r") + prose(1, QStringLiteral("Later"));
    docWindow *w = documentWith({{"Chapter One", one}, {"Chapter Two", two}});
    w->setTitle(QStringLiteral("The Harbour.ovx"));
    w->docHeadFoot[0] = pSnippetClass();
    w->docHeadFoot[0]->s = {QStringLiteral("Left head\t\tRight head")};
    w->topicsList->setListIndex(0);
    const qint64 bookWords = words(one).size() + words(two).size();
    for (const Format &format : kFormats) {
        SCOPED_TRACE(format.name);
        const QString file = path(QStringLiteral("manuscript") + QString::fromLatin1(format.ending));
        bool tickAtFirst = true;
        exportWith(format.command, *w, {"Chapter One", "Chapter Two"}, file, [&tickAtFirst](ManuscriptDialog &d) {
            tickAtFirst = d.manuscriptCheck->Value();
            d.authorEdit->setText(QStringLiteral("Ana Lúcia Reis"));
            d.contactEdit->setText(QStringLiteral("12 Harbour Road\rLisbon"));
            d.manuscriptCheck->setValue(true);
        });
        EXPECT_FALSE(tickAtFirst);
        const QString pdf = convert(file, QStringLiteral("pdf"));
        const QList<QList<PdfWord>> pages = pdfWords(pdf);
        ASSERT_GE(pages.size(), 4);
        const Manuscript::Paper paper = Manuscript::localePaper();

        // The title page.
        const QList<PdfWord> &title = pages[0];
        const int author = find(title, "Ana");
        ASSERT_GE(author, 0);
        EXPECT_NEAR(title[author].xMin, 72, 3);
        EXPECT_LT(title[author].yMin, 110);
        const int road = find(title, "Road");
        ASSERT_GE(road, 0);
        EXPECT_GT(title[road].yMin, title[author].yMin);
        const int about = find(title, "about");
        ASSERT_TRUE(about >= 0 && about + 2 < title.size());
        EXPECT_NEAR(title[about].yMin, title[author].yMin, 2);
        EXPECT_NEAR(title[about + 2].xMax, paper.width - 72, 3) << "the words against the right margin";
        const qint64 shownWords = QString(title[about + 1].text).remove(u',').toLongLong();
        EXPECT_EQ(shownWords % 100, 0);
        EXPECT_LE(std::abs(shownWords - bookWords), 100) << shownWords << " " << bookWords;
        const int harbour = find(title, "Harbour", road + 1);
        ASSERT_GE(harbour, 0);
        EXPECT_NEAR(title[harbour].yMin, paper.height / 2, 60) << "half-way down";
        const int by = find(title, "by");
        ASSERT_GE(by, 0);
        EXPECT_GT(title[by].yMin, title[harbour].yMin);
        EXPECT_NEAR((title[by].xMin + title.last().xMax) / 2, paper.width / 2, 4) << "\"by Author\" centred";
        EXPECT_FALSE(pageText(title).contains("Left head"));
        EXPECT_FALSE(pageText(title).contains(" / "));

        // The first chapter's first page.
        const QList<PdfWord> &first = pages[1];
        const QString firstText = pageText(first);
        EXPECT_TRUE(firstText.startsWith("Reis / THE HARBOUR / 2")) << firstText.left(200).toStdString();
        EXPECT_FALSE(firstText.contains("Left head"));
        const int number = find(first, "2");
        ASSERT_GE(number, 0);
        EXPECT_NEAR(first[number].xMax, paper.width - 72, 3) << "the header against the right margin";
        const int heading = find(first, "Chapter");
        ASSERT_GE(heading, 0);
        EXPECT_NEAR(first[heading].yMin, 72 + (paper.height - 144) / 3, 30) << "the heading a third of the way down";
        EXPECT_NEAR((first[heading].xMin + first[heading + 1].xMax) / 2, paper.width / 2, 4);
        const QList<PdfWord> lines = lineStarts(first.mid(heading + 2));
        ASSERT_GE(lines.size(), 6);
        EXPECT_EQ(lines[0].text, "Opening");
        EXPECT_NEAR(lines[0].xMin, 72, 2) << "a chapter's first paragraph is not indented";
        int indented = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            EXPECT_NEAR(lines[i].yMin - lines[i - 1].yMin, 27.6, 3) << "double-spaced: line " << i;
            if (lines[i].text == "Opening") {
                EXPECT_NEAR(lines[i].xMin, 72 + 36, 2) << "indented half an inch";
                ++indented;
            } else {
                EXPECT_NEAR(lines[i].xMin, 72, 2) << lines[i].text.toStdString();
            }
        }
        EXPECT_GE(indented, 1);

        // The scene breaks: one centred "#" for the "* * *", none for the empty paragraphs at the
        // start of a chapter, one for an empty paragraph between paragraphs.
        int breaks = 0;
        for (const QList<PdfWord> &page : pages)
            for (const PdfWord &word : page)
                if (word.text == "#") {
                    ++breaks;
                    EXPECT_NEAR((word.xMin + word.xMax) / 2, paper.width / 2, 3);
                }
        EXPECT_EQ(breaks, 2);
        EXPECT_FALSE(pdfText(pdf).contains("* * *"));
        // The second chapter on a page of its own, its running header numbered.
        bool secondAlone = false;
        for (qsizetype p = 2; p < pages.size(); ++p) {
            const QString text = pageText(pages[p]);
            EXPECT_TRUE(text.startsWith(QStringLiteral("Reis / THE HARBOUR / %1").arg(p + 1))) << text.left(80).toStdString();
            if (text.contains("Chapter Two"))
                secondAlone = text.indexOf("Chapter Two") == QStringLiteral("Reis / THE HARBOUR / %1 ").arg(p + 1).size();
        }
        EXPECT_TRUE(secondAlone);

        // The other font the format allows, and the contact kept for the next export.
        EXPECT_EQ(w->exportContact, "12 Harbour Road\nLisbon");
        const QString courier = path(QStringLiteral("courier") + QString::fromLatin1(format.ending));
        QString contactShown;
        exportWith(format.command, *w, {"Chapter One"}, courier, [&contactShown](ManuscriptDialog &d) {
            contactShown = d.contactEdit->Text();
            d.manuscriptCheck->setValue(true);
            d.fontPopup->setListIndex(1);
        });
        EXPECT_EQ(contactShown.replace(QChar(13), QChar(10)), "12 Harbour Road\nLisbon");
        const Peer fonts = runPeer(QStringLiteral("pdffonts"), {convert(courier, QStringLiteral("pdf"))});
        EXPECT_TRUE(fonts.output.contains("LiberationMono")) << fonts.output.toStdString();
        EXPECT_FALSE(fonts.output.contains("LiberationSerif")) << fonts.output.toStdString();
    }
}

// A section's name is a heading only where the text does not open with it, and without the
// extension a file's name brings; the tick "Section names as headings" (on at first) leaves
// them out.
TEST_F(ManuscriptPagesTest, SectionNamesBecomeHeadingsOnlyWhereTheTextLacksThem)
{
    docWindow *w = documentWith({{"Chapter 1", cr("Chapter 1: The Harbour|The boats came in.")},
                                 {"Letter from Lyon.rtf", "Dear sister, the rain goes on."},
                                 {"Chapter 10", "Chapter 1 was long ago."}});
    w->topicsList->setListIndex(0);
    const QStringList names = {"Chapter 1", "Letter from Lyon.rtf", "Chapter 10"};
    struct Case {
        bool tick;
        QStringList headings;
    };
    const Case cases[] = {{true, {"Letter from Lyon", "Chapter 10"}}, {false, {}}};
    const struct {
        const char *name;
        void (*command)(docWindow &);
        const char *ending, *reader;
    } kinds[] = {{"DOCX", Interchange::menuExportDOCX, ".docx", "docx"},
                 {"ODT", Interchange::menuExportODT, ".odt", "odt"},
                 {"EPUB", Interchange::menuExportEPUB, ".epub", "epub"}};
    for (const auto &kind : kinds) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(kind.name) + (c.tick ? " ticked" : " not ticked"));
            const QString file = path(QStringLiteral("headings%1").arg(c.tick) + QString::fromLatin1(kind.ending));
            bool tickAtFirst = false;
            exportWith(kind.command, *w, names, file, [&](ManuscriptDialog &dialog) {
                tickAtFirst = dialog.headingsCheck->Value() && dialog.headingsCheck->Visible();
                dialog.headingsCheck->setValue(c.tick);
            });
            EXPECT_TRUE(tickAtFirst);
            const Peer html = runPeer(QStringLiteral("pandoc"), {QStringLiteral("-f"), QString::fromLatin1(kind.reader),
                                                                 QStringLiteral("-t"), QStringLiteral("html"), file});
            ASSERT_EQ(html.exitCode, 0) << html.output.toStdString();
            QStringList headings;
            static const QRegularExpression h1(QStringLiteral("<h1[^>]*>(.*?)</h1>"));
            for (const QRegularExpressionMatch &m : h1.globalMatch(html.output))
                if (m.captured(1) != QLatin1String("Manuscript") && !m.captured(1).contains(QLatin1String("class=\"title\"")))
                    headings.append(m.captured(1));
            headings.removeAll(QStringLiteral("Untitled"));
            EXPECT_EQ(headings, c.headings) << html.output.toStdString();
            EXPECT_EQ(html.output.count(QStringLiteral("Chapter 1:")), 1);
            EXPECT_FALSE(html.output.contains(QStringLiteral(".rtf"))) << html.output.toStdString();
        }
    }
}

// Text in the application's default font (Monaco, drawn as DejaVu Sans Mono) is written in the
// format's body font, headings too; a font the writer chose stays. The paper is Page Setup's,
// else the locale's, and the text stands in the same place in the DOCX and the ODT.
TEST_F(ManuscriptPagesTest, TheDefaultFontBecomesTheBodyFontAndThePaperIsTheLocales)
{
    docWindow *w = newDocument({QStringLiteral("Chapter One")});
    w->setTitle(QStringLiteral("Fonts.ovx"));
    w->theStylesheet[1].textFont = QStringLiteral("Monaco");
    w->defaultStyle = w->theStylesheet[1].name;
    setSection(w, 1, styled({run(QStringLiteral("monaco words "), QStringLiteral("Monaco")),
                             run(QStringLiteral("drawn words "), FontTable::family(QStringLiteral("Monaco"))),
                             run(QStringLiteral("chosen words"), QStringLiteral("Times"))}));
    w->topicsList->setListIndex(0);
    const QString savedSetup = GlobalsModule::gPrinterSettings;
    QList<PdfWord> firstWords;
    for (const Format &format : kFormats) {
        SCOPED_TRACE(format.name);
        for (const bool letter : {false, true}) {
            GlobalsModule::gPrinterSettings = letter ? QStringLiteral("OrvellaPageSetup;paper=Letter;orientation=portrait") : QString();
            const QString file = path(QStringLiteral("fonts%1").arg(letter) + QString::fromLatin1(format.ending));
            exportWith(format.command, *w, {"Chapter One"}, file, [](ManuscriptDialog &) {});
            const QString pdf = convert(file, QStringLiteral("pdf"));
            const Peer info = runPeer(QStringLiteral("pdfinfo"), {pdf});
            const Manuscript::Paper paper = Manuscript::localePaper();
            static const QRegularExpression sizeLine(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
            const QRegularExpressionMatch size = sizeLine.match(info.output);
            ASSERT_TRUE(size.hasMatch()) << info.output.toStdString();
            EXPECT_NEAR(size.captured(1).toDouble(), letter ? 612 : paper.width, 0.5) << info.output.toStdString();
            EXPECT_NEAR(size.captured(2).toDouble(), letter ? 792 : paper.height, 0.5) << info.output.toStdString();
            if (letter)
                continue;
            const Peer fonts = runPeer(QStringLiteral("pdffonts"), {pdf});
            EXPECT_TRUE(fonts.output.contains("LiberationSerif")) << fonts.output.toStdString();
            EXPECT_FALSE(fonts.output.contains("Mono")) << fonts.output.toStdString();
            QByteArray parts;
            for (const char *name : {"word/document.xml", "word/styles.xml", "content.xml", "styles.xml"})
                parts += member(file, name);
            EXPECT_FALSE(parts.contains("Monaco"));
            EXPECT_FALSE(parts.contains(FontTable::family(QStringLiteral("Monaco")).toUtf8()));
            EXPECT_TRUE(parts.contains("Times\"")) << "the chosen font stays";
            const QList<QList<PdfWord>> pages = pdfWords(pdf);
            ASSERT_EQ(pages.size(), 2);
            const int at = find(pages[1], "monaco");
            ASSERT_GE(at, 0);
            if (firstWords.isEmpty()) {
                firstWords.append(pages[1][at]);
            } else {
                EXPECT_NEAR(pages[1][at].xMin, firstWords[0].xMin, 1) << "the same left margin";
                EXPECT_NEAR(pages[1][at].yMin, firstWords[0].yMin, 3) << "the same top margin";
            }
        }
    }
    GlobalsModule::gPrinterSettings = savedSetup;
}

// The ODT package as file managers look for it: the "mimetype" member first and stored, so
// that its media type stands at byte 38, after the member's name at byte 30.
TEST_F(ManuscriptExportTest, TheOdtMimetypeMemberIsFirstAndStored)
{
    docWindow *w = kindsDocument();
    const QString file = path("magic.odt");
    exportThrough(Interchange::menuExportODT, *w, {"Second"}, file);
    const QByteArray bytes = read(file);
    ASSERT_GT(bytes.size(), 80);
    EXPECT_EQ(bytes.mid(0, 4), QByteArray("PK\x03\x04", 4));
    EXPECT_EQ(bytes[8], 0) << "stored, not deflated";
    EXPECT_EQ(bytes[9], 0);
    EXPECT_EQ(bytes.mid(30, 47), "mimetypeapplication/vnd.oasis.opendocument.text");
}
