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
//   SetLongLine         a 5 MB text of one line (words and blanks, no line end) set and shown,
//                       and what was posted run (the field is ready for the next key); the line
//                       is then measured whole between events: the longest turn of the loop until
//                       then (pass_ms) and the time from the setting until it is done (measured_ms)
//   SetLongLineScript   the same line set in a field with the script language's syntax definition,
//                       as the script editor has it: the setting until the field is ready for the
//                       next key, then the longest turn of the loop while the line is highlighted
//                       and measured between events (pass_ms), the time until both are done and
//                       the highlighter idle (highlighted_ms, aim 500), and until the field's host
//                       heard HighlightingComplete from the message queue's next tick
//   Paste700000Lines    13 MB of 700,000 lines pasted through Edit > Paste into a shown field
//                       and shown, what was posted run; then a key typed at once and shown
//                       (key_ms), and the longest turn of the loop while the line objects are
//                       made between events (pass_ms)
//   CloseHighlighted    a shown, highlighted 50,000-line field in its window closed: the longest
//                       stall (stall_ms) of the close itself (close_ms) and of each pass of the
//                       event loop after it, while the line objects are let go of (pass_ms)
// On the user's road, the script editor as the application has it (five runs or more, median and
// worst, with the machine's load):
//   ScriptOpenLongLine  a script of one 5 MB line opened with File > Open (the file dialog
//                       answered) from an editor window: until the new editor is shown and
//                       painted (show_ms); the longest turn of the event loop until its line is
//                       highlighted and measured (turn_ms) and the time until then from the
//                       open (highlighted_ms, aim 500); End, then ten letters typed as key
//                       events at the line's end, each with the paint it posts (key_ms); then
//                       Home and ten letters at the line's start, the same way
//   ScriptPaste13MB     13 MB of 700,000 lines pasted with Edit > Paste into a new editor
//                       (paste_ms), the key typed right after it (key_ms) and the longest turn
//                       while its lines are made and highlighted (turn_ms)
// Aims: show 200 ms, every key 16 ms, no turn over 16 ms.
//
// Aims: a key under 5 ms, the click under 10 ms, the longest stall under 16 ms, the double click
// under 10 ms, the long line set under 200 ms, the paste under 300 ms, no turn of the loop over
// 16 ms after either, no stall over 16 ms at the close. The report ends with each ratio
// field / peer and the field's own figures.
//
//   bench_code_edit_field [--benchmark_filter=Key]

#include "bench/BenchMain.h"
#include "bench/PeerTiming.h"

#include "src/code_editor_control/CodeEditField.h"
#include "src/code_editor_engine/syntax/HighlightContext.h"
#include "src/code_editor_engine/syntax/HighlightDefinition.h"

#include "src/appshell/App.h"
#include "src/scripting/ScriptWindow.h"
#include "src/scripting/scriptModule.h"
#include "src/storage/FileTypes.h"
#include "src/code_editor_engine/syntax/LineHighlighter.h"

#include "platform/graphics/Picture.h"
#include "platform/testing/KeyPress.h"
#include "platform/testing/TestResponder.h"
#include "platform/ui/Window.h"
#include "platform/ui/clipboard/Clipboard.h"
#include "platform/ui/menus/Menus.h"

#include <QDir>
#include <QTemporaryDir>

#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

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

// The fields and peers that several runs of a benchmark share are made at the first run and let
// go of before the application object goes (a widget must never outlive it).
std::vector<std::function<void()>> &releases()
{
    static std::vector<std::function<void()>> all;
    return all;
}

template <class T, class... Args> T &shared(std::unique_ptr<T> &slot, Args &&...args)
{
    if (!slot) {
        slot = std::make_unique<T>(std::forward<Args>(args)...);
        releases().push_back([&slot] { slot.reset(); });
    }
    return *slot;
}

void releaseShared()
{
    for (auto it = releases().rbegin(); it != releases().rend(); ++it)
        (*it)();
    releases().clear();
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
    static std::unique_ptr<Field> held;
    Field &f = shared(held, codeLines(kLines));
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
    static std::unique_ptr<Peer> held;
    Peer &p = shared(held, codeLines(kLines));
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
    static std::unique_ptr<Field> held;
    Field &f = shared(held, QString(kLongLine, QChar('w')) + QStringLiteral("\nend"));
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
    static std::unique_ptr<Peer> held;
    Peer &p = shared(held, QString(kLongLine, QChar('w')) + QStringLiteral("\nend"));
    for (auto _ : state) {
        const QTextCursor c = p.edit.cursorForPosition(QPoint(kWidth - 30, 5));
        p.edit.setTextCursor(c);
        p.repaint();
        benchmark::DoNotOptimize(c.position());
    }
}

void FieldDoubleClickLongWord(benchmark::State &state)
{
    static std::unique_ptr<Field> held;
    Field &f = shared(held, QString(100000, QChar('w')) + QStringLiteral(" end"));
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
    static std::unique_ptr<Field> held;
    Field &f = shared(held, QString(100000, QChar('w')) + QStringLiteral(" end"));
    static const bool scrolled = [&] {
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
    static std::unique_ptr<Field> held;
    Field &f = shared(held, QString(100000, QChar('w')) + QStringLiteral(" end"));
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

// A 5 MB line of words and blanks without a line end, as a minified script or a pasted log is:
// statements over a thousand names and numbers.
QString longLine(int size)
{
    QString t;
    t.reserve(size + 64);
    for (int i = 0; t.size() < size; ++i)
        t += QStringLiteral("var a%1=b%2(c%3, %4); if (x%1) { y += z%2; } ")
                 .arg(i % 1000)
                 .arg((i * 7) % 1000)
                 .arg((i * 13) % 1000)
                 .arg(i % 9973);
    t.truncate(size);
    return t;
}

// What the report prints after the table, as the runs found them (ms).
struct FieldAlone {
    double setPass = 0, setMeasured = 0, scriptPass = 0, scriptHighlighted = 0, scriptHeard = 0, pasteKey = 0, pastePass = 0, closeStall = 0;
} alone;

// The turns of the event loop after a command, until done() holds: the longest turn (a stall the
// user would feel) and the time until then.
struct AfterCommand {
    double longestPassMs = 0;
    double untilDoneMs = 0;
};

AfterCommand runLoopUntil(const std::function<bool()> &done)
{
    AfterCommand after;
    QElapsedTimer all;
    all.start();
    while (!done()) {
        QElapsedTimer turn;
        turn.start();
        QApplication::processEvents(QEventLoop::AllEvents);
        after.longestPassMs = std::max(after.longestPassMs, double(turn.nsecsElapsed()) / 1e6);
    }
    after.untilDoneMs = double(all.nsecsElapsed()) / 1e6;
    return after;
}

// The field's work between events is done: highlighted, measured, every line made.
bool settled(CodeEditField &field)
{
    return !field.isMeasuringLongestLine() && !(field.Highlighter() && field.Highlighter()->isRunning())
           && field.Lines().linesToMake() == 0;
}

void FieldSetLongLine(benchmark::State &state)
{
    const QString text = longLine(5 * 1000 * 1000);
    double pass = 0, measured = 0;
    for (auto _ : state) {
        Field f(QStringLiteral("before"));
        QElapsedTimer t;
        t.start();
        f.field.setText(text);
        f.field.DrawContents(*f.screen.Graphics());
        // What is posted runs before the next key.
        QApplication::sendPostedEvents();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        // The line is measured whole between events: the longest turn of the loop meanwhile.
        const AfterCommand after = runLoopUntil([&] { return !f.field.isMeasuringLongestLine(); });
        pass = std::max(pass, after.longestPassMs);
        measured = std::max(measured, double(t.nsecsElapsed()) / 1e6);
    }
    state.counters["pass_ms"] = pass;
    state.counters["measured_ms"] = measured;
    alone.setPass = pass;
    alone.setMeasured = measured;
}

// The script editor's syntax definition, as the application loads it.
std::shared_ptr<HighlightDefinition> scriptDefinition()
{
    QFile f(QStringLiteral(":/text/1008.txt"));
    auto d = std::make_shared<HighlightDefinition>();
    if (!f.open(QIODevice::ReadOnly) || !d->loadFromXml(QString::fromUtf8(f.readAll())))
        return nullptr;
    return d;
}

void FieldSetLongLineScript(benchmark::State &state)
{
    const QString text = longLine(5 * 1000 * 1000);
    const auto definition = scriptDefinition();
    if (!definition) {
        state.SkipWithError("the script definition does not load");
        return;
    }
    double pass = 0, highlighted = 0, heard = 0;
    for (auto _ : state) {
        Field f(QStringLiteral("before"));
        bool complete = false;
        f.field.HighlightingComplete = [&] { complete = true; };
        f.field.setSyntaxDefinition(definition);
        runLoopUntil([&] { return complete; });
        complete = false;
        QElapsedTimer t;
        t.start();
        f.field.setText(text);
        f.field.DrawContents(*f.screen.Graphics());
        QApplication::sendPostedEvents();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        // Done: the line highlighted and measured, the highlighter idle; the host hears of it
        // on the message queue's next tick (at most 50 ms on).
        double done = -1;
        const AfterCommand after = runLoopUntil([&] {
            if (done < 0 && settled(f.field) && f.field.Lines().getLine(0)->highlighted)
                done = double(t.nsecsElapsed()) / 1e6;
            return complete && done >= 0;
        });
        pass = std::max(pass, after.longestPassMs);
        highlighted = std::max(highlighted, done);
        heard = std::max(heard, double(t.nsecsElapsed()) / 1e6);
        if (!f.field.Lines().getLine(0)->highlighted)
            state.SkipWithError("the line was not highlighted");
    }
    state.counters["pass_ms"] = pass;
    state.counters["highlighted_ms"] = highlighted;
    alone.scriptPass = pass;
    alone.scriptHighlighted = highlighted;
    alone.scriptHeard = heard;
}

// 700,000 lines of about 19 characters: 13 MB.
QString pastedLines()
{
    QString t;
    t.reserve(700000 * 20);
    for (int i = 0; i < 700000; ++i)
        t += QStringLiteral("line %1 of paste\n").arg(i % 1000, 3, 10, QChar(u'0'));
    return t;
}

void FieldPaste700000Lines(benchmark::State &state)
{
    const QString text = pastedLines();
    Clipboard().setText(text);
    double pass = 0, key = 0;
    for (auto _ : state) {
        Field f(codeLines(20));
        f.field.changeSelection(f.field.CharPosAtLineNum(10), 0);
        QElapsedTimer t;
        t.start();
        f.field._EditPaste_Action(); // what Edit > Paste and Ctrl+V run
        f.field.DrawContents(*f.screen.Graphics());
        QApplication::sendPostedEvents();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (f.field.Lines().Count() != 700000 + 21)
            state.SkipWithError("the paste did not arrive whole");
        // The key right after it, and the line objects made between events after that.
        t.restart();
        f.field.Insert(f.field.CaretPos(), QStringLiteral("x"));
        f.field.DrawContents(*f.screen.Graphics());
        key = std::max(key, double(t.nsecsElapsed()) / 1e6);
        pass = std::max(pass, runLoopUntil([&] { return f.field.Lines().linesToMake() == 0; }).longestPassMs);
    }
    state.counters["key_ms"] = key;
    state.counters["pass_ms"] = pass;
    alone.pasteKey = key;
    alone.pastePass = pass;
}

class FieldWindow : public Window {
public:
    FieldWindow()
    {
        applyLayout({.Title = "Script", .Width = kWidth, .Height = kHeight});
        field = add<CodeEditField>({.Name = "field", .Left = 0, .Top = 0, .Width = kWidth, .Height = kHeight});
        open();
    }
    CodeEditField *field = nullptr;
};

void FieldCloseHighlighted(benchmark::State &state)
{
    const QString text = codeLines(50000);
    double closing = 0, pass = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WindowRef<FieldWindow> w(newWindow<FieldWindow>());
        bool complete = false;
        w->field->HighlightingComplete = [&] { complete = true; };
        w->field->setSyntaxDefinition(keywordDefinition());
        w->field->setText(text);
        w->Show();
        while (!complete)
            QApplication::processEvents(QEventLoop::AllEvents);
        QApplication::processEvents(QEventLoop::AllEvents);
        state.ResumeTiming();
        // The window closes and is deleted by the layer in the event loop; every pass of the loop
        // after it is a stall the user would feel, until nothing is left to do.
        QElapsedTimer t;
        t.start();
        w->Close();
        closing = std::max(closing, double(t.nsecsElapsed()) / 1e6);
        for (int quiet = 0; quiet < 20;) {
            QElapsedTimer turn;
            turn.start();
            QApplication::processEvents(QEventLoop::AllEvents);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const double ms = double(turn.nsecsElapsed()) / 1e6;
            pass = std::max(pass, ms);
            quiet = ms < 0.2 ? quiet + 1 : 0;
        }
    }
    state.counters["stall_ms"] = std::max(closing, pass);
    state.counters["close_ms"] = closing;
    state.counters["pass_ms"] = pass;
    alone.closeStall = std::max(closing, pass);
}

// --- The script editor on the user's road ------------------------------------------------------

struct Spread {
    std::vector<double> ms;
    void add(double v) { ms.push_back(v); }
    void print(const char *row, double aim) const
    {
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        if (s.empty())
            return;
        std::printf("%-40s median %9.1f  worst %9.1f  (aim %.0f, %zu figures)\n", row, s[s.size() / 2], s.back(), aim,
                    s.size());
    }
};

double msSince(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// The machine's load over the last minute.
double loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : -1;
}

// One key as the keyboard sends it to the focused editor, with the paint it posts.
double typedKey(int key, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QElapsedTimer t;
    t.start();
    pressKey(keyboardTarget(), key, text, modifiers);
    QApplication::processEvents();
    return msSince(t);
}

// Lets go of an editor without its question about unsaved changes.
void closeEditor(ScriptWindow *w)
{
    w->TestField->ResetUndo();
    w->Close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void scriptEditorRoad(int runs)
{
    App application;
    application.install();
    FileTypes::_Initialize();
    ovsFileTypes::_Initialize();
    QTemporaryDir scratch;
    const QString script = scratch.path() + QStringLiteral("/Long line.ovs");
    {
        QFile f(script);
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write("' " + QByteArray("if (a) { b += c; } ").repeated(5 * 1000 * 1000 / 19));
    }
    const QString pasted = pastedLines();
    Spread show, turn, highlighted, key, startKey, paste, pasteKey, pasteTurn;
    for (int run = 0; run < runs; ++run) {
        ScriptWindow *from = scriptModule::NewDocument();
        waitUntilActive(from->qtWidget());
        QElapsedTimer t;
        t.start();
        {
            TestResponder responder;
            responder.choosePath(script);
            Menus::choose(QStringLiteral("FileOpenFile"));
        }
        QApplication::processEvents();
        show.add(msSince(t));
        ScriptWindow *opened = scriptModule::frontmostWindow();
        if (!opened || opened == from || opened->TestField->Text().size() < 1000000) {
            std::printf("ScriptOpenLongLine: the script did not open\n");
            return;
        }
        waitUntilActive(opened->qtWidget());
        const AfterCommand opening = runLoopUntil([&] { return settled(*opened->TestField); });
        turn.add(opening.longestPassMs);
        highlighted.add(msSince(t));
        key.add(typedKey(Qt::Key_End, QString()));
        for (int i = 0; i < 10; ++i)
            key.add(typedKey(Qt::Key_X, QStringLiteral("x")));
        turn.add(runLoopUntil([&] { return settled(*opened->TestField); }).longestPassMs);
        startKey.add(typedKey(Qt::Key_Home, QString()));
        for (int i = 0; i < 10; ++i)
            startKey.add(typedKey(Qt::Key_Y, QStringLiteral("y")));
        turn.add(runLoopUntil([&] { return settled(*opened->TestField); }).longestPassMs);
        closeEditor(opened);

        Clipboard().setText(pasted);
        from->Show();
        from->TestField->SetFocus();
        waitUntilActive(from->qtWidget());
        t.restart();
        Menus::choose(QStringLiteral("EditPaste"));
        QApplication::processEvents();
        paste.add(msSince(t));
        if (from->TestField->Lines().Count() < 700000) {
            std::printf("ScriptPaste13MB: the paste did not arrive whole (%d lines)\n", from->TestField->Lines().Count());
            closeEditor(from);
            continue;
        }
        pasteKey.add(typedKey(Qt::Key_X, QStringLiteral("x")));
        pasteTurn.add(runLoopUntil([&] { return settled(*from->TestField); }).longestPassMs);
        pasteKey.add(typedKey(Qt::Key_Y, QStringLiteral("y")));
        closeEditor(from);
    }
    std::printf("\nThe script editor on the user's road (load %.1f):\n", loadAverage());
    show.print("ScriptOpenLongLine: shown", 200);
    turn.print("  longest turn after", 16);
    highlighted.print("  highlighted and measured after", 500);
    key.print("  a key at the line's end", 16);
    startKey.print("  a key at the line's start", 16);
    paste.print("ScriptPaste13MB: pasted", 300);
    pasteKey.print("  a key after it", 16);
    pasteTurn.print("  longest turn after", 16);
}

} // namespace

BENCHMARK(FieldSetLongLine)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(FieldSetLongLineScript)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(FieldPaste700000Lines)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(FieldCloseHighlighted)->Unit(benchmark::kMillisecond)->Iterations(3);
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
        std::printf("\n%-34s %10s %10s\n", "the field alone", "field ms", "aim ms");
        const auto row = [](const char *name, double ms, double aim) {
            if (aim > 0)
                std::printf("%-34s %10.3f %10.0f\n", name, ms, aim);
            else
                std::printf("%-34s %10.3f %10s\n", name, ms, "-");
        };
        row("SetLongLine", times.timeStartingWith("FieldSetLongLine/"), 200);
        row("  longest turn while measured", alone.setPass, 16);
        row("  measured whole after", alone.setMeasured, 0);
        row("SetLongLineScript", times.timeStartingWith("FieldSetLongLineScript"), 200);
        row("  longest turn while highlighted", alone.scriptPass, 16);
        row("  highlighted and measured after", alone.scriptHighlighted, 500);
        row("  HighlightingComplete heard after", alone.scriptHeard, 0);
        row("Paste700000Lines", times.timeStartingWith("FieldPaste700000Lines"), 300);
        row("  the key right after it", alone.pasteKey, 0);
        row("  longest turn while lines made", alone.pastePass, 16);
        row("CloseHighlighted: longest stall", alone.closeStall, 16);
        std::fflush(stdout);
        scriptEditorRoad(5);
        std::fflush(stdout);
        releaseShared();
    });
}
