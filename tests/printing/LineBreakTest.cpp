#include "PrintTestSupport.h"

#include "src/printing/PrintingGlobals.h"
#include "src/shared/DialogHandOver.h"

#include "platform/graphics/FirstGlyphs.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/print/PageContext.h"
#include "platform/print/PrinterSetup.h"
#include "platform/testing/Growth.h"
#include "platform/testing/ProseNovel.h"
#include "src/printing/CutsAhead.h"
#include "src/printing/LineBreaker.h"
#include "src/printing/WordTables.h"
#include "src/printing/WordsAhead.h"

#include "tests/support/Slowdown.h"
#include "tests/support/StyleRuns.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <limits>
#include <map>
#include <functional>
#include <mutex>
#include <numeric>
#include <thread>

using namespace GlobalsModule;
using namespace PrintGlobals;

namespace {

// Widths that differ from letter to letter, as a real font's do: narrow, wide, tabs wider still,
// letters outside ASCII in between, one more point a letter in bold.
class ProportionalGraphics : public RecordingGraphics {
public:
    ProportionalGraphics() : RecordingGraphics(612, 792, 10) {}

    double StringWidth(const QString &text) const override
    {
        double w = 0;
        for (char32_t c : text.toUcs4()) {
            if (c == 13 || c == 10)
                continue;
            if (c == '\t')
                w += 24;
            else if (c == 'i' || c == 'l' || c == '.' || c == ',' || c == '\'' || c == ' ')
                w += 3;
            else if (c == 'm' || c == 'w' || c == 'M' || c == 'W')
                w += 11;
            else if (c >= 'A' && c <= 'Z')
                w += 8;
            else if (c < 128)
                w += 6;
            else if (c >= 0x3000)
                w += 12;
            else
                w += 7;
            if (Bold())
                w += 1;
        }
        return w;
    }
};

// The runs the layout fixtures share: a bold heading, prose with words longer than the column,
// italic text outside ASCII, a table of tabs, a centred line, page codes and a section mark.
QList<StyleRun> fixtureRuns()
{
    using StyleRuns::run;
    const QString cr(QChar(13));
    const QString mark(QChar(0));
    return {
        run(mark + QStringLiteral("Chapter One: The Beginning") + cr, QStringLiteral("Geneva"), 18, true, false),
        run(QStringLiteral("It was a quiet morning in the village, and the supercalifragilisticexpialidocious "
                           "baker's antidisestablishmentarianism was well known. Then, suddenly - without a "
                           "word - everything changed! \"Why?\" she asked (quietly)... "),
            QStringLiteral("Times"), 12, false, false),
        run(QStringLiteral("Caf\u00E9 na\u00EFve \u00C6r\u00F8 \u2014 \u201Cquoted\u201D d\u00E9j\u00E0 vu, "
                           "\u00FCn\u00EFc\u00F6d\u00E9 fa\u00E7ade; \u65E5\u672C\u8A9E\u306E\u30C6\u30AD"
                           "\u30B9\u30C8\u3092\u66F8\u304F\u3002 \u0416\u0443\u0440\u043D\u0430\u043B "
                           "\u03B1\u03B2\u03B3 end.")
                + cr,
            QStringLiteral("Geneva"), 12, false, true),
        run(QStringLiteral("Name\tAge\tTown") + cr + QStringLiteral("Ann\t42\tLeeds and the long road north")
                + cr + QStringLiteral("\t\tindented twice over a line that wraps at the edge") + cr,
            QStringLiteral("Courier"), 10, false, false),
        run(QStringLiteral("<C>A Centred Title") + cr + QStringLiteral("<N>After the page code, text goes on "
                                                                       "and on, mixing ")
                + QStringLiteral("MMMMWWWW iiiillll"),
            QStringLiteral("Times"), 14, true, true),
        run(QStringLiteral(" with a bold run that ends mid-line.") + cr + mark
                + QStringLiteral("Second section starts here, and its words run over several lines "
                                 "of the narrow column until the paragraph ends."),
            QStringLiteral("Geneva"), 12, true, false),
    };
}

// Every page as "page: line / line", each line's runs joined by "+" and carriage returns shown as "|".
QStringList layoutDump(const PrintDialog &w)
{
    QStringList out;
    for (int n = 1; n <= w.totalPages; ++n) {
        const pLineClass &page = *w.pages[n];
        QStringList lines;
        for (int i = 1; i <= page.lineCount(); ++i) {
            QStringList runs;
            for (int k = 1; k <= page.lines[i]->runCount(); ++k)
                runs.append(QString(page.lines[i]->s[k]).replace(QChar(13), u'|'));
            lines.append(runs.join(u'+'));
        }
        out.append(QStringLiteral("%1 [%2]: %3").arg(n).arg(w.sectionList[n], lines.join(QStringLiteral(" / "))));
    }
    return out;
}

// The runs laid out in w by g with that many line-break threads, every page dumped as one text.
std::string laidOut(PrintDialog &w, Graphics &g, const QList<StyleRun> &runs, int threads)
{
    PrintTest::setPrintText(runs);
    w.layoutThreads = threads;
    w.buildDoc(g);
    return layoutDump(w).join(u'\n').toStdString();
}

// The line cut where measuring every prefix of the text from one character on first reaches the
// room: the prefix the faster search has to find exactly.
QString prefixScanWrap(Graphics &g, const PrintDialog &w, const QString &s)
{
    const qint64 room = qint64(w.pageWidth) - w.x + w.leftMargin;
    const bool emptyLine = w.x <= w.leftMargin;
    int n = 0;
    while (n < s.size()) {
        ++n;
        if (PrintDialog::myStringWidth(g, s.left(n)) >= room)
            break;
    }
    return LineBreaker::lineFrom(s, n, emptyLine);
}

} // namespace

// The lines and pages of a mixed fixture, written down from the layout that measured every prefix:
// a faster line breaker must give these exactly.
TEST_F(PrintTest, LayoutOfTheMixedFixtureKeepsItsLinesAndPages)
{
    sectionNames = {QStringLiteral("First"), QStringLiteral("Second")};
    setPrintText(fixtureRuns());
    ProportionalGraphics pg;
    auto w = engine(150, 120);
    w->defaultSection = QStringLiteral("First");
    w->buildDoc(pg);
    const QStringList expected = {
        QStringLiteral("1 [First]: Chapter One: The | / Beginning / +It was a quiet morning in | / the village, and the | / supercalifragilisticexpialido| / cious baker's | / antidisestablishmentarianism | / was well known. Then, | / "),
        QStringLiteral("2 [First]: suddenly - without a word - | / everything changed! \"Why?\" | / she asked (quietly)... +Caf\u00E9 | / na\u00EFve \u00C6r\u00F8 \u2014 \u201Cquoted\u201D d\u00E9j\u00E0 | / vu, \u00FCn\u00EFc\u00F6d\u00E9 fa\u00E7ade; | / \u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3092\u66F8\u304F\u3002 | / \u0416\u0443\u0440\u043D\u0430\u043B \u03B1\u03B2\u03B3 end. / +Name\tAge\tTown / Ann\t42\tLeeds and the | / long road north / "),
        QStringLiteral("3 [First]: \t\tindented twice over | / a line that wraps at the | / edge / +<C>A Centred Title / "),
        QStringLiteral("4 [First]: After the page code, | / text goes on and on, | / mixing MMMMWWWW | / iiiillll+ with a bold run | / that ends mid-line. / Second section starts | / here, and its words run | / over several lines of the | / narrow column until the | / "),
        QStringLiteral("5 [Second]: paragraph ends. / "),
    };
    EXPECT_EQ(layoutDump(*w).join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

// wrapText against the prefix scan at every start of the fixture's text and many positions on the
// line, with letter widths that vary and with the fonts installed here (kerning and all).
TEST_F(PrintTest, WrapTextFindsTheBreakThePrefixScanFinds)
{
    QString text;
    for (const StyleRun &r : fixtureRuns())
        text += r.Text;
    text.remove(QChar(0));
    text.replace(QChar(13), u' ');

    auto compare = [&](Graphics &graphics, const char *what) {
        int checked = 0;
        for (int width : {40, 150, 333}) {
            auto w = engine(width);
            for (int used = 0; used < width; used += 37) {
                for (qsizetype from = 0; from < text.size(); from += 3) {
                    const QString s = text.mid(from);
                    w->x = w->leftMargin + used;
                    const QString expected = prefixScanWrap(graphics, *w, s);
                    ASSERT_EQ(w->wrapText(graphics, s), expected)
                        << what << " width " << width << " used " << used << " from " << from;
                    ++checked;
                }
            }
        }
        EXPECT_GT(checked, 1000);
    };
    ProportionalGraphics pg;
    compare(pg, "proportional");
    pg.setBold(true);
    compare(pg, "proportional bold");

    Picture picture(612, 792);
    Graphics &real = *picture.Graphics();
    for (const QString &font : {QStringLiteral("Times"), QStringLiteral("Geneva")}) {
        real.setTextFont(font);
        real.setTextSize(12);
        real.setItalic(font == QStringLiteral("Times"));
        compare(real, font.toUtf8().constData());
    }
}

// The layout is linear in the text, however it is cut: many short paragraphs in many runs, and
// one paragraph that runs over hundreds of lines (whose rest was measured again after every line).
TEST_F(PrintTest, LayoutTimeGrowsLinearlyWithManyRunsAndWithOneLongParagraph)
{
    const QString sentence = QStringLiteral("Some words, and a longer one: extraordinarily so - to wrap. ");
    ProportionalGraphics pg;
    const double manyRuns = growthRatioBelow(
        5.0,
        [&](int n) {
            QList<StyleRun> runs;
            for (int i = 0; i < n; ++i)
                runs.append(StyleRuns::run(sentence + sentence + (i % 3 ? QString() : QString(QChar(13))),
                                           QStringLiteral("Times"), 10 + i % 4, i % 2, i % 5 == 0));
            setPrintText(runs);
            auto w = engine(200, 648);
            w->buildDoc(pg);
        },
        400);
    EXPECT_LT(manyRuns, 5.0);

    const double longParagraph = growthRatioBelow(
        5.0,
        [&](int n) {
            setPrintText({StyleRuns::run(sentence.repeated(n), QStringLiteral("Times"), 12, false, false)});
            auto w = engine(200, 648);
            w->buildDoc(pg);
        },
        400);
    EXPECT_LT(longParagraph, 5.0);
}

// Printing from the laid-out pages draws what the two passes over the text drew: the same strings
// at the same places, the header with the section a page starts in and the footer with the one
// it ends in, only the pages of the range, a copy after the other.
TEST_F(PrintTest, PrintingFromLaidOutPagesDrawsWhatTheTwoPassesDrew)
{
    gPrintPreview = false;
    sectionNames = {QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")};
    gPrintHeadFoot[0] = headFoot(QStringLiteral("#s"), 12, 1);
    gPrintHeadFoot[1] = headFoot(QStringLiteral("#s\tPage #p of ##"), 10, 0);
    QList<StyleRun> runs = fixtureRuns();
    runs.append(StyleRuns::run(QString(QChar(13)) + QChar(0) + QStringLiteral("<N>Third section, one line."),
                               QStringLiteral("Times"), 12, false, false));
    auto drawn = [](const RecordingGraphics &graphics) { return graphics.log().join(u'\n').toStdString(); };
    for (int copies : {1, 2}) {
        ProportionalGraphics twoPasses;
        setPrintText(runs);
        auto w = engine(150, 120);
        w->defaultSection = QStringLiteral("First");
        PageContext passes(twoPasses, 2, 5, copies);
        w->printDoc(passes, false);
        ASSERT_GE(w->totalPages, 6);
        for (int copy = 1; copy <= copies; ++copy)
            w->printDoc(passes, true);

        ProportionalGraphics fromPages;
        setPrintText(runs);
        auto v = engine(150, 120);
        v->defaultSection = QStringLiteral("First");
        PageContext context(fromPages, 2, 5, copies);
        v->printFromPages(context);
        EXPECT_EQ(v->totalPages, w->totalPages);
        EXPECT_EQ(context.sheets(), passes.sheets());
        EXPECT_EQ(drawn(fromPages), drawn(twoPasses)) << copies;
        EXPECT_TRUE(QString::fromStdString(drawn(fromPages)).contains(QStringLiteral("Page 5 of")));
    }
}

namespace {

// A text of many paragraphs in the fixture's styles, with bold and italic spans inside the
// paragraphs, section marks, page codes, centred lines and words longer than the column.
QList<StyleRun> longFixtureRuns(int rounds)
{
    QList<StyleRun> runs;
    for (int r = 0; r < rounds; ++r) {
        for (StyleRun run : fixtureRuns()) {
            if (r % 3 == 1)
                run.Text.replace(QStringLiteral("quiet"), QStringLiteral("very quiet"));
            runs.append(run);
        }
        runs.append(StyleRuns::run(QString(QChar(13)) + QStringLiteral("A plain paragraph %1 that runs over a few "
                                                                       "lines, then ")
                                       .arg(r),
                                   QStringLiteral("Times"), 12, false, false));
        runs.append(StyleRuns::run(QStringLiteral("a bold span"), QStringLiteral("Times"), 12, true, false));
        runs.append(StyleRuns::run(QStringLiteral(" and the rest of it, which wraps again at the edge.")
                                       + QChar(13),
                                   QStringLiteral("Times"), 12, false, r % 2 == 0));
    }
    return runs;
}

} // namespace

// The line breaks worked out ahead on other threads give the pages the layout finds alone, in
// the fonts installed here, for the preview's context and for a print's.
TEST_F(PrintTest, LayoutWithBreaksWorkedOutAheadGivesTheSamePages)
{
    sectionNames = {QStringLiteral("First"), QStringLiteral("Second")};
    const QList<StyleRun> runs = longFixtureRuns(40);
    auto layout = [&](Graphics &graphics, int threads) {
        setPrintText(runs);
        auto w = engine(150, 200);
        w->defaultSection = QStringLiteral("First");
        w->layoutThreads = threads;
        w->buildDoc(graphics);
        return layoutDump(*w);
    };
    Picture picture(612, 792);
    const QStringList alone = layout(*picture.Graphics(), 0);
    ASSERT_GT(alone.size(), 50);
    EXPECT_EQ(layout(*picture.Graphics(), 3).join(u'\n').toStdString(), alone.join(u'\n').toStdString());
    EXPECT_EQ(layout(*picture.Graphics(), 1).join(u'\n').toStdString(), alone.join(u'\n').toStdString());

    PrinterSetup setup;
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("ahead.pdf"));
    auto job = PageContext::toPdf(setup, pdf, 1, PageContext::kAllPages, 1);
    ASSERT_TRUE(job);
    EXPECT_EQ(layout(job->graphics(), 3).join(u'\n').toStdString(), alone.join(u'\n').toStdString());
}

// A paragraph exactly as wide as the line stays on it, and one a unit wider breaks: the threads
// that work the breaks out ahead must draw that line where the layout alone draws it, whatever
// their number. Real fonts measure in fractions, so the column is set to the paragraph's width
// as the layout counts it, then to one unit less.
TEST_F(PrintTest, ParagraphsExactlyAsWideAsTheLineBreakAlikeWithAnyNumberOfThreads)
{
    const QString text = QStringLiteral("The harbour lay still under a white sky");
    Picture picture(612, 792);
    Graphics &g = *picture.Graphics();
    g.setTextFont(QStringLiteral("Times"));
    g.setTextSize(12);
    g.setBold(false);
    const int exact = LineBreaker::width(g, text);
    ASSERT_GT(exact, 100);

    const QString cr(QChar(13));
    QList<StyleRun> runs;
    for (int r = 0; r < 30; ++r)
        runs.append(StyleRuns::run(text + cr + text + QStringLiteral(" ") + text + cr + text + QStringLiteral("s") + cr,
                                   QStringLiteral("Times"), 12, false, false));
    for (const int pageWidth : {exact, exact - 1}) {
        auto layout = [&](int threads) { return laidOut(*engine(pageWidth, 200), g, runs, threads); };
        const std::string alone = layout(0);
        // The exact width keeps the paragraph on one line; a unit less breaks it.
        const QString dump = QString::fromStdString(alone);
        const bool onOneLine = dump.contains(QStringLiteral(": %1 / ").arg(text)) || dump.contains(QStringLiteral(" / %1 / ").arg(text));
        EXPECT_EQ(onOneLine, pageWidth == exact) << pageWidth << "\n" << alone.substr(0, 400);
        for (const int threads : {1, 3})
            EXPECT_EQ(layout(threads), alone) << "page width " << pageWidth << ", threads " << threads;
    }
}

// Layouts one after the other work out their breaks on the threads the first one started (they
// keep their fonts set up), and each still finds the pages the layout finds alone.
TEST_F(PrintTest, LaterLayoutsReuseTheLineBreakThreadsAndKeepTheirPages)
{
    const QList<StyleRun> runs = longFixtureRuns(40);
    Picture picture(612, 792);
    auto layout = [&](int threads) { return laidOut(*engine(150, 200), *picture.Graphics(), runs, threads); };
    const std::string alone = layout(0);
    const int before = lineBreakThreadsStarted();
    EXPECT_EQ(layout(3), alone);
    // The first starts those it asks for at most: its three, and those that measure its words
    // beside them on the cores they leave.
    const int afterFirst = lineBreakThreadsStarted();
    EXPECT_LE(afterFirst - before, std::max(3, threadsBesideCaller()));
    for (int again = 0; again < 3; ++again) {
        EXPECT_EQ(layout(3), alone) << again;
        EXPECT_EQ(lineBreakThreadsStarted(), afterFirst) << again;
    }
    // More threads than before: only the missing ones are started.
    EXPECT_EQ(layout(5), alone);
    EXPECT_LE(lineBreakThreadsStarted(), std::max(afterFirst, before + 5));
}

// The fonts of a document's styles set up ahead on the line-break threads, as the open road has
// them: only one at each allow (so that the user interface never waits for more than one), each
// thread asked for in every style, and a layout in those styles then finds the pages the layout
// finds alone.
TEST_F(PrintTest, FontsSetUpAheadOneAtEachAllowServeTheLayout)
{
    // Sizes no other test lays out, so that no thread has these fonts yet.
    QList<StyleRun> runs = longFixtureRuns(20);
    for (StyleRun &run : runs)
        run.Size += 23;
    QList<CutsAhead::Style> styles;
    QSet<QString> seen;
    for (const StyleRun &run : runs) {
        const CutsAhead::Style style{run.Font, int(run.Size), run.Bold, run.Italic, run.Underline};
        if (!seen.contains(style.key())) {
            seen.insert(style.key());
            styles.append(style);
        }
    }
    ASSERT_GE(styles.size(), 6);
    const int threads = 2;
    prepareLineBreaks(styles, threads);
    QThread::msleep(100);
    EXPECT_EQ(lineBreakThreadsPrepared(), 0) << "fonts were set up without an allow";
    int allowed = 0;
    QElapsedTimer waited;
    waited.start();
    while (allowLineBreakFont() && waited.elapsed() < 20000) {
        ++allowed;
        QThread::msleep(5);
    }
    EXPECT_EQ(lineBreakThreadsPrepared(), threads);
    EXPECT_GE(allowed, threads * int(styles.size()));
    EXPECT_FALSE(allowLineBreakFont());

    Picture picture(612, 792);
    auto layout = [&](int breakThreads) {
        setPrintText(runs);
        auto w = engine(300, 400);
        w->layoutThreads = breakThreads;
        w->buildDoc(*picture.Graphics());
        return layoutDump(*w).join(u'\n').toStdString();
    };
    const std::string alone = layout(0);
    EXPECT_EQ(layout(threads), alone);
}

// The fonts set up ahead yield to a print: while one is under way no allow lets a font through
// (the allows still say fonts are left), and once it has ended they go on.
TEST_F(PrintTest, FontsSetUpAheadWaitWhileAPrintIsUnderWay)
{
    QList<CutsAhead::Style> styles;
    for (int size = 93; size < 103; ++size)
        styles.append({QStringLiteral("Geneva"), size, size % 2 == 0, false, false});
    prepareLineBreaks(styles, 2);
    const int before = lineBreakFontsSetUpAhead();
    {
        const PrintUnderWay printing;
        for (int k = 0; k < 10; ++k) {
            EXPECT_TRUE(allowLineBreakFont());
            QThread::msleep(5);
        }
        QThread::msleep(60);
        EXPECT_EQ(lineBreakFontsSetUpAhead(), before) << "a font was set up during the print";
    }
    QElapsedTimer waited;
    waited.start();
    while (lineBreakFontsSetUpAhead() < before + 3 && waited.elapsed() < 10000) {
        allowLineBreakFont();
        QThread::msleep(5);
    }
    EXPECT_GE(lineBreakFontsSetUpAhead(), before + 3);
    stopPreparingLineBreaks();
}

// The application's end stops the fonts set up ahead at once: it waits for the one being set up,
// not for those left, and no font is set up after it. The fastest of three stops counts, each on
// fonts of its own, so that a busy machine holding up one thread does not decide.
TEST_F(PrintTest, TheEndStopsTheFontsSetUpAheadAtOnce)
{
    qint64 fastest = std::numeric_limits<qint64>::max();
    for (int attempt = 0; attempt < 3 && fastest >= 100 * kSlowdown; ++attempt) {
        QList<CutsAhead::Style> styles;
        for (int size = 61 + 30 * attempt; size < 91 + 30 * attempt; ++size)
            styles.append({QStringLiteral("Times"), size, size % 2 == 0, size % 3 == 0, false});
        prepareLineBreaks(styles, 3);
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(allowLineBreakFont());
            QThread::msleep(5);
        }
        QElapsedTimer stopping;
        stopping.start();
        stopPreparingLineBreaks();
        fastest = std::min(fastest, stopping.elapsed());
        EXPECT_FALSE(allowLineBreakFont());
    }
    EXPECT_LT(fastest, 100 * kSlowdown);
}

// A layout whose words were measured ahead while the document was open leaves them to the word
// tables, its line-break threads measuring none: its pages are those of a layout that measures
// every word itself, also where the text has words the tables lack (typed since).
TEST_F(PrintTest, ALayoutOfWordsMeasuredAheadGivesThePagesOfOneThatMeasuresThem)
{
    ASSERT_FALSE(proseParagraphs().isEmpty()) << qPrintable(proseNovelPath());
    QString text;
    for (qsizetype p = 0; text.size() < 60000; ++p)
        text += proseParagraphs()[p] + QChar(13);
    const QString typed = QString(text).replace(QStringLiteral(" the "), QStringLiteral(" thee quixotically "));
    const StyleRun aside = StyleRuns::run(text.left(3000), QStringLiteral("Times"), 49, false, true);
    const FontStyle roman{QStringLiteral("Times"), 49, false, false, false};
    const FontStyle italic{QStringLiteral("Times"), 49, false, true, false};
    WordsAhead ahead({{roman, text}, {italic, aside.Text}}, 2);
    ahead.wait();
    ASSERT_TRUE(wordsMeasuredAhead(roman));
    Picture picture(612, 792);
    for (const QString &shown : {text, typed}) {
        const QList<StyleRun> runs{StyleRuns::run(shown, QStringLiteral("Times"), 49), aside};
        auto measuring = engine(300, 400);
        const std::string alone = laidOut(*measuring, *picture.Graphics(), runs, 0);
        auto leaving = engine(300, 400);
        EXPECT_EQ(laidOut(*leaving, *picture.Graphics(), runs, 3), alone);
    }
}

// The widths the line breaker keeps never stand in for text that changed: the same document laid
// out twice by one window gives the same pages, and after an edit the pages a new window finds.
TEST_F(PrintTest, KeptWidthsGiveTheSameLayoutTwiceAndSeeAnEdit)
{
    Picture picture(612, 792);
    Graphics &real = *picture.Graphics();
    for (int threads : {0, 3}) {
        QList<StyleRun> runs = longFixtureRuns(30);
        auto w = engine(150, 200);
        w->layoutThreads = threads;
        setPrintText(runs);
        w->buildDoc(real);
        const QStringList first = layoutDump(*w);
        setPrintText(runs);
        w->buildDoc(real);
        EXPECT_EQ(layoutDump(*w), first) << threads;

        // A word made wider: the line it is on breaks elsewhere.
        runs[1].Text.replace(QStringLiteral("quiet morning"), QStringLiteral("QUIET MORNING"));
        setPrintText(runs);
        w->buildDoc(real);
        const QStringList edited = layoutDump(*w);
        EXPECT_NE(edited, first) << threads;
        EXPECT_TRUE(edited.join(u'\n').contains(QStringLiteral("QUIET"))) << threads;
        auto fresh = engine(150, 200);
        fresh->layoutThreads = 0;
        setPrintText(runs);
        fresh->buildDoc(real);
        EXPECT_EQ(edited, layoutDump(*fresh)) << threads;
    }
}

// A later layout of the same text takes the line breaks an earlier one worked out, paragraph by
// paragraph, and gives the same pages; an edited paragraph, and a line of another measure, are
// worked out again, and the pages are those a fresh layout finds.
TEST_F(PrintTest, ALaterLayoutTakesTheLineBreaksOfUnchangedParagraphsAndSeesAnEdit)
{
    Picture picture(612, 792);
    Graphics &real = *picture.Graphics();
    QList<StyleRun> runs = longFixtureRuns(30);
    // A measure no other test lays out, so that nothing is kept for it yet.
    constexpr int kWidth = 157;
    auto layout = [&](int width, int threads) { return laidOut(*engine(width, 200), real, runs, threads); };
    const std::string first = layout(kWidth, 3);
    EXPECT_EQ(lastLayoutKeptParagraphs(), 0);
    EXPECT_EQ(layout(kWidth, 3), first);
    const qsizetype kept = lastLayoutKeptParagraphs();
    EXPECT_GT(kept, 40) << "every paragraph of the text is kept";

    // A word made wider: its paragraph is worked out again, the others are taken.
    runs[1].Text.replace(QStringLiteral("quiet morning"), QStringLiteral("QUIET MORNING"));
    const std::string edited = layout(kWidth, 3);
    EXPECT_LT(lastLayoutKeptParagraphs(), kept);
    EXPECT_GE(lastLayoutKeptParagraphs(), kept - 2);
    EXPECT_NE(edited, first);
    EXPECT_EQ(edited, layout(kWidth, 0));

    EXPECT_EQ(layout(kWidth + 40, 3), layout(kWidth + 40, 0));
    EXPECT_EQ(lastLayoutKeptParagraphs(), 0) << "nothing of another measure is taken";
}

// A text long enough to have its paragraphs' digests worked out on several threads: a later
// layout takes every paragraph, and sees an edit near its end, in the last thread's share.
TEST_F(PrintTest, ALongTextsLaterLayoutTakesEveryUnchangedParagraphAndSeesAnEditNearItsEnd)
{
    Picture picture(612, 792);
    Graphics &real = *picture.Graphics();
    QList<StyleRun> runs = longFixtureRuns(800);
    qsizetype length = 0;
    for (const StyleRun &run : runs)
        length += run.Text.size();
    ASSERT_GT(length, 600000);
    constexpr int kWidth = 163;
    auto layout = [&](int threads) { return laidOut(*engine(kWidth, 200), real, runs, threads); };
    const std::string first = layout(3);
    EXPECT_TRUE(layout(3) == first);
    const qsizetype kept = lastLayoutKeptParagraphs();
    EXPECT_GT(kept, 1000);

    runs[runs.size() - 2].Text.replace(QStringLiteral("bold"), QStringLiteral("BOLD"));
    const std::string edited = layout(3);
    EXPECT_LT(lastLayoutKeptParagraphs(), kept);
    EXPECT_GE(lastLayoutKeptParagraphs(), kept - 2);
    // Compared whole: a text this long is not worth printing where it differs.
    EXPECT_TRUE(edited != first);
    EXPECT_TRUE(edited == layout(0)) << "the edited text is laid out as a layout without threads lays it out";
}

// A page packed to wait for its drawing unpacks as it was: lines absent and present, runs in
// fonts named again and again, colours, styles, empty and long texts, rules. Bytes cut short give
// an empty page, not a page of what happened to stand there.
TEST_F(PrintTest, APagePackedUnpacksAsItWas)
{
    pLineClass page;
    for (int l = 1; l <= 6; ++l) {
        if (l == 3) {
            page.lines.append(std::nullopt);
            continue;
        }
        pSnippetClass line;
        for (int k = 0; k < l; ++k) {
            StyleRun run;
            run.Font = k % 2 ? QStringLiteral("Times") : QStringLiteral("Geneva");
            run.Size = 9 + k;
            run.Bold = k % 3 == 1;
            run.Italic = k % 2 == 0;
            run.Underline = k == 2;
            run.TextColor = Color(10 * k, 255 - k, l);
            run.Text = k == 1 ? QString() : QStringLiteral("run %1 of line %2, \u00e9t\u00e9 \u2014 ").arg(k).arg(l).repeated(l);
            line.appendRun(run);
        }
        line.line = l == 4;
        line.lineWeight = l;
        page.lines.append(line);
    }
    const QByteArray packed = PagesShapedAhead::pack(page);
    const pLineClass back = PagesShapedAhead::unpack(packed);
    ASSERT_EQ(back.lines.size(), page.lines.size());
    for (qsizetype l = 0; l < page.lines.size(); ++l)
        EXPECT_EQ(back.lines[l], page.lines[l]) << "line " << l;
    EXPECT_EQ(PagesShapedAhead::unpack(PagesShapedAhead::pack(pLineClass())).lineCount(), 0);
    EXPECT_EQ(PagesShapedAhead::unpack(packed.left(packed.size() / 2)).lineCount(), 0);
    EXPECT_EQ(PagesShapedAhead::unpack(QByteArray()).lineCount(), 0);
}

// A PDF job draws the runs that threads shaped ahead of the drawing as it draws runs shaped on the
// spot: every page's drawing commands are the same with and without those threads, for runs in
// many styles and scripts, with tabs, centred lines and underlined runs among them.
TEST_F(PrintTest, PagesShapedAheadPrintTheSamePdfPages)
{
    gPrintPreview = false;
    sectionNames = {QStringLiteral("First"), QStringLiteral("Second")};
    gPrintHeadFoot[1] = headFoot(QStringLiteral("Page #p of ##"), 10, 0);
    const QList<StyleRun> runs = longFixtureRuns(20);
    QTemporaryDir folder;
    auto print = [&](int threads) {
        return pdfPagesDrawn(printToPdf(runs, folder.filePath(QStringLiteral("threads%1.pdf").arg(threads)),
                                        [&](PrintDialog &w) {
                                            w.layoutThreads = threads;
                                            w.drawingThreads = 0;
                                        }));
    };
    const QList<PdfPageDrawn> alone = print(0);
    ASSERT_GT(alone.size(), 10);
    const QList<PdfPageDrawn> ahead = print(3);
    ASSERT_EQ(ahead.size(), alone.size());
    for (qsizetype page = 0; page < alone.size(); ++page) {
        ASSERT_FALSE(alone[page].glyphs.isEmpty()) << "page " << page + 1;
        EXPECT_EQ(ahead[page], alone[page]) << "page " << page + 1;
    }
}

namespace {

QString runTool(const QString &program, const QStringList &arguments, QString *errors = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    if (errors)
        *errors = QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What the PDF readers find in a file: pdfinfo's page count and page size, pdftotext's text page
// by page, and what either says on its error output.
struct PdfAsRead {
    QString pages;
    QString size;
    QStringList text;
    QString complaints;
};

PdfAsRead readPdf(const QString &path)
{
    PdfAsRead read;
    QString errors;
    for (const QString &line : runTool(QStringLiteral("pdfinfo"), {path}, &errors).split(u'\n')) {
        if (line.startsWith(QLatin1String("Pages:")))
            read.pages = line.mid(6).trimmed();
        else if (line.startsWith(QLatin1String("Page size:")))
            read.size = line.mid(10).trimmed();
    }
    read.complaints = errors;
    read.text = runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}, &errors).split(u'\f');
    read.complaints += errors;
    return read;
}

} // namespace

// The pages of a PDF job drawn on threads of their own, into parts joined into the one file, are
// the pages one writer draws: the same count and size, the same text page for page, the same
// drawing commands (fonts aside, which each part names for itself), with the fonts one writer
// embeds, each once, for one part, a few and more parts than a thread gets pages of, for a range
// of pages and for copies.
TEST_F(PrintTest, PagesDrawnInPartsPrintThePdfOneWriterPrints)
{
    gPrintPreview = false;
    sectionNames = {QStringLiteral("First"), QStringLiteral("Second")};
    gPrintHeadFoot[0] = headFoot(QStringLiteral("#s\t#p"), 9, 1);
    gPrintHeadFoot[1] = headFoot(QStringLiteral("Page #p of ##"), 10, 0);
    const QList<StyleRun> runs = longFixtureRuns(12);
    QTemporaryDir folder;
    auto print = [&](int threads, int first, int last, int copies) {
        setPrintText(runs);
        auto w = engine(300, 400);
        w->defaultSection = QStringLiteral("First");
        w->layoutThreads = 0;
        w->drawingThreads = threads;
        const QString pdf = folder.filePath(QStringLiteral("parts%1-%2-%3-%4.pdf").arg(threads).arg(first).arg(last).arg(copies));
        {
            auto job = PageContext::toPdf(PrinterSetup(), pdf, first, last, copies);
            EXPECT_TRUE(job);
            if (job)
                w->printFromPages(*job);
        }
        return pdf;
    };
    struct Case {
        int threads;
        int first;
        int last;
        int copies;
    };
    const Case cases[] = {{1, 1, 0, 1}, {3, 1, 0, 1}, {16, 1, 0, 1}, {4, 3, 9, 1}, {3, 2, 6, 2}, {2, 4, 4, 3}};
    for (const Case &c : cases) {
        const QString alone = print(0, c.first, c.last, c.copies);
        const QString inParts = print(c.threads, c.first, c.last, c.copies);
        const PdfAsRead one = readPdf(alone);
        const PdfAsRead joined = readPdf(inParts);
        const std::string name = QStringLiteral("%1 threads, pages %2 to %3, %4 copies")
                                     .arg(c.threads).arg(c.first).arg(c.last).arg(c.copies).toStdString();
        ASSERT_GE(one.pages.toInt(), 3) << name;
        EXPECT_EQ(joined.pages, one.pages) << name;
        EXPECT_EQ(joined.size, one.size) << name;
        EXPECT_EQ(joined.text, one.text) << name;
        EXPECT_EQ(joined.complaints, QString()) << name;
        const auto oneFonts = pdfFontsEmbedded(alone);
        ASSERT_GE(oneFonts.size(), 2) << name;
        EXPECT_EQ(pdfFontsEmbedded(inParts), oneFonts) << name;
        const QList<PdfPageDrawn> onePages = pdfPagesDrawn(alone);
        const QList<PdfPageDrawn> joinedPages = pdfPagesDrawn(inParts);
        ASSERT_EQ(onePages.size(), one.pages.toInt()) << name;
        ASSERT_EQ(joinedPages.size(), onePages.size()) << name;
        for (qsizetype page = 0; page < onePages.size(); ++page) {
            ASSERT_FALSE(onePages[page].glyphs.isEmpty()) << name << ", page " << page + 1;
            EXPECT_EQ(joinedPages[page], onePages[page]) << name << ", page " << page + 1;
        }
    }
}

// The glyphs texts use first, noted into one record, or page by page into records that let go of
// what they saw (as a print keeps them while the layout goes on) and then joined, or noted again
// into such a record: each, played into a PDF writer, numbers the fonts' glyphs as drawing the
// texts themselves does, so that a page drawn after it draws the same commands. Texts first used
// in another order number them otherwise.
TEST_F(PrintTest, FirstGlyphsLetGoOfWhatTheySawPlayAsTheWholeRecord)
{
    const QStringList pages[] = {{QStringLiteral("The quick brown fox"), QStringLiteral("jumps over")},
                                 {QStringLiteral("the lazy dog;"), QStringLiteral("Zebra quartz")},
                                 {QStringLiteral("vexed joy, fox"), QStringLiteral("Wizard")}};
    struct Style {
        QString font;
        int size;
        bool bold;
    };
    // Neighbours in one style, and the same face at another size.
    const Style styles[] = {{QStringLiteral("Times"), 12, false},
                            {QStringLiteral("Times"), 12, false},
                            {QStringLiteral("Times"), 14, true},
                            {QStringLiteral("Geneva"), 12, false}};
    MeasuringGraphics g;
    auto note = [&](FirstGlyphs &into, int page, bool reversed = false) {
        for (qsizetype k = 0; k < pages[page].size(); ++k) {
            const qsizetype at = reversed ? pages[page].size() - 1 - k : k;
            const Style &style = styles[(page * 2 + at) % 4];
            g.setTextFont(style.font);
            g.setTextSize(style.size);
            g.setBold(style.bold);
            into.noteString(g, pages[page][at]);
        }
    };
    // Every text drawn, in order, each in its style.
    auto drawAll = [&](Graphics &sheet) {
        for (int p = 0; p < 3; ++p) {
            for (qsizetype k = 0; k < pages[p].size(); ++k) {
                const Style &style = styles[(p * 2 + k) % 4];
                sheet.setTextFont(style.font);
                sheet.setTextSize(style.size);
                sheet.setBold(style.bold);
                sheet.DrawString(pages[p][k], 20, 40 + 20 * (p * 2 + k));
            }
        }
    };
    QTemporaryDir folder;
    int files = 0;
    // The page drawn after the first sheet, as the writer draws it; the sheet has the uses played,
    // or the texts themselves drawn in order where there are none.
    auto pageAfter = [&](const FirstGlyphs *uses) {
        const QString pdf = folder.filePath(QStringLiteral("uses%1.pdf").arg(++files));
        {
            auto job = PageContext::toPdf(PrinterSetup(), pdf, 1, PageContext::kAllPages, 1);
            EXPECT_TRUE(job);
            if (!job)
                return PdfPageDrawn();
            if (uses)
                uses->play(job->graphics());
            else
                drawAll(job->graphics());
            job->beginPage();
            job->beginPage();
            drawAll(job->graphics());
        }
        const QList<PdfPageDrawn> drawn = pdfPagesDrawn(pdf);
        EXPECT_EQ(drawn.size(), 2);
        return drawn.size() == 2 ? drawn[1] : PdfPageDrawn();
    };

    const PdfPageDrawn expected = pageAfter(nullptr);
    ASSERT_FALSE(expected.glyphs.isEmpty());

    FirstGlyphs whole;
    for (int p = 0; p < 3; ++p)
        note(whole, p);
    EXPECT_EQ(pageAfter(&whole), expected) << "the whole record";

    FirstGlyphs joined;
    for (int p = 0; p < 3; ++p) {
        FirstGlyphs page;
        note(page, p);
        page.squeeze();
        joined.append(page);
    }
    EXPECT_EQ(pageAfter(&joined), expected) << "joined from records let go";

    FirstGlyphs notedAgain;
    note(notedAgain, 0);
    notedAgain.squeeze();
    note(notedAgain, 1);
    notedAgain.squeeze();
    note(notedAgain, 2);
    EXPECT_EQ(pageAfter(&notedAgain), expected) << "noted again after letting go";

    FirstGlyphs otherOrder;
    for (int p = 2; p >= 0; --p)
        note(otherOrder, p, true);
    EXPECT_NE(pageAfter(&otherOrder), expected) << "the order of first use counts";
}

// The direct road, where no header or footer shows the page count, draws a PDF file's pages in
// parts too: the pages its one pass over the text draws.
TEST_F(PrintTest, TheDirectRoadInPartsPrintsThePagesOfItsOnePass)
{
    gPrintPreview = false;
    sectionNames = {QStringLiteral("First"), QStringLiteral("Second")};
    gPrintHeadFoot[0] = headFoot(QStringLiteral("#s"), 12, 1);
    gPrintHeadFoot[1] = headFoot(QStringLiteral("#s\tPage #p"), 10, 0);
    const QList<StyleRun> runs = longFixtureRuns(10);
    QTemporaryDir folder;
    auto print = [&](bool onePass) {
        return printToPdf(runs, folder.filePath(onePass ? QStringLiteral("pass.pdf") : QStringLiteral("parts.pdf")),
                          [&](PrintDialog &w) {
                              w.layoutThreads = 0;
                              w.drawingThreads = onePass ? 0 : 5;
                          },
                          onePass);
    };
    const QString pass = print(true);
    const QString parts = print(false);
    const PdfAsRead one = readPdf(pass);
    const PdfAsRead joined = readPdf(parts);
    ASSERT_GT(one.pages.toInt(), 3);
    EXPECT_EQ(joined.pages, one.pages);
    EXPECT_EQ(joined.text, one.text);
    EXPECT_EQ(joined.complaints, QString());
    const QList<PdfPageDrawn> onePages = pdfPagesDrawn(pass);
    const QList<PdfPageDrawn> joinedPages = pdfPagesDrawn(parts);
    ASSERT_EQ(onePages.size(), one.pages.toInt());
    ASSERT_EQ(joinedPages.size(), onePages.size());
    for (qsizetype page = 0; page < onePages.size(); ++page) {
        ASSERT_FALSE(onePages[page].glyphs.isEmpty()) << "page " << page + 1;
        EXPECT_EQ(joinedPages[page], onePages[page]) << "page " << page + 1;
    }
}

namespace {

// Pages 1 to count (element 0 unused), page n of n empty lines.
QList<std::optional<pLineClass>> pagesOfTheirNumberOfLines(int count)
{
    QList<std::optional<pLineClass>> pages{std::nullopt};
    for (int n = 1; n <= count; ++n) {
        pLineClass page;
        page.lines.resize(n + 1);
        pages.append(page);
    }
    return pages;
}

} // namespace

// The pages shaped while the layout goes on: none before the layout has gone as far as the
// threads start from, then each page the layout has finished once, and no page it has not
// finished, however long the threads wait; the stop hands them over by number.
TEST_F(PrintTest, PagesShapedWhileLaidOutAreTheFinishedOnesEachOnce)
{
    // Page n has n lines, which its shaping tells back.
    const QList<std::optional<pLineClass>> pages = pagesOfTheirNumberOfLines(40);
    std::mutex seenMutex;
    QList<int> seen;
    PagesShapedWhileLaidOut<PagesShapedAhead::ShapedPage> shaper(
        pages,
        [&](const pLineClass &page) {
            const std::lock_guard<std::mutex> lock(seenMutex);
            seen.append(page.lineCount());
            return PagesShapedAhead::ShapedPage(page.lineCount() + 1);
        },
        3, 6);
    auto shapedSoFar = [&] {
        const std::lock_guard<std::mutex> lock(seenMutex);
        return seen.size();
    };
    auto waitFor = [&](qsizetype count) {
        QElapsedTimer since;
        since.start();
        while (shapedSoFar() < count && since.elapsed() < 30000 * kSlowdown)
            QThread::msleep(2);
    };
    for (int n = 1; n <= 5; ++n) {
        const std::lock_guard<std::mutex> lock(shaper.mutex());
        shaper.laidOut(n);
    }
    QThread::msleep(50);
    EXPECT_EQ(shapedSoFar(), 0) << "the threads start with the sixth page";
    shaper.laidOut(20);
    waitFor(20);
    QThread::msleep(50);
    const std::map<int, PagesShapedAhead::ShapedPage> shaped = shaper.finish();
    QList<int> sorted = seen;
    std::sort(sorted.begin(), sorted.end());
    QList<int> expected;
    for (int n = 1; n <= 20; ++n)
        expected.append(n);
    EXPECT_EQ(sorted, expected);
    ASSERT_EQ(shaped.size(), 20u);
    for (const auto &[n, page] : shaped)
        EXPECT_EQ(page.size(), n + 1) << "page " << n;
}

// Pages handed on once shaped (to be packed) do not wait in their full records for threads that
// fall behind the layout: a page the layout has left more than kMostBehind pages behind is handed
// on unshaped at once, while the shaping of the others is held up; every page is handed on once,
// and those shaped are the rest.
TEST_F(PrintTest, PagesShapedWhileLaidOutHandOnThePagesTheLayoutLeavesFarBehind)
{
    constexpr int kPages = 300;
    using Shaper = PagesShapedWhileLaidOut<PagesShapedAhead::ShapedPage>;
    const QList<std::optional<pLineClass>> pages = pagesOfTheirNumberOfLines(kPages);
    std::mutex mutex;
    std::condition_variable changed;
    bool held = true;
    QList<int> handed;
    Shaper shaper(
        pages,
        [&](const pLineClass &page) {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return !held; });
            return PagesShapedAhead::ShapedPage(page.lineCount() + 1);
        },
        2, 1);
    shaper.setAfterShaped([&](int n, const pLineClass &page) {
        const std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(page.lineCount(), n);
        handed.append(n);
        changed.notify_all();
    });
    auto waitForHanded = [&](qsizetype count) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, std::chrono::milliseconds(qint64(30000 * kSlowdown)), [&] { return handed.size() >= count; });
        return handed.size();
    };
    {
        const std::lock_guard<std::mutex> lock(shaper.mutex());
        shaper.laidOut(kPages);
    }
    // The threads hold the first two pages within kMostBehind of the layout's end.
    const int farBehind = kPages - Shaper::kMostBehind - 1;
    EXPECT_EQ(waitForHanded(farBehind), farBehind) << "pages 1 to " << farBehind << " handed on unshaped";
    QThread::msleep(50);
    {
        const std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(handed.size(), farBehind) << "the pages near the layout wait for their shaping";
        held = false;
        changed.notify_all();
    }
    EXPECT_EQ(waitForHanded(kPages), kPages);
    const std::map<int, PagesShapedAhead::ShapedPage> shaped = shaper.finish();
    QList<int> sorted = handed;
    std::sort(sorted.begin(), sorted.end());
    QList<int> every(kPages);
    std::iota(every.begin(), every.end(), 1);
    EXPECT_EQ(sorted, every) << "each page handed on once";
    QList<int> shapedPages;
    for (const auto &[n, page] : shaped) {
        shapedPages.append(n);
        EXPECT_EQ(page.size(), n + 1) << "page " << n;
    }
    QList<int> expected;
    for (int n = farBehind + 1; n <= kPages; ++n)
        expected.append(n);
    EXPECT_EQ(shapedPages, expected);
}

// A PDF print in parts of a text long enough that its pages are shaped while they are laid out
// prints the pages one writer prints, page for page.
TEST_F(PrintTest, PagesShapedWhileLaidOutPrintThePdfOneWriterPrints)
{
    gPrintPreview = false;
    sectionNames = {QStringLiteral("First"), QStringLiteral("Second")};
    gPrintHeadFoot[1] = headFoot(QStringLiteral("Page #p of ##"), 10, 0);
    const QList<StyleRun> runs = longFixtureRuns(90);
    QTemporaryDir folder;
    auto print = [&](int threads) {
        return printToPdf(runs, folder.filePath(QStringLiteral("long%1.pdf").arg(threads)),
                          [&](PrintDialog &w) { w.drawingThreads = threads; });
    };
    const QString alone = print(0);
    const QString inParts = print(4);
    const QList<PdfPageDrawn> onePages = pdfPagesDrawn(alone);
    const QList<PdfPageDrawn> joinedPages = pdfPagesDrawn(inParts);
    ASSERT_GT(onePages.size(), 60);
    ASSERT_EQ(joinedPages.size(), onePages.size());
    for (qsizetype page = 0; page < onePages.size(); ++page)
        EXPECT_EQ(joinedPages[page], onePages[page]) << "page " << page + 1;
    EXPECT_EQ(readPdf(inParts).text, readPdf(alone).text);
}

namespace {

// The fonts the measuring by words is checked in: some that kern no letter with a space, and
// Liberation's, which kern A, T, V, W and Y with one (texts holding those pairs are measured whole).
const QList<QString> kWordFonts{QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif"),
                                QStringLiteral("Nimbus Roman"), QStringLiteral("Liberation Serif"),
                                QStringLiteral("Liberation Sans"), QStringLiteral("Z003"), QStringLiteral("Times")};

// Each of them with a print's measuring ahead and with a preview's.
QList<std::pair<QString, bool>> everyFontForPrintAndPreview()
{
    QList<std::pair<QString, bool>> cases;
    for (const QString &font : kWordFonts)
        cases += {{font, true}, {font, false}};
    return cases;
}

// Text with what a novel holds: kerning pairs inside words and beside spaces, ligatures, stops
// and quotes at word ends, runs of spaces, accents, a dash, digits and letters of other scripts.
const QString kWordsText = QStringLiteral(
    "A Tale of Two Cities: \"We're VERY well,\" said Mr. Waffle; T. Yates, AV WAY office fjord "
    "fluffy affine -- an eel's  tail \u2014 caf\u00E9 na\u00EFve d\u00E9j\u00E0, 1984 & 2001! "
    "Y  Vw Ty. \u0416\u0443\u0440\u043D\u0430\u043B \u03B1\u03B2\u03B3 \u65E5\u672C\u8A9E end ");

void inEveryWordStyle(MeasuringGraphics &g, const std::function<void(const char *)> &check)
{
    for (const QString &font : kWordFonts) {
        for (int style = 0; style < 4; ++style) {
            g.setTextFont(font);
            g.setTextSize(11 + style);
            g.setBold(style & 1);
            g.setItalic(style & 2);
            check(qPrintable(QStringLiteral("%1 %2").arg(font).arg(style)));
        }
    }
}

// text's paragraphs (cut at its carriage returns) as the pieces of one run in style, their words
// measured ahead as a layout's threads measure them: shaped as well for a print, which draws every
// page, and measured alone for a preview; g set to the style.
QList<CutsAhead::Piece> paragraphsMeasuredAhead(const QString &text, const CutsAhead::Style &style, MeasuringGraphics &g,
                                                bool forPrint = true)
{
    const QChar cr(13);
    QList<CutsAhead::Piece> pieces;
    for (qsizetype from = 0; from < text.size();) {
        const qsizetype end = text.indexOf(cr, from) < 0 ? text.size() : text.indexOf(cr, from);
        pieces.append({from, end - from, 0, true, from});
        from = end + 1;
    }
    // What a print's threads go on to once the paragraphs are cut.
    std::function<void()> afterwards;
    if (forPrint)
        afterwards = [] {};
    CutsAhead ahead({text}, pieces, {style}, 150, 0, 3, 0, afterwards, true);
    for (qsizetype i = 0; i < ahead.size(); ++i)
        EXPECT_NE(ahead.take(i), nullptr) << style.font.toStdString() << ", piece " << i;
    g.setTextFont(style.font);
    g.setTextSize(style.size);
    g.setBold(style.bold);
    g.setItalic(style.italic);
    return pieces;
}

} // namespace

// A text measured from the widths of its words and spaces, each measured alone once, measures as
// the whole text does: every piece of the text from every start, in every style, long after the
// first sums are checked.
TEST_F(PrintTest, WidthsSummedFromWordsAreTheWidthsOfTheTextMeasuredWhole)
{
    MeasuringGraphics g;
    inEveryWordStyle(g, [&](const char *what) {
        for (int round = 0; round < 2; ++round) {
            for (qsizetype from = 0; from < kWordsText.size(); from += 5) {
                for (qsizetype length = 2; from + length <= kWordsText.size(); length += 3) {
                    const QString s = kWordsText.mid(from, length);
                    LineBreaker breaker;
                    ASSERT_EQ(breaker.restWidth(g, s), LineBreaker::width(g, s))
                        << what << " \"" << s.toStdString() << "\"";
                }
            }
        }
    });
}

// Prefixes of one text measured one after another, long and short in turn as a line's break
// search asks for them, sum as each prefix summed alone: ending inside a word or a run of spaces,
// at or past a letter measured whole (a tab, a soft hyphen, other scripts), and once the text is
// changed where it lies.
TEST_F(PrintTest, PrefixesSummedFromTheSumsKeptForTheirTextAreThePrefixesSummedAlone)
{
    MeasuringGraphics g;
    inEveryWordStyle(g, [&](const char *what) {
        QString text = kWordsText + QStringLiteral("a\tb re\u00ADentry  x");
        PrefixSums sums;
        auto check = [&](qsizetype from) {
            const QStringView s = QStringView(text).mid(from);
            for (qsizetype i = 0; i < s.size(); ++i) {
                const qsizetype k = i % 2 ? s.size() - i / 2 : i / 2 + 1;
                double kept = -1;
                double alone = -1;
                const bool summed = summedPrefixWidth(g, s, k, sums, kept);
                ASSERT_EQ(summed, summedWidth(g, s.left(k), alone)) << what << " \"" << s.left(k).toString().toStdString() << "\"";
                if (summed) {
                    ASSERT_EQ(kept, alone) << what << " \"" << s.left(k).toString().toStdString() << "\"";
                }
            }
        };
        for (qsizetype from = 0; from < text.size(); from += 9)
            ASSERT_NO_FATAL_FAILURE(check(from));
        // The same place, other letters.
        ASSERT_NO_FATAL_FAILURE(check(0));
        const QChar *before = text.constData();
        text.replace(QStringLiteral("Tale"), QStringLiteral("WWWW"));
        ASSERT_EQ(text.constData(), before);
        ASSERT_NO_FATAL_FAILURE(check(0));
    });
}

// A line shaped from its words and spaces, each shaped alone once, places the glyphs the line
// shaped whole places, in every style and also where a word is kerned with a space.
TEST_F(PrintTest, LinesShapedFromTheirWordsPlaceTheGlyphsOfTheLineShapedWhole)
{
    MeasuringGraphics g;
    const QString cr(QChar(13));
    inEveryWordStyle(g, [&](const char *what) {
        for (int round = 0; round < 2; ++round) {
            for (qsizetype from = 0; from < kWordsText.size(); from += 7) {
                for (qsizetype length = 3; from + length <= kWordsText.size(); length += 11) {
                    const QString line = kWordsText.mid(from, length) + (length % 2 ? cr : QString());
                    const ShapedText whole = g.shape(line);
                    const ShapedText fromWords = shapeInWords(g, line);
                    ASSERT_TRUE(fromWords.sameGlyphsAs(whole)) << what << " \"" << line.toStdString() << "\"" << ": widths " << fromWords.width() << " and " << whole.width();
                    ASSERT_TRUE(fromWords.madeFrom(line, g.TextFont(), g.TextSize(), g.Bold(), g.Italic(), g.Underline()));
                }
            }
        }
    });
}

// The threads that work out a text's line breaks first measure and shape its words, each style on
// one thread, into the tables every thread reads: what they put there is what the texts measure and
// shape whole, for every start of a line (after a space or inside a word, after a hyphen) and every
// end. The layout that waits for them is handed every paragraph's cuts and measures none itself.
TEST_F(PrintTest, WordsMeasuredAheadAreTheWidthsAndShapesOfTheTextsMeasuredWhole)
{
    const QString cr(QChar(13));
    const QString text = kWordsText + cr + QStringLiteral("well-known re-entry  -- x-ray") + cr + kWordsText;
    for (const QString &font : kWordFonts) {
        // A size no other test measures in, so that the words are measured here first.
        MeasuringGraphics g;
        const QList<CutsAhead::Piece> pieces = paragraphsMeasuredAhead(text, {font, 19, true, false, false}, g);
        for (const CutsAhead::Piece &piece : std::as_const(pieces)) {
            const QString paragraph = text.mid(piece.start, piece.length);
            for (qsizetype from = 0; from < paragraph.size(); ++from) {
                if (from > 0 && paragraph[from - 1] != u' ' && paragraph[from - 1] != u'-')
                    continue;
                for (qsizetype length = 1; from + length <= paragraph.size(); ++length) {
                    const QString s = paragraph.mid(from, length);
                    LineBreaker breaker;
                    ASSERT_EQ(breaker.restWidth(g, s), LineBreaker::width(g, s))
                        << font.toStdString() << " \"" << s.toStdString() << "\"";
                    if (from + length == paragraph.size() || paragraph[from + length] == u' ') {
                        ASSERT_TRUE(shapeInWords(g, s).sameGlyphsAs(g.shape(s)))
                            << font.toStdString() << " \"" << s.toStdString() << "\"";
                    }
                }
            }
        }
    }
}

// Once a print's words are measured and shaped ahead, the line breaks of its paragraphs take the
// starts of the words at the lines' ends from the words' shapes, and a preview's measure them
// alone: every break is the one the scan of every prefix measured alone finds, long after the
// style's first starts are checked, at many places on the line and in every font (kerning,
// ligatures, letters of other scripts).
TEST_F(PrintTest, LineBreaksOfWordsMeasuredAheadAreThoseThePrefixScanFinds)
{
    const QString cr(QChar(13));
    // The novel's first paragraphs as well: the style's checks are spent on their words before
    // the breaks are looked at.
    const QStringList prose = proseParagraphs().mid(0, 120);
    ASSERT_FALSE(prose.isEmpty()) << "the prose corpus is missing";
    const QString text = kWordsText + cr + QStringLiteral("well-known re-entry  -- x-ray office fluffy") + cr
                       + prose.join(cr);
    for (const auto &[font, forPrint] : everyFontForPrintAndPreview()) {
        SCOPED_TRACE(forPrint ? "print" : "preview");
        // A style no other test measures in, so that the words are measured here first.
        MeasuringGraphics g;
        const QList<CutsAhead::Piece> pieces = paragraphsMeasuredAhead(text, {font, 17, !forPrint, true, false}, g, forPrint);
        int checked = 0;
        for (int width : {60, 143, 260}) {
            auto w = engine(width);
            for (int used = 0; used < width; used += 29) {
                for (qsizetype p = 0; p < 12 && p < pieces.size(); ++p) {
                    const QString paragraph = text.mid(pieces[p].start, pieces[p].length);
                    for (qsizetype from = 0; from < paragraph.size(); from += 5) {
                        const QString s = paragraph.mid(from);
                        w->x = w->leftMargin + used;
                        ASSERT_EQ(w->wrapText(g, s), prefixScanWrap(g, *w, s))
                            << font.toStdString() << " width " << width << " used " << used << " \""
                            << s.toStdString() << "\"";
                        ++checked;
                    }
                }
            }
        }
        EXPECT_GT(checked, 1000);
    }
}

// The starts of words that a print's line breaks probe at their lines' ends are read from the words'
// shapes and not kept: the tables hold a book's words, which the starts of a long book's lines
// (some hundred thousand a style) would otherwise crowd out. What is kept is measured alone: the
// start of a word too long for its line, a line's first letter. Kept, the starts took a piece or
// more a line.
TEST_F(PrintTest, TheStartsOfWordsAPrintsLineBreaksProbeAreNotKept)
{
    const QString text = proseParagraphs().mid(0, 150).join(QChar(13));
    ASSERT_FALSE(text.isEmpty()) << "the prose corpus is missing";
    MeasuringGraphics g;
    const QList<CutsAhead::Piece> pieces = paragraphsMeasuredAhead(text, {kWordFonts[3], 15, true, true, false}, g);
    const std::size_t kept = keptPieces(g);
    ASSERT_GT(kept, std::size_t(2000));
    int lines = 0;
    for (int width : {133, 211, 307}) {
        auto w = engine(width);
        for (const CutsAhead::Piece &piece : pieces) {
            QStringView rest = QStringView(text).mid(piece.start, piece.length);
            while (!rest.isEmpty()) {
                w->x = w->leftMargin;
                const qsizetype length = std::max<qsizetype>(1, w->wrapText(g, rest.toString()).size() - 1);
                rest = rest.mid(std::min(length, rest.size()));
                ++lines;
            }
        }
    }
    EXPECT_GT(lines, 5000);
    EXPECT_LT(keptPieces(g) - kept, std::size_t(lines / 100)) << "the line breaks of " << lines << " lines kept "
                                                              << keptPieces(g) - kept << " pieces more";
}

// A section's first paragraph begins with the mark that opens the section, which the line's width
// test measures with it (as wide as the font's glyph for a letter it lacks): its lines are cut
// where the scan of its prefixes measured whole cuts them, at every place on the line.
TEST_F(PrintTest, ASectionsFirstLinesAreCutAsItsPrefixesMeasuredWholeCutThem)
{
    MeasuringGraphics g;
    g.setTextFont(QStringLiteral("Times"));
    g.setTextSize(12);
    const QString marked = QChar(0) + proseParagraphs().value(3, kWordsText);
    auto w = engine(250);
    for (int used = 0; used < 250; used += 3) {
        w->x = w->leftMargin + used;
        ASSERT_EQ(w->wrapText(g, marked), prefixScanWrap(g, *w, marked)) << "used " << used;
    }
    for (qsizetype k = 1; k <= 40; ++k) {
        LineBreaker breaker;
        ASSERT_EQ(breaker.restWidth(g, marked.left(k)), LineBreaker::width(g, marked.left(k))) << k;
    }
}

// Words shaped apart and joined place each word's glyphs after the widths of those before, as
// the text shaped whole does in a font that kerns no letter with a space; a piece drawn by its own
// shaping (underlined) leaves the join without glyphs, its width still the sum.
TEST_F(PrintTest, WordsShapedApartJoinIntoTheShapeOfTheirText)
{
    MeasuringGraphics g;
    g.setTextFont(QStringLiteral("DejaVu Serif"));
    g.setTextSize(12);
    const QStringList words{QStringLiteral("Waffle"), QStringLiteral(" "), QStringLiteral("office,"),
                            QStringLiteral("  "), QStringLiteral("\u201Cfjord\u201D")};
    QList<ShapedText> shapes;
    for (const QString &word : words)
        shapes.append(g.shape(word));
    QList<const ShapedText *> parts;
    for (const ShapedText &shape : std::as_const(shapes))
        parts.append(&shape);
    const ShapedText joined = ShapedText::joined(parts);
    ASSERT_TRUE(joined.glyphsKept());
    EXPECT_TRUE(joined.sameGlyphsAs(g.shape(words.join(QString()))));

    g.setUnderline(true);
    shapes[2] = g.shape(words[2]);
    const ShapedText withUnderline = ShapedText::joined(parts);
    EXPECT_FALSE(withUnderline.glyphsKept());
    double sum = 0;
    for (const ShapedText &shape : std::as_const(shapes))
        sum += shape.width();
    EXPECT_EQ(withUnderline.width(), sum);
}

namespace {

// A word of that many letters drawn at random from state (which moves on).
QString randomWord(std::uint64_t &state, int letters)
{
    QString w;
    for (int n = 0; n < letters; ++n) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        w += QChar(u'a' + int(state % 26));
    }
    return w;
}

} // namespace

// The word tables of all styles together hold no more than their limit however many words come in
// however many styles (a long book's pieces of words that its runs cut off, the styles of the next
// book): a table past it lets go of pieces first. What the words measure and shape by the tables
// afterwards is still what they measure and shape whole.
TEST_F(PrintTest, TheWordTablesOfAllStylesHoldNoMoreThanTheirLimit)
{
    // The tables of the tests before keep what they hold: the limit lies a few megabytes above it.
    const qint64 room = qint64(2) << 20;
    const qint64 limit = wordTablesBytes() + room;
    setWordTablesLimit(limit);
    struct UsualLimit {
        ~UsualLimit() { setWordTablesLimit(0); }
    } usualLimit;
    // Words of letters drawn at random, four a text, in sizes no other test measures in: forty
    // thousand of them take some five times the room in the tables.
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    auto word = [&] { return randomWord(state, 5 + int(state % 5)); };
    MeasuringGraphics g;
    g.setTextFont(kWordFonts[0]);
    qint64 most = 0;
    QStringList texts;
    for (int i = 0; i < 10000; ++i) {
        g.setTextSize(41 + i % 8);
        const QString text = word() + u' ' + word() + u' ' + word() + u' ' + word();
        double width = 0;
        summedWidth(g, text, width);
        shapeInWords(g, text);
        most = std::max(most, wordTablesBytes());
        if (i % 500 == 0)
            texts.append(text);
    }
    // The bound is kept to the piece: past it, the next piece empties a shard before it goes in.
    EXPECT_LE(most, limit + (qint64(256) << 10)) << "the tables grew to " << most / 1024 << " KiB";
    EXPECT_GT(most, limit - room / 2) << "the words filled the tables up to their limit";
    for (qsizetype i = 0; i < texts.size(); ++i) {
        g.setTextSize(41 + int(i * 500 % 8));
        double width = -1;
        ASSERT_TRUE(summedWidth(g, texts[i], width));
        EXPECT_EQ(width, g.StringWidth(texts[i])) << texts[i].toStdString();
        EXPECT_TRUE(shapeInWords(g, texts[i]).sameGlyphsAs(g.shape(texts[i]))) << texts[i].toStdString();
    }
}

// A shard's table keeps a text's width and its shape in one entry: each is found where it was
// kept, neither stands in for the other, and a text's is never another's, also once the table has
// grown past its first slots; clear and release empty it.
TEST(PieceTableTest, ATextsWidthAndShapeAreKeptInOneEntryAndFoundApart)
{
    PieceTable table;
    auto hashOf = [](const QString &text) { return TextHash{}(text); };
    QStringList texts;
    for (int i = 0; i < 300; ++i)
        texts.append(QStringLiteral("w%1").arg(i * 7919));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const std::size_t hash = hashOf(texts[i]);
        if (i % 3 != 1) {
            EXPECT_EQ(table.keepWidth(texts[i], hash, double(i) + 0.25), double(i) + 0.25);
        }
        if (i % 3 != 2) {
            const QByteArray bytes = texts[i].toUtf8().repeated(int(i % 5) + 1);
            EXPECT_EQ(table.keepShape(texts[i], hash, bytes), QByteArrayView(bytes));
        }
    }
    // What is kept stays: a second width or shape of a text does not replace the first.
    EXPECT_EQ(table.keepWidth(texts[0], hashOf(texts[0]), 99.0), 0.25);
    EXPECT_EQ(table.keepShape(texts[0], hashOf(texts[0]), "other"), QByteArrayView(texts[0].toUtf8()));
    EXPECT_EQ(table.widths(), std::size_t(200));
    EXPECT_EQ(table.shapes(), std::size_t(200));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        const std::size_t hash = hashOf(texts[i]);
        const std::optional<double> width = table.width(texts[i], hash);
        const QByteArrayView shape = table.shape(texts[i], hash);
        ASSERT_EQ(width.has_value(), i % 3 != 1);
        if (width) {
            EXPECT_EQ(*width, double(i) + 0.25);
        }
        ASSERT_EQ(!shape.isNull(), i % 3 != 2);
        if (!shape.isNull()) {
            EXPECT_EQ(shape, QByteArrayView(texts[i].toUtf8().repeated(int(i % 5) + 1)));
        }
    }
    EXPECT_FALSE(table.width(QStringLiteral("w"), hashOf(QStringLiteral("w"))));
    EXPECT_TRUE(table.shape(QStringLiteral("w0x"), hashOf(QStringLiteral("w0x"))).isNull());
    const std::size_t bytes = table.bytes();
    table.clear();
    EXPECT_FALSE(table.width(texts[0], hashOf(texts[0])));
    EXPECT_TRUE(table.shape(texts[3], hashOf(texts[3])).isNull());
    EXPECT_EQ(table.widths() + table.shapes(), std::size_t(0));
    EXPECT_GE(table.bytes(), bytes / 2) << "a table cleared keeps its room";
    table.keepWidth(texts[1], hashOf(texts[1]), 7.0);
    EXPECT_EQ(*table.width(texts[1], hashOf(texts[1])), 7.0);
    table.release();
    EXPECT_EQ(table.bytes(), std::size_t(0));
    EXPECT_FALSE(table.width(texts[1], hashOf(texts[1])));
    // What an entry cannot hold is handed back as it came and not kept: a width that is no whole
    // 64th of a point, a text too long for it, a shape too large.
    EXPECT_EQ(table.keepWidth(texts[2], hashOf(texts[2]), 0.1), 0.1);
    EXPECT_FALSE(table.width(texts[2], hashOf(texts[2])));
    const QString longText(40000, u'a');
    EXPECT_EQ(table.keepWidth(longText, hashOf(longText), 5.0), 5.0);
    EXPECT_FALSE(table.width(longText, hashOf(longText)));
    const QByteArray large(70000, 'x');
    EXPECT_EQ(table.keepShape(texts[2], hashOf(texts[2]), large).size(), large.size());
    EXPECT_TRUE(table.shape(texts[2], hashOf(texts[2])).isNull());
    EXPECT_EQ(table.widths() + table.shapes(), std::size_t(0));
}

// A style's words measured ahead take a few bytes a letter in the tables beside their shapes: a
// word and its shape share one entry and one copy of its letters, and a shape is kept in the bytes
// it packs into. A novel of high vocabulary in a few dozen styles fits its words in the tables'
// room so, and its line breaks find them there instead of measuring each again.
TEST_F(PrintTest, AStylesWordsAndTheirShapesTakeLittleRoomInTheTables)
{
    std::uint64_t state = 0x2545F4914F6CDD1DULL;
    auto word = [&] { return randomWord(state, 7); };
    QString text;
    for (int i = 0; i < 6000; ++i)
        text += (i ? QStringLiteral(" ") : QString()) + word();
    MeasuringGraphics g;
    g.setTextFont(kWordFonts[0]);
    // A size no other test measures in: the style's table starts empty.
    g.setTextSize(63);
    ASSERT_EQ(keptPieces(g), std::size_t(0));
    const qint64 before = wordTablesBytes();
    measureAhead(g, {QStringView(text)});
    const qint64 grown = wordTablesBytes() - before;
    const std::size_t pieces = keptPieces(g);
    ASSERT_GT(pieces, std::size_t(2 * 5000)) << "every word's width and shape are kept";
    // Some 40 bytes the shape, 14 the letters, 16 the entry and 5 to 11 its slots, with the lists'
    // room to grow (about 96 in all). Slots of 64 bits and entries of 24 bytes took about 128; a
    // table of each, with a block for every shape, about 240.
    EXPECT_LT(double(grown) / double(pieces / 2), 110.0) << grown << " bytes for " << pieces / 2 << " words";
    double width = 0;
    const QString sample = text.left(200);
    ASSERT_TRUE(summedWidth(g, sample, width));
    EXPECT_EQ(width, g.StringWidth(sample));
    EXPECT_TRUE(shapeInWords(g, sample).sameGlyphsAs(g.shape(sample)));
}

// A style of a high vocabulary (a novel of words drawn from a dictionary has some 35,000 a style)
// keeps every word measured ahead, with its shape: a word left out had the line breaks measure its
// starts alone, each under the framework's font lock. A preview's measuring keeps their widths
// alone.
TEST_F(PrintTest, AStyleOfHighVocabularyKeepsEveryWordMeasuredAhead)
{
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    QString text;
    QSet<QString> distinct;
    while (distinct.size() < 36000) {
        const QString word = randomWord(state, 4 + int(state % 7));
        if (distinct.contains(word))
            continue;
        distinct.insert(word);
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    for (const bool forPrint : {true, false}) {
        SCOPED_TRACE(forPrint ? "print" : "preview");
        MeasuringGraphics g;
        paragraphsMeasuredAhead(text, {kWordFonts[0], 16, forPrint, !forPrint, false}, g, forPrint);
        // Its words and the spaces between them.
        const std::size_t expected = std::size_t(distinct.size() + 1) * (forPrint ? 2 : 1);
        EXPECT_GE(keptPieces(g), expected) << keptPieces(g) << " pieces kept of " << expected;
        EXPECT_LE(keptPieces(g), expected + std::size_t(distinct.size()) / 50);
    }
}

// A thread lent to the pages shaped while they are laid out shapes pages beside the threads; one
// that comes after the stop touches nothing (the shaper may be gone) and returns at once.
TEST_F(PrintTest, AThreadLentToThePagesShapedWhileLaidOutShapesThemUntilTheStop)
{
    const QList<std::optional<pLineClass>> pages = pagesOfTheirNumberOfLines(30);
    std::mutex seenMutex;
    QSet<std::thread::id> shapers;
    int shapedCount = 0;
    auto shaper = std::make_unique<PagesShapedWhileLaidOut<PagesShapedAhead::ShapedPage>>(
        pages,
        [&](const pLineClass &page) {
            const std::lock_guard<std::mutex> lock(seenMutex);
            shapers.insert(std::this_thread::get_id());
            ++shapedCount;
            return PagesShapedAhead::ShapedPage(page.lineCount() + 1);
        },
        0, 1);
    std::thread lent(shaper->helper());
    shaper->laidOut(30);
    QElapsedTimer since;
    since.start();
    while (since.elapsed() < 30000 * kSlowdown) {
        const std::lock_guard<std::mutex> lock(seenMutex);
        if (shapedCount == 30)
            break;
    }
    const std::map<int, PagesShapedAhead::ShapedPage> shaped = shaper->finish();
    lent.join();
    EXPECT_EQ(shaped.size(), 30u);
    EXPECT_EQ(shapers.size(), 1) << "no thread of its own: the lent one shaped them all";
    EXPECT_FALSE(shapers.contains(std::this_thread::get_id()));

    const std::function<void()> late = shaper->helper();
    shaper.reset();
    std::thread after(late);
    after.join();
    EXPECT_EQ(shapedCount, 30);
}

// Texts drawn on a PDF one after the other keep no painter state saved between them: each still
// comes out in its own colour where it was drawn, and the drawing after them (a filled box, in
// the colour it asks for) is not moved or tinted by them. Read back as pixels from the PDF.
TEST_F(PrintTest, TextsOnAPdfKeepTheirOwnColourAndPlaceWithNothingSavedBetweenThem)
{
    PrinterSetup setup;
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("texts.pdf"));
    {
        auto job = PageContext::toPdf(setup, pdf, 1, PageContext::kAllPages, 1);
        ASSERT_TRUE(job);
        Graphics &g = job->graphics();
        g.setTextFont(QStringLiteral("DejaVu Sans"));
        g.setTextSize(40);
        g.setBold(true);
        g.setForeColor(Color(255, 0, 0));
        g.DrawShaped(g.shape(QStringLiteral("MMMM")), QStringLiteral("MMMM"), 72, 120);
        g.setForeColor(Color(0, 0, 255));
        g.DrawString(QStringLiteral("MMMM"), 72, 220);
        g.setForeColor(Color(0, 160, 0));
        g.FillRect(72, 300, 200, 60);
    }
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), pdf, folder.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(render.waitForFinished(60000) && render.exitCode() == 0) << render.readAllStandardError().toStdString();
    const QImage page(folder.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    // The colour of the darkest pixel in a band of the page (text has no pixel of full colour
    // everywhere, but its strokes have some).
    auto strongest = [&](int top, int bottom) {
        QColor best(Qt::white);
        for (int y = top; y < bottom; ++y) {
            for (int x = 60; x < 400; ++x) {
                const QColor c = page.pixelColor(x, y);
                if (c.lightness() < best.lightness())
                    best = c;
            }
        }
        return best;
    };
    const QColor red = strongest(80, 125);
    const QColor blue = strongest(180, 225);
    const QColor green = page.pixelColor(170, 330);
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.blue(), 60);
    EXPECT_GT(blue.blue(), 200);
    EXPECT_LT(blue.red(), 60);
    EXPECT_EQ(green, QColor(0, 160, 0));
    EXPECT_EQ(strongest(130, 175), QColor(Qt::white)) << "nothing drawn between the texts";
    EXPECT_EQ(page.pixelColor(170, 290), QColor(Qt::white)) << "the box starts where it was drawn";
}
