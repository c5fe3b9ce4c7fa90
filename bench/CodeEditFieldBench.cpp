// The code editor field at size, each figure beside Qt's QPlainTextEdit on the same text in the
// same run:
//   Key/Start, Key/End  one character typed at line 0 and at the end of a 100,000-line text:
//                       the edit, the line table's messages and the repaint of the field
//   ClickLongLine       a click at the end of a 20,000-character line without blanks: the
//                       offset under the point, the caret put there and the repaint
//   Highlight50000      a 50,000-line text set and coloured until HighlightingComplete, with the
//                       longest stall of the event loop as the counter stall_ms: the setting of
//                       the text (set_ms) or the longest pass of the loop after it (pass_ms, which
//                       holds the highlighter's longest slice, slice_ms), whichever took longer;
//                       again_ms is the same text set once more over the highlighted one;
//                       the peer colours the same keywords with a QSyntaxHighlighter
//   DoubleClickLongWord a double click (two presses and releases) in the middle of the visible part
//                       of a 100,000-character word: /0 the events and the word selected, /1 and
//                       the field repainted; the field's own figure, no peer
//   DoubleClickLongWordEnd  the same with the field scrolled to the word's end (near column
//                       100,000), repainted
//   TypeInLongWord      a character typed in the visible part of that word and the repaint
// Aims: a key under 5 ms, the click under 10 ms, the longest stall under 16 ms, the double click
// under 10 ms. The report ends with each ratio field / peer.
//
//   bench_code_edit_field [--benchmark_filter=Key]

#include "bench/BenchMain.h"
#include "bench/PeerTiming.h"

#include "src/code_editor_control/CodeEditField.h"
#include "src/code_editor_engine/syntax/HighlightContext.h"
#include "src/code_editor_engine/syntax/HighlightDefinition.h"

#include "platform/graphics/Picture.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kLines = 100000;
constexpr int kLongLine = 20000;
constexpr int kWidth = 800;
constexpr int kHeight = 600;

QString codeLines(int count)
{
    QString t;
    t.reserve(qsizetype(count) * 40);
    for (int i = 0; i < count; ++i)
        t += QStringLiteral("    if (value%1 > limit) { total += value; }\n").arg(i % 97);
    return t;
}

struct Field {
    explicit Field(const QString &text)
    {
        field.setBounds(0, 0, kWidth, kHeight);
        field.setTextFont(QStringLiteral("Courier"));
        field.setTextSize(12);
        field.setDisplayLineNumbers(true);
        field.setText(text);
        field.hasFocus = true;
        field.DrawContents(*screen.Graphics());
    }
    CodeEditField field;
    Picture screen{kWidth, kHeight, 32};
};

struct Peer {
    explicit Peer(const QString &text)
    {
        edit.resize(kWidth, kHeight);
        edit.setPlainText(text);
        edit.show();
        QApplication::processEvents();
    }
    void repaint()
    {
        edit.viewport()->repaint();
        QApplication::processEvents();
    }
    QPlainTextEdit edit;
};

void FieldKey(benchmark::State &state)
{
    static Field f(codeLines(kLines));
    const bool atEnd = state.range(0) == 1;
    for (auto _ : state) {
        const int at = atEnd ? f.field.TextLength() : 0;
        f.field.changeSelection(at, 0);
        f.field.Insert(at, QStringLiteral("x"));
        f.field.DrawContents(*f.screen.Graphics());
    }
}

void PeerKey(benchmark::State &state)
{
    static Peer p(codeLines(kLines));
    const bool atEnd = state.range(0) == 1;
    for (auto _ : state) {
        QTextCursor c(p.edit.document());
        c.movePosition(atEnd ? QTextCursor::End : QTextCursor::Start);
        p.edit.setTextCursor(c);
        p.edit.insertPlainText(QStringLiteral("x"));
        p.repaint();
    }
}

void FieldClickLongLine(benchmark::State &state)
{
    static Field f(QString(kLongLine, QChar('w')) + QStringLiteral("\nend"));
    for (auto _ : state) {
        f.field.changeSelection(0, 0);
        f.field.setScrollPositionX(f.field.ScrollPositionX()); // no scroll: the click is on screen
        const int offset = f.field.CharPosAtXY(kWidth - 5, 5);
        f.field.changeSelection(offset, 0);
        f.field.DrawContents(*f.screen.Graphics());
        benchmark::DoNotOptimize(offset);
    }
}

void PeerClickLongLine(benchmark::State &state)
{
    static Peer p(QString(kLongLine, QChar('w')) + QStringLiteral("\nend"));
    for (auto _ : state) {
        const QTextCursor c = p.edit.cursorForPosition(QPoint(kWidth - 30, 5));
        p.edit.setTextCursor(c);
        p.repaint();
        benchmark::DoNotOptimize(c.position());
    }
}

void FieldDoubleClickLongWord(benchmark::State &state)
{
    static Field f(QString(100000, QChar('w')) + QStringLiteral(" end"));
    for (auto _ : state) {
        f.field.changeSelection(0, 0);
        f.field.lastClickTicks = -1000; // the first click of the pair is a single one
        for (int i = 0; i < 2; ++i) {
            f.field.Event_MouseDown(kWidth / 2, 5);
            f.field.Event_MouseUp(kWidth / 2, 5);
        }
        if (state.range(0) == 1)
            f.field.DrawContents(*f.screen.Graphics());
        if (f.field.SelLength() != 100000)
            state.SkipWithError("the double click did not select the word");
    }
}

void FieldDoubleClickLongWordEnd(benchmark::State &state)
{
    // As FieldDoubleClickLongWord/1, with the field scrolled to the word's end: the click lands
    // near column 100,000.
    static Field f(QString(100000, QChar('w')) + QStringLiteral(" end"));
    static const bool scrolled = [] {
        f.field.setScrollPositionX(1 << 30); // as far as it goes
        f.field.DrawContents(*f.screen.Graphics());
        return f.field.ScrollPositionX() > 0;
    }();
    if (!scrolled)
        state.SkipWithError("the field did not scroll");
    for (auto _ : state) {
        f.field.changeSelection(0, 0);
        f.field.lastClickTicks = -1000;
        for (int i = 0; i < 2; ++i) {
            f.field.Event_MouseDown(kWidth - 300, 5);
            f.field.Event_MouseUp(kWidth - 300, 5);
        }
        f.field.DrawContents(*f.screen.Graphics());
        if (f.field.SelLength() != 100000)
            state.SkipWithError("the double click did not select the word");
    }
}

void FieldTypeInLongWord(benchmark::State &state)
{
    // A character typed in the visible part of the 100,000-character word, and the repaint: the
    // line is split and the word measured again.
    static Field f(QString(100000, QChar('w')) + QStringLiteral(" end"));
    for (auto _ : state) {
        f.field.changeSelection(50, 0);
        f.field.Insert(50, QStringLiteral("w"));
        f.field.DrawContents(*f.screen.Graphics());
    }
}

const QStringList kKeywords = {QStringLiteral("if"), QStringLiteral("value"), QStringLiteral("total")};

std::shared_ptr<HighlightDefinition> keywordDefinition()
{
    auto d = std::make_shared<HighlightDefinition>();
    auto comment = std::make_shared<HighlightContext>(false, true);
    comment->setStartRegEx(QStringLiteral("/\\*"));
    comment->setEndRegEx(QStringLiteral("\\*/"));
    d->addContext(comment);
    auto kw = std::make_shared<HighlightContext>(false, true);
    for (const QString &k : kKeywords)
        kw->addKeyword(k);
    d->addContext(kw);
    return d;
}

class KeywordHighlighter : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString &text) override
    {
        static const QRegularExpression words(QStringLiteral("\\b(if|value|total)\\b"));
        QTextCharFormat f;
        f.setForeground(Qt::blue);
        for (auto it = words.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            setFormat(int(m.capturedStart()), int(m.capturedLength()), f);
        }
    }
};

void FieldHighlight50000(benchmark::State &state)
{
    const QString text = codeLines(50000);
    {
        // The font is loaded and measured once first, as an application has done at its first
        // paint, so that the first setting does not count the loading of the font itself.
        CodeEditField warm;
        warm.setText(QStringLiteral("warm"));
    }
    double setting = 0, slice = 0, pass = 0, again = 0;
    for (auto _ : state) {
        CodeEditField field;
        field.setBounds(0, 0, kWidth, kHeight);
        bool complete = false;
        field.HighlightingComplete = [&] { complete = true; };
        field.setSyntaxDefinition(keywordDefinition());
        complete = false;
        QElapsedTimer set;
        set.start();
        field.setText(text);
        setting = std::max(setting, double(set.nsecsElapsed()) / 1e6);
        // Each pass of the loop runs whatever is due (highlighter slices, the line table's own
        // slices, the message queue) without waiting: the longest pass is the longest stall.
        while (!complete) {
            QElapsedTimer turn;
            turn.start();
            QApplication::processEvents(QEventLoop::AllEvents);
            pass = std::max(pass, double(turn.nsecsElapsed()) / 1e6);
        }
        slice = std::max(slice, field.Highlighter()->longestSliceMs());
        // The same text set again over the highlighted one, whose lines are let go of.
        set.restart();
        field.setText(text);
        again = std::max(again, double(set.nsecsElapsed()) / 1e6);
    }
    state.counters["stall_ms"] = std::max(setting, pass);
    state.counters["set_ms"] = setting;
    state.counters["slice_ms"] = slice;
    state.counters["pass_ms"] = pass;
    state.counters["again_ms"] = again;
}

void PeerHighlight50000(benchmark::State &state)
{
    const QString text = codeLines(50000);
    for (auto _ : state) {
        QPlainTextEdit edit;
        KeywordHighlighter h(edit.document());
        edit.setPlainText(text);
        QApplication::processEvents();
        benchmark::DoNotOptimize(edit.document()->blockCount());
    }
}

} // namespace

BENCHMARK(FieldHighlight50000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PeerHighlight50000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FieldKey)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PeerKey)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FieldClickLongLine)->Unit(benchmark::kMillisecond);
BENCHMARK(PeerClickLongLine)->Unit(benchmark::kMillisecond);
BENCHMARK(FieldDoubleClickLongWord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FieldDoubleClickLongWordEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(FieldTypeInLongWord)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    KeepTimes times;
    return runBenchmarksInApp(argc, argv, &times, [&] {
        std::printf("\n%-28s %10s %10s %8s\n", "operation", "field ms", "peer ms", "ratio");
        for (const char *name : {"Key/0", "Key/1", "ClickLongLine", "Highlight50000"}) {
            const double field = times.timeStartingWith(std::string("Field") + name);
            const double peer = times.timeStartingWith(std::string("Peer") + name);
            std::printf("%-28s %10.3f %10.3f %8.2f\n", name, field, peer, peer > 0 ? field / peer : 0.0);
        }
    });
}
