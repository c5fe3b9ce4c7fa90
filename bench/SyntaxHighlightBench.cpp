// Highlighting a long script from scratch with the shipped script definition, beside GNU
// source-highlight colouring the same file; and the longest slice of the background highlighter
// after a block comment is opened at the top of a long text.

#include "bench/BenchMain.h"
#include "bench/PeerTiming.h"

#include "src/code_editor_engine/syntax/HighlightDefinition.h"
#include "src/code_editor_engine/syntax/LineHighlighter.h"
#include "src/code_editor_engine/text/CodePoints.h"
#include "src/code_editor_engine/text/GapBuffer.h"
#include "src/code_editor_engine/text/LineManager.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Cycles through the ten body lines, so 20,000 lines are 2,000 copies of the block. Both the
// benchmark and the file given to source-highlight come from here, which keeps the two timings on
// the same text.
QString scriptText(int lines)
{
    const QStringList body = {
        QStringLiteral("Function Area(r As Double) As Double"), QStringLiteral("  ' the area of a circle"),
        QStringLiteral("  Dim result As Double = 3.14159 * r * r"), QStringLiteral("  If result > 100 Then"),
        QStringLiteral("    Print \"large: \" + Str(result)"), QStringLiteral("  End If"),
        QStringLiteral("  Return result"), QStringLiteral("End Function"),
        QStringLiteral("For i As Integer = 1 To 10 Step 2"), QStringLiteral("  x = x + &hFF Mod 7 // next"),
    };
    QString out;
    for (int i = 0; i < lines; ++i)
        out += body[i % body.size()] + QLatin1Char('\n');
    return out;
}

// The definition comes from a Qt resource compiled into the program. A failed load is reported on
// stderr and the object is still returned, so callers never get null.
std::shared_ptr<HighlightDefinition> scriptDefinition()
{
    QFile f(QStringLiteral(":/text/1008.txt"));
    f.open(QIODevice::ReadOnly);
    auto d = std::make_shared<HighlightDefinition>();
    if (!d->loadFromXml(QString::fromUtf8(f.readAll())))
        std::fprintf(stderr, "the script definition does not load: %s\n", qPrintable(d->lastError()));
    return d;
}

void BM_HighlightScript20000(benchmark::State &state)
{
    const auto d = scriptDefinition();
    GapBuffer buffer;
    LineManager lines(buffer, 4);
    const std::u32string text = CodePoints::fromQString(scriptText(20000));
    // The buffer and the line manager are filled separately and must hold the same text, since
    // each line is highlighted against the buffer.
    buffer.setText(text);
    lines.setText(text);
    for (auto _ : state) {
        // Starts empty on each pass, so nothing carries over from the end of the previous one.
        // Within a pass every line receives the context the line above returned, which is why the
        // lines must go from top to bottom.
        std::shared_ptr<HighlightContext> carried;
        for (int i = 0; i < lines.Count(); ++i)
            carried = lines.getLine(i)->Highlight(d.get(), buffer, carried, Color());
        benchmark::DoNotOptimize(carried);
    }
}
BENCHMARK(BM_HighlightScript20000)->Unit(benchmark::kMillisecond);

// A stand-alone owner with folding off and line invalidation ignored, so no editor field or
// repaint enters the measurement.
class NoField : public HighlighterOwner {
public:
    bool EnableLineFoldings() const override { return false; }
    void InvalidateLine(int) override {}
};

void BM_CommentOpenedAbove100000Lines(benchmark::State &state)
{
    auto d = std::make_shared<HighlightDefinition>();
    auto comment = std::make_shared<HighlightContext>(false, true);
    // The star is escaped to match literally; the pattern finds the two characters that open a
    // block comment.
    comment->setStartRegEx(QStringLiteral("/\\*"));
    comment->setEndRegEx(QStringLiteral("\\*/"));
    d->addContext(comment);
    auto kw = std::make_shared<HighlightContext>(false, true);
    kw->addKeyword(QStringLiteral("Dim"));
    d->addContext(kw);
    GapBuffer buffer;
    LineManager lines(buffer, 4);
    QString text;
    // arg() replaces both markers with the same number, giving lines such as "Dim x7 = 7". None
    // contains a comment end, so a comment opened on the first line reaches to the end of the
    // text.
    for (int i = 0; i < 100000; ++i)
        text += QStringLiteral("Dim x%1 = %1\n").arg(i);
    const std::u32string t = CodePoints::fromQString(text);
    buffer.setText(t);
    lines.setText(t);
    NoField field;
    double longest = 0;
    int slices = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Marks every line and runs the highlighter dry while the clock is paused. The timed part
        // then starts from a fully highlighted text and measures only the effect of the new
        // comment.
        ChangedLines changed;
        for (int i = 0; i < lines.Count(); ++i)
            changed.add(i);
        LineHighlighter h(&field, d, changed, buffer, lines);
        while (h.RunSlice()) {
        }
        // Open a comment on line 0; every later line is carried.
        buffer.insert(0, U"/* ");
        // The same edit goes into both structures to keep their offsets in step.
        lines.insert(0, U"/* ");
        changed.add(0);
        h.Run();
        state.ResumeTiming();
        while (h.RunSlice()) {
        }
        state.PauseTiming();
        // The longest slice is the maximum over all iterations, whereas the slice count is that of
        // the last one.
        longest = std::max(longest, h.longestSliceMs());
        slices = h.slicesRun();
        // Removes the three characters inserted above, from both structures, so the next iteration
        // begins with the original text.
        buffer.remove(0, 3);
        lines.remove(0, 3);
        state.ResumeTiming();
    }
    state.counters["longest_slice_ms"] = longest;
    state.counters["slices"] = slices;
}
BENCHMARK(BM_CommentOpenedAbove100000Lines)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    KeepTimes reporter;
    // Declared outside the callback because the directory and its files are deleted when this
    // object goes; source-highlight still needs them after the benchmarks.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.bas"));
    {
        // The inner scope closes the file, flushing its contents to disk before another process
        // reads it.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(scriptText(20000).toUtf8());
    }
    return runBenchmarksInApp(argc, argv, &reporter, [&] {
        const double ours = reporter.timeStartingWith("BM_HighlightScript20000");
        const double peer = timeTool(QStringLiteral("source-highlight"),
                                     {QStringLiteral("--src-lang=vbscript"), QStringLiteral("--out-format=esc"),
                                      QStringLiteral("-i"), path, QStringLiteral("-o"), dir.filePath(QStringLiteral("out"))});
        if (peer < 0)
            std::printf("source-highlight: not installed or failed\n");
        else
            std::printf("20,000-line script: ours %.1f ms, source-highlight %.1f ms, ratio %.1fx\n", ours, peer, peer / ours);
    });
}
