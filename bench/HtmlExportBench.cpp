// HTML export of a 1-million-word document of 500 sections of the corpus's real prose (about
// 2,000 words each, its paragraphs, in 10 style runs, each led by entities, a mail and a web
// address): one
// page of all sections, one page of one long section, and one page per section with navigation
// and a table of contents, each written to disk. Beside it pandoc turns the same text (markdown
// paragraphs) into a standalone HTML page when installed; the ratio pandoc / ours is printed.
//
//   bench_htmlexport

#include "src/appshell/App.h"
#include "src/htmlexport/HtmlPages.h"
#include "src/shared/ResourceText.h"

#include "platform/files/AtomicSave.h"
#include "platform/files/FolderItem.h"

#include "bench/BenchMain.h"
#include "bench/BenchProse.h"
#include "bench/BenchSupport.h"
#include "bench/PeerTiming.h"
#include "bench/StyledProse.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace HtmlExport;

namespace {

constexpr int kSections = kNovelSections;
constexpr int kWordsPerSection = kNovelWordsPerSection;
// Counting runs from 0, the tenth has r = 9 and a first colour component of 9 * 20 = 180. More
// than 13 runs would take that component past 255.
constexpr int kRunsPerSection = 10;

// Built on the first call and kept for the life of the program, so the benchmarks share one
// document. The loop in main makes that first call, which keeps the building out of the timings.
const QList<ExportSection> &sections()
{
    static const QList<ExportSection> all = [] {
        const QStringList texts = proseSectionTexts(kSections, kWordsPerSection, [](int) {
            return QStringLiteral("caf\u00E9 R&D <sections> jo@example.com http://example.org/page na\u00EFve ");
        });
        QList<ExportSection> list;
        for (int s = 0; s < kSections; ++s) {
            ExportSection section;
            section.name = QStringLiteral("Chapter %1").arg(s + 1);
            section.text = inRunsOf(texts[s], kRunsPerSection, [](int r, const QString &piece) {
                StyleRun run;
                run.Font = QStringLiteral("Times");
                // Size and slant alternate and the colour changes with r, so no two neighbouring
                // runs share a style. Run 3, for example, is 12 point, italic, with a first colour
                // component of 60.
                run.Size = r % 2 ? 12 : 14;
                run.Italic = r % 2 == 1;
                run.TextColor = Color(r * 20, 0, 0);
                run.Text = piece;
                return run;
            });
            list.append(section);
        }
        return list;
    }();
    return all;
}

// Each benchmark calls this before its timed loop, so fetching the templates is not measured. The
// entity table is taken at the time of the call, so main has to read the special characters first.
// ORVELLA_TEMPLATES must be defined by the build as a string literal, since QStringLiteral accepts
// nothing else.
PageContext context(const QString &templateName)
{
    PageContext c;
    c.encode = {true, true, 0};
    c.table = EntityTable::current();
    c.templates = HTMLreturnTemplates(templateName, QStringLiteral(ORVELLA_TEMPLATES));
    c.windowTitle = QStringLiteral("Bench");
    return c;
}

void write(benchmark::State &state, const QString &name, const QString &html)
{
    // An empty result means the save succeeded; other text marks the benchmark as failed. The
    // conversion to UTF-8 and the save both fall inside the measured time.
    if (!AtomicSave::write(GetFolderItem(inBenchFolder(name)), fileText(html).toUtf8()).isEmpty())
        state.SkipWithError("write failed");
}

void HtmlOneFile(benchmark::State &state)
{
    const PageContext c = context(QStringLiteral("default"));
    for (auto _ : state)
        write(state, QStringLiteral("all.html"), oneFilePage(sections(), c));
}
BENCHMARK(HtmlOneFile)->Unit(benchmark::kMillisecond)->Iterations(5);

void HtmlOneLongSection(benchmark::State &state)
{
    ExportSection one{QStringLiteral("Everything"), {}};
    // Joins the runs of all sections in order, without the section names, before timing starts.
    // The text is that of HtmlOneFile, so the two figures differ by how the page is divided, not
    // by how much prose it holds.
    for (const ExportSection &s : sections()) {
        for (int r = 0; r < s.text.StyleRunCount(); ++r)
            one.text.AppendStyleRun(s.text.StyleRun(r));
    }
    const PageContext c = context(QStringLiteral("default"));
    for (auto _ : state)
        write(state, QStringLiteral("one.html"), singleSectionPage(one, c));
}
BENCHMARK(HtmlOneLongSection)->Unit(benchmark::kMillisecond)->Iterations(5);

void HtmlPagePerSection(benchmark::State &state)
{
    const PageContext c = context(QStringLiteral("book"));
    for (auto _ : state) {
        // One iteration covers making all the pages and saving each under its own file name.
        for (const Page &page : perSectionPages(sections(), QStringLiteral("index.html"), true, c))
            write(state, page.fileName, page.html);
    }
}
BENCHMARK(HtmlPagePerSection)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin while it is constructed.
    offscreenUnlessSet();
    QApplication app(argc, argv);
    App::readHTMLSpecialChars(ResourceText::text(300));
    benchmark::Initialize(&argc, argv);
    qint64 characters = 0;
    QString peer;
    for (const ExportSection &s : sections()) {
        characters += s.text.Length();
        // Character 13 ends a paragraph in the section text, while markdown needs a blank line
        // between paragraphs, hence two line feeds for each. The styles are not carried over.
        peer += QStringLiteral("## ") + s.name + QStringLiteral("\n\n") + s.text.Text().replace(QChar(13), "\n\n");
    }
    // The word count is the product of the two constants, while the characters are counted from
    // the finished sections.
    std::printf("document: %d sections, %d words, %lld characters\n", kSections, kSections * kWordsPerSection,
                characters);
    const QString peerFile = inBenchFolder(QStringLiteral("peer.md"));
    writeLfText(peerFile, peer);

    KeepTimes keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);

    const double pandoc = keeper.peerTime("", QStringLiteral("pandoc"), [&] {
        return QStringList{"-f", "markdown", "-t", "html", "-s", "--metadata", "title=Bench", peerFile, "-o",
                           inBenchFolder("pandoc.html")};
    });
    std::printf("\n");
    // The fixed iteration count makes the full benchmark name HtmlOneFile/iterations:5, so the
    // prefix ends with the slash.
    keeper.printBeside("HtmlOneFile", "HtmlOneFile/", "pandoc (markdown to HTML)", pandoc);
    benchmark::Shutdown();
    return 0;
}
