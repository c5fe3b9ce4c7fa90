// The text area at a novel's size: a shown EditField holding 1M and 4M words (7.2 and 28.8 M
// characters, 500 style runs, CR paragraphs). Each figure is milliseconds per operation, and the
// table at the end gives the ratio 4M/1M: about 1 means the operation does not grow with the text.
// Unbreakable is a paragraph of n characters with no break opportunity, at n and 4n.
// LongParagraphKey and LongParagraphShow type a key in and open a section that is one paragraph
// of 1M, 4M and 50M characters (LongParagraphFirstKey: a click placing the caret after an edit and
// the key after it; LongParagraphWord: a double click on a word) (peak_mb: the peak memory of the process so far; run one of them
// alone for its own).
//
//   bench_edit_field [--benchmark_filter=Key]
//
// A key typed is timed from the key event to the end of the repaint it causes.

#include "bench/BenchMain.h"
#include "bench/BenchProse.h"
#include "bench/GrowthReport.h"
#include "bench/StyledProse.h"

#include "platform/testing/KeyPress.h"
#include "platform/ui/EditField.h"
#include "platform/ui/Window.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int kRuns = 500;

// Real prose of `words` words, paragraphs ended by CR, in `runs` style runs of equal length.
StyledText novel(int words, int runs = kRuns)
{
    return inVariedRuns(proseNovelText(words), runs, 7);
}

// A novel's section as the document shows it: about 17,000 bold and italic spans in 1M words.
constexpr int kSectionRuns = 17000;

class FieldWindow : public Window {
public:
    FieldWindow()
    {
        applyLayout({.Title = "Novel", .Width = 700, .Height = 900, .Visible = false});
        field = add<EditField>({.Name = "text", .Left = 10, .Top = 10, .Width = 680, .Height = 880});
        open();
    }
    EditField *field = nullptr;
};

// The process's peak resident memory so far, in MB.
double peakMegabytes()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

void settle()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

// One shown window per size, filled once; emptied before the application goes.
std::map<int, std::unique_ptr<FieldWindow>> windows;

FieldWindow &shownNovel(int words)
{
    auto &w = windows[words];
    if (!w) {
        windows.clear(); // one novel in memory at a time
        auto &fresh = windows[words];
        fresh = std::make_unique<FieldWindow>();
        fresh->field->setStyledText(novel(words));
        fresh->Show();
        settle();
        return *fresh;
    }
    return *w;
}

void Key(benchmark::State &state)
{
    FieldWindow &w = shownNovel(int(state.range(1)));
    const int at = int(w.field->Text().size() * state.range(0) / 100);
    w.field->setSelStart(at);
    w.field->SetFocus();
    settle();
    QWidget *target = w.field->qtWidget();
    bool type = true;
    for (auto _ : state) {
        // Typing and rubbing out in turn keeps the text as it was.
        if (type)
            pressKey(target, Qt::Key_X, QStringLiteral("x"));
        else
            pressKey(target, Qt::Key_Backspace, QStringLiteral("\b"));
        settle();
        type = !type;
    }
}

// The same with a TextChange handler that reads the whole text, as a word count does.
void KeyReadingText(benchmark::State &state)
{
    FieldWindow &w = shownNovel(int(state.range(1)));
    qsizetype seen = 0;
    w.field->onTextChange = [&] { seen += w.field->Text().size(); };
    Key(state);
    w.field->onTextChange = nullptr;
    benchmark::DoNotOptimize(seen);
}

void Show(benchmark::State &state)
{
    const StyledText text = novel(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<FieldWindow>();
        w->field->setStyledText(text);
        state.ResumeTiming();
        w->Show();
        settle();
        state.PauseTiming();
        w.reset();
        settle();
        state.ResumeTiming();
    }
}

void Fill(benchmark::State &state)
{
    FieldWindow &w = shownNovel(int(state.range(0)));
    const StyledText text = novel(int(state.range(0)));
    for (auto _ : state) {
        w.field->setStyledText(text);
        settle();
    }
}

void LineIndex(benchmark::State &state)
{
    FieldWindow &w = shownNovel(int(state.range(0)));
    const int length = int(w.field->Text().size());
    // Scattered positions, so that most queries land in a paragraph not laid out before.
    unsigned step = 0;
    for (auto _ : state) {
        const int at = int((++step * 2654435761u) % unsigned(length));
        benchmark::DoNotOptimize(w.field->LineNumAtCharPos(at));
    }
}

void ScrollPosition(benchmark::State &state)
{
    FieldWindow &w = shownNovel(int(state.range(0)));
    w.field->setScrollPosition(w.field->LineNumAtCharPos(int(w.field->Text().size() / 2)));
    settle();
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.field->ScrollPosition());
    }
}

// The runs of the whole text, for comparison with a range.
void StyledTextWhole(benchmark::State &state)
{
    FieldWindow &w = shownNovel(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.field->StyledText());
    }
}

// The runs of 2000 characters in the middle.
void StyledRange(benchmark::State &state)
{
    FieldWindow &w = shownNovel(int(state.range(0)));
    const int middle = int(w.field->Text().size() / 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.field->StyledText(middle, 2000));
    }
}

// Bold on and off over 1000 characters in the middle, selection elsewhere.
void RangeStyle(benchmark::State &state)
{
    FieldWindow &w = shownNovel(int(state.range(0)));
    const int middle = int(w.field->Text().size() / 2);
    w.field->setSelStart(middle);
    settle();
    bool bold = true;
    for (auto _ : state) {
        w.field->setBold(middle - 500, 1000, bold);
        settle();
        bold = !bold;
    }
}

// A paragraph with no break opportunity, put into a shown field and painted.
void Unbreakable(benchmark::State &state)
{
    FieldWindow &w = shownNovel(1000000);
    const QString text(int(state.range(0)), QLatin1Char('x'));
    for (auto _ : state) {
        w.field->setText(text);
        settle();
        state.PauseTiming();
        w.field->setText(QString());
        settle();
        state.ResumeTiming();
    }
}

// The key that takes the typing undo snapshot: a key typed, then what the document's snapshot
// reads (the text's pieces, the selection and the styled text), in a text of kSectionRuns runs.
void KeyWithSnapshot(benchmark::State &state)
{
    auto w = std::make_unique<FieldWindow>();
    w->field->setStyledText(novel(int(state.range(0)), kSectionRuns));
    w->Show();
    settle();
    w->field->setSelStart(int(w->field->Text().size() / 2));
    w->field->SetFocus();
    settle();
    QWidget *target = w->field->qtWidget();
    bool type = true;
    qsizetype seen = 0;
    // What the snapshot itself takes, apart from the key, the change event and the repaint. The
    // copies are held until the next snapshot, as the document holds its undo snapshot.
    ChunkedText heldText;
    StyledText heldRuns;
    double snapshotSeconds = 0;
    for (auto _ : state) {
        pressKey(target, type ? Qt::Key_X : Qt::Key_Backspace, type ? QStringLiteral("x") : QStringLiteral("\b"));
        settle();
        const auto start = std::chrono::steady_clock::now();
        heldText = w->field->TextPieces();
        heldRuns = w->field->StyledText();
        snapshotSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        seen += heldText.size() + heldRuns.StyleRunCount() + w->field->SelStart() + w->field->SelLength();
        type = !type;
    }
    state.counters["runs"] = w->field->StyledText().StyleRunCount();
    state.counters["snapshot_ms"] = 1000 * snapshotSeconds / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    benchmark::DoNotOptimize(seen);
    w.reset();
    settle();
}

// Showing a section: the shown field filled with a section of kSectionRuns runs, the caret put at
// its start and the first line scrolled to, then painted. The field held an empty section before
// (range 1 = 0: the scroll bar comes with the text, which lays it out again at the new width) or
// another long one (range 1 = 1, as between two chapters).
void ShowSection(benchmark::State &state)
{
    auto w = std::make_unique<FieldWindow>();
    w->Show();
    settle();
    const StyledText text = novel(int(state.range(0)), kSectionRuns);
    const StyledText other = state.range(1) ? novel(int(state.range(0)) / 2, kSectionRuns) : StyledText();
    for (auto _ : state) {
        w->field->setStyledText(text);
        w->field->setSelStart(0);
        w->field->setScrollPosition(w->field->LineNumAtCharPos(0));
        settle();
        state.PauseTiming();
        w->field->setStyledText(other);
        settle();
        state.ResumeTiming();
    }
    w.reset();
    settle();
}

// A section that is one paragraph of n characters of prose without a paragraph end.
QString longParagraph(int64_t length)
{
    return proseLongParagraph(length);
}

// The times of a series of keys, each from its key event to the end of its repaint: the counters
// median_ms and worst_ms.
class KeyTimes {
public:
    template <class F> void time(F f)
    {
        const auto start = std::chrono::steady_clock::now();
        f();
        ms_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    void report(benchmark::State &state, const std::string &prefix = {})
    {
        if (ms_.empty())
            return;
        std::sort(ms_.begin(), ms_.end());
        state.counters[prefix + "median_ms"] = ms_[ms_.size() / 2];
        state.counters[prefix + "worst_ms"] = ms_.back();
    }

private:
    std::vector<double> ms_;
};

// A shown window holding a one-paragraph section of n characters in one style run, or in `runs`
// varied runs.
std::unique_ptr<FieldWindow> longParagraphWindow(int64_t length, int runs)
{
    auto w = std::make_unique<FieldWindow>();
    if (runs > 1)
        w->field->setStyledText(inVariedRuns(longParagraph(length), runs, 7));
    else
        w->field->setText(longParagraph(length));
    w->Show();
    settle();
    return w;
}

// One key typed (and rubbed out in turn) in the middle of a one-paragraph section of n characters
// (range 0) in range 1 style runs, timed to the end of the repaint. With range 2 = 1, each key
// also takes what the typing undo snapshot reads after it (the text's pieces and the styled text,
// held until the next key as the document holds them). The counter peak_mb is the process's peak
// memory so far.
void LongParagraphKey(benchmark::State &state)
{
    auto w = longParagraphWindow(state.range(0), int(state.range(1)));
    const bool snapshot = state.range(2) != 0;
    w->field->setSelStart(int(state.range(0) / 2));
    w->field->SetFocus();
    settle();
    ChunkedText heldText;
    StyledText heldRuns;
    KeyTimes times;
    bool type = true;
    for (auto _ : state) {
        times.time([&] {
            pressKey(w->field->qtWidget(), type ? Qt::Key_X : Qt::Key_Backspace, type ? QStringLiteral("x") : QStringLiteral("\b"));
            if (snapshot) {
                heldText = w->field->TextPieces();
                heldRuns = w->field->StyledText();
            }
            settle();
        });
        type = !type;
    }
    times.report(state);
    state.counters["runs"] = w->field->StyledText().StyleRunCount();
    state.counters["peak_mb"] = peakMegabytes();
    heldRuns = StyledText();
    w.reset();
    settle();
}

// A key typed, the caret moved back over it and on again, and the key rubbed out: a move right
// after an edit, which QTextEdit makes from the paragraph's own layout. move_median_ms and
// move_worst_ms time the first move after each edit.
void LongParagraphKeyAndMove(benchmark::State &state)
{
    auto w = longParagraphWindow(state.range(0), 1);
    w->field->setSelStart(int(state.range(0) / 2));
    w->field->SetFocus();
    settle();
    QWidget *edit = w->field->qtWidget();
    KeyTimes moves;
    for (auto _ : state) {
        pressKey(edit, Qt::Key_X, QStringLiteral("x"));
        settle();
        moves.time([&] {
            pressKey(edit, Qt::Key_Left, QString());
            settle();
        });
        pressKey(edit, Qt::Key_Right, QString());
        settle();
        pressKey(edit, Qt::Key_Backspace, QStringLiteral("\b"));
        settle();
    }
    moves.report(state, "move_");
    w.reset();
    settle();
}

// The caret placed by a click at a new place in the shown lines after an edit, then a key typed
// there: place_median_ms / place_worst_ms time the click, key_median_ms / key_worst_ms the first key
// after it, each to the end of its repaint.
void LongParagraphFirstKey(benchmark::State &state)
{
    auto w = longParagraphWindow(state.range(0), 1);
    w->field->setSelStart(int(state.range(0) / 2));
    w->field->SetFocus();
    settle();
    QWidget *edit = w->field->qtWidget();
    QWidget *viewport = static_cast<QAbstractScrollArea *>(edit)->viewport();
    KeyTimes places;
    KeyTimes keys;
    int turn = 0;
    for (auto _ : state) {
        const QPoint at(40 + 37 * (turn % 12), 30 + 45 * (turn % 15));
        ++turn;
        places.time([&] {
            QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &release);
            settle();
        });
        keys.time([&] {
            pressKey(edit, Qt::Key_X, QStringLiteral("x"));
            settle();
        });
    }
    places.report(state, "place_");
    keys.report(state, "key_");
    w.reset();
    settle();
}

// A double click on a word in the shown lines (the first one after the caret was placed, no edit
// between), timed to the end of its repaint: word_median_ms / word_worst_ms; the counter
// word_chars checks that words were selected.
void LongParagraphWord(benchmark::State &state)
{
    auto w = longParagraphWindow(state.range(0), 1);
    w->field->setSelStart(int(state.range(0) / 2));
    w->field->SetFocus();
    settle();
    QWidget *viewport = static_cast<QAbstractScrollArea *>(w->field->qtWidget())->viewport();
    auto send = [&](QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    KeyTimes words;
    int turn = 0;
    qint64 selected = 0;
    for (auto _ : state) {
        // Apart from the last double click, so that this is no triple click.
        const QPoint at(40 + 37 * (turn % 12), 30 + 45 * (turn % 15));
        ++turn;
        send(QEvent::MouseButtonPress, at + QPoint(0, 20), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at + QPoint(0, 20), Qt::NoButton);
        settle();
        words.time([&] {
            send(QEvent::MouseButtonPress, at, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, at, Qt::NoButton);
            send(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, at, Qt::NoButton);
            settle();
        });
        selected += w->field->SelLength();
    }
    words.report(state, "word_");
    state.counters["word_chars"] = double(selected) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    w.reset();
    settle();
}

// Opening such a section: the shown field filled with it, the caret put at its start and the
// first line scrolled to, then painted (as ShowSection, in a field that held an empty section).
void LongParagraphShow(benchmark::State &state)
{
    auto w = std::make_unique<FieldWindow>();
    w->Show();
    settle();
    const QString text = longParagraph(state.range(0));
    for (auto _ : state) {
        w->field->setText(text);
        w->field->setSelStart(0);
        w->field->setScrollPosition(w->field->LineNumAtCharPos(0));
        settle();
        state.PauseTiming();
        w->field->setText(QString());
        settle();
        state.ResumeTiming();
    }
    state.counters["peak_mb"] = peakMegabytes();
    w.reset();
    settle();
}

BENCHMARK(Key)->ArgsProduct({{1, 50, 99}, {1000000, 4000000}})->Unit(benchmark::kMillisecond);
BENCHMARK(KeyReadingText)->ArgsProduct({{50}, {1000000, 4000000}})->Unit(benchmark::kMillisecond);
BENCHMARK(Show)->Arg(1000000)->Arg(4000000)->Unit(benchmark::kMillisecond);
BENCHMARK(Fill)->Arg(1000000)->Arg(4000000)->Unit(benchmark::kMillisecond);
BENCHMARK(LineIndex)->Arg(1000000)->Arg(4000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollPosition)->Arg(1000000)->Arg(4000000)->Unit(benchmark::kMillisecond);
BENCHMARK(StyledTextWhole)->Arg(1000000)->Arg(4000000)->Unit(benchmark::kMillisecond);
BENCHMARK(StyledRange)->Arg(1000000)->Arg(4000000)->Unit(benchmark::kMillisecond);
BENCHMARK(RangeStyle)->Arg(1000000)->Arg(4000000)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyWithSnapshot)->Arg(1000000)->Arg(4000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ShowSection)->ArgsProduct({{1000000, 4000000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(LongParagraphKey)
    ->Args({1000000, 1, 0})
    ->Args({4000000, 1, 0})
    ->Args({50000000, 1, 0})
    ->Args({50000000, 123000, 0})
    ->Args({50000000, 123000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
BENCHMARK(LongParagraphKeyAndMove)->Arg(1000000)->Arg(4000000)->Arg(50000000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(LongParagraphFirstKey)->Arg(4000000)->Arg(50000000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(LongParagraphWord)->Arg(4000000)->Arg(50000000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(LongParagraphShow)->Arg(1000000)->Arg(4000000)->Arg(50000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Unbreakable)->Arg(62500)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    GrowthReport reporter;
    return runBenchmarksInApp(argc, argv, &reporter, [] { windows.clear(); });
}
