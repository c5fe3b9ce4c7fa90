// The Convert menu's conversions and the two quote conversions on a whole section of 500 KB (and
// of 125 KB, for the growth ratio at the end), with nothing selected, in a shown document window.
// The section is prose in 500 style runs in which every kind finds work: hard-wrapped lines, blank
// lines, line feeds, runs of blanks, indented lines, e-mail quote markers, HTML tags and straight
// quotes. Each figure is milliseconds per conversion, from the menu command to its end; the
// counter "edits" is the number of changes the conversion made to the text.
//
//   bench_conversions [--benchmark_filter=Strip]

#include "bench/BenchDocument.h"
#include "bench/BenchMain.h"
#include "bench/GrowthReport.h"
#include "bench/StyledProse.h"

#include "src/editing/Editing.h"
#include "src/editing/TextTransforms.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <map>
#include <random>

namespace {

constexpr int kRuns = 500;

// Deterministic prose of about `characters` characters: words of 2 to 11 letters, lines of 8 to
// 14 words ended by CR, paragraphs of 3 to 8 lines followed by a blank line; now and then a line
// feed, a run of blanks, a line indented or quoted with ">", a tag or a quoted word.
StyledText prose(int characters)
{
    std::mt19937 random(7);
    QString text;
    text.reserve(characters + 200);
    while (text.size() < characters) {
        const int lines = 3 + int(random() % 6);
        for (int l = 0; l < lines; ++l) {
            const int kind = int(random() % 10);
            if (kind == 0)
                text += QStringLiteral("   ");
            else if (kind == 1)
                text += QStringLiteral("> ");
            const int words = 8 + int(random() % 7);
            for (int w = 0; w < words; ++w) {
                const int letters = 2 + int(random() % 10);
                QString word;
                for (int i = 0; i < letters; ++i)
                    word += QChar('a' + int(random() % 26));
                switch (random() % 40) {
                case 0: word = QStringLiteral("\"") + word + QStringLiteral("\""); break;
                case 1: word += QStringLiteral("'s"); break;
                case 2: word = QStringLiteral("<b>") + word + QStringLiteral("</b>"); break;
                default: break;
                }
                text += word;
                if (w + 1 < words)
                    text += random() % 25 == 0 ? QStringLiteral("    ") : QStringLiteral(" ");
            }
            text += random() % 30 == 0 ? QChar(10) : QChar(13);
        }
        text += QChar(13);
    }
    return inVariedRuns(text, kRuns);
}

docWindow *document()
{
    static docWindow *w = [] {
        TextClass record;
        record.name = QStringLiteral("Long");
        return benchDocument({record}, true);
    }();
    return w;
}

// The prose, or the same with its straight quotes made curly (the same runs).
const StyledText &content(int characters, bool curly)
{
    static std::map<std::pair<int, bool>, StyledText> made;
    auto found = made.find({characters, curly});
    if (found != made.end())
        return found->second;
    StyledText styled = prose(characters);
    if (curly)
        styled = Editing::retexted(styled, Editing::smartQuotesWhole(styled.Text()));
    return made.emplace(std::pair{characters, curly}, styled).first->second;
}

// Times one command on the section of state.range(0) characters, refilled before each run.
template <typename Command>
void timeConversion(benchmark::State &state, Command command, const QString &kind = QString(), bool curly = false)
{
    docWindow *w = document();
    const StyledText &section = content(int(state.range(0)), curly);
    for (auto _ : state) {
        state.PauseTiming();
        w->wpText->setStyledText(section);
        w->wpText->setSelStart(0);
        QApplication::processEvents();
        state.ResumeTiming();
        command(*w);
    }
    if (kind.isEmpty()) {
        // The quote conversions: the characters changed.
        const QString before = section.Text();
        const QString after = curly ? Editing::dumbQuotes(before) : Editing::smartQuotesWhole(before);
        int changed = 0;
        for (int i = 0; i < before.size(); ++i)
            changed += before.at(i) != after.at(i);
        state.counters["edits"] = changed;
    } else {
        const Editing::ConversionPlan plan =
            Editing::planConversion(kind, section.Text(), 0, 0, GlobalsModule::gTabWidth);
        state.counters["edits"] = plan.replaceAll ? double(section.Text().count(plan.find))
                                                  : double(plan.replacements.size());
    }
    state.counters["KB"] = double(section.Length()) / 1000;
}

void convert(benchmark::State &state, const char *kind)
{
    const QString name = QString::fromLatin1(kind);
    timeConversion(state, [&name](docWindow &d) { Editing::conversionFunctions(d, name); }, name);
}

void Indent(benchmark::State &state) { convert(state, "indent"); }
void Unindent(benchmark::State &state) { convert(state, "unindent"); }
void FormParagraphs(benchmark::State &state) { convert(state, "form paragraphs"); }
void ReturnsToDoubleReturns(benchmark::State &state) { convert(state, "return"); }
void DoubleReturnsToReturn(benchmark::State &state) { convert(state, "double return"); }
void LineFeedsToReturns(benchmark::State &state) { convert(state, "line feed"); }
void StripLineFeeds(benchmark::State &state) { convert(state, "line feed delete"); }
void SpaceRuns(benchmark::State &state) { convert(state, "space runs"); }
void RemoveEmailQuotes(benchmark::State &state) { convert(state, "email quotes"); }
void StripHTML(benchmark::State &state) { convert(state, "strip HTML"); }
void StraightToCurlyQuotes(benchmark::State &state) { timeConversion(state, Editing::convertSmartQuotes); }
void CurlyToStraightQuotes(benchmark::State &state)
{
    timeConversion(state, Editing::convertDumbQuotes, QString(), true);
}

#define CONVERSION(name) BENCHMARK(name)->Arg(125000)->Arg(500000)->Unit(benchmark::kMillisecond)
CONVERSION(Indent);
CONVERSION(Unindent);
CONVERSION(FormParagraphs);
CONVERSION(ReturnsToDoubleReturns);
CONVERSION(DoubleReturnsToReturn);
CONVERSION(LineFeedsToReturns);
CONVERSION(StripLineFeeds);
CONVERSION(SpaceRuns);
CONVERSION(RemoveEmailQuotes);
CONVERSION(StripHTML);
CONVERSION(StraightToCurlyQuotes);
CONVERSION(CurlyToStraightQuotes);

} // namespace

int main(int argc, char **argv)
{
    GrowthReport report;
    return runBenchmarksInApp(argc, argv, &report);
}
