#include "FieldTestSupport.h"

#include "src/code_editor_engine/syntax/HighlightDefinition.h"
#include "src/code_editor_engine/syntax/SymbolsDefinition.h"
#include "src/code_editor_engine/messages/MessageCenter.h"
#include "src/code_editor_engine/messages/MessageQueue.h"

#include "platform/core/Ticks.h"
#include "platform/ui/Application.h"
#include "platform/ui/DoubleClick.h"
#include "platform/ui/drag/DragItem.h"

#include <random>

namespace {

constexpr int Del = Keyboard::KeyDelete, FwdDel = Keyboard::KeyForwardDelete, Left = Keyboard::KeyLeft,
              Cmd = Keyboard::KeyCommand, Ctl = Keyboard::KeyControl, Esc = Keyboard::KeyEscape,
              PgDn = Keyboard::KeyPageDown;

// The tick clock stopped at 1000 for the test, running again afterwards.
class StoppedClock : public ::testing::Test {
protected:
    void SetUp() override { TickClock::instance().set(1000); }
    void TearDown() override
    {
        TickClock::instance().resume();
        setTestDoubleClickTime(std::nullopt);
        DragItem::setDragHook(nullptr);
    }
    static void advance(int ticks) { TickClock::instance().advance(ticks); }
};

// A key as the layer delivers it: its code held down while the field handles the string.
bool press(CodeEditField &f, const QString &key, QSet<int> held = {})
{
    Keys k(held);
    return f.Event_KeyDown(key);
}

void type(CodeEditField &f, const QString &keys)
{
    for (const QChar c : keys)
        press(f, QString(c));
}

QString lines(int n)
{
    QString t;
    for (int i = 0; i < n; ++i)
        t += QStringLiteral("line %1\n").arg(i);
    return t;
}

// A click (press and release) at the point.
void click(CodeEditField &f, int x, int y)
{
    f.Event_MouseDown(x, y);
    f.Event_MouseUp(x, y);
}

// Pixel x of the character offset on the first line (7 pixels a character).
int xOf(int column) { return 7 * column + 1; }

} // namespace

using FieldKeys = StoppedClock;

TEST_F(FieldKeys, DecisionOrderAndKeysLeftToTheFramework)
{
    struct Case {
        const char *name;
        QString key;
        QSet<int> held;
        bool handled;
        QString text;   // after the key, from "abc def" with the caret at 3
        int selStart, selLength;
    } cases[] = {
        {"plain key typed", "x", {}, true, "abcx def", 4, 0},
        {"Control held", "x", {Ctl}, false, "abc def", 3, 0},
        {"Command held", "x", {Cmd}, false, "abc def", 3, 0},
        {"function key", QString(QChar(16)), {}, false, "abc def", 3, 0},
        {"Escape", QString(QChar(27)), {Esc}, false, "abc def", 3, 0},
        {"Command-Left reaches the moves", QString(QChar(28)), {Left, Cmd}, true, "abc def", 0, 0},
        {"Delete", QString(QChar(8)), {Del}, true, "ab def", 2, 0},
        {"Forward Delete wins over Delete", QString(QChar(127)), {Del, FwdDel}, true, "abcdef", 3, 0},
        {"Delete wins over an arrow", QString(QChar(8)), {Del, Left}, true, "ab def", 2, 0},
        {"Option combinations are typed", QStringLiteral("\u00e5"), {Keyboard::KeyOption}, true, "abc\u00e5 def", 4, 0},
        {"Tab typed", QStringLiteral("\t"), {Keyboard::KeyTab}, true, "abc\t def", 4, 0},
    };
    for (const Case &c : cases) {
        TestField f(QStringLiteral("abc def"));
        f.changeSelection(3, 0);
        EXPECT_EQ(press(f, c.key, c.held), c.handled) << c.name;
        EXPECT_EQ(f.Text(), c.text) << c.name;
        EXPECT_EQ(f.SelStart(), c.selStart) << c.name;
        EXPECT_EQ(f.SelLength(), c.selLength) << c.name;
        EXPECT_FALSE(f.IgnoreRepaint()) << c.name;
    }

    // A host that takes the key: nothing typed.
    TestField host(QStringLiteral("abc"));
    host.KeyDown = [](const QString &k) { return k == QStringLiteral("x"); };
    EXPECT_TRUE(press(host, QStringLiteral("x")));
    EXPECT_EQ(host.Text(), QStringLiteral("abc"));
    EXPECT_TRUE(press(host, QStringLiteral("y")));
    EXPECT_EQ(host.Text(), QStringLiteral("yabc"));
}

TEST_F(FieldKeys, AutoClosingBracketsAndCompletionTrigger)
{
    struct Case {
        QString text;
        int selStart, selLength;
        QString key;
        QString after;
        int caret;
    } cases[] = {
        {"", 0, 0, "(", "()", 1},
        {"", 0, 0, "[", "[]", 1},
        {"", 0, 0, "{", "{}", 1},
        {"abc", 0, 3, "(", "(", 1},        // over a selection: the bracket alone
        {"()", 1, 0, ")", "())", 2},       // no typing over a closing bracket
    };
    for (const Case &c : cases) {
        TestField f(c.text);
        f.AutoCloseBrackets = true;
        f.changeSelection(c.selStart, c.selLength);
        press(f, c.key);
        EXPECT_EQ(f.Text(), c.after) << c.key.toStdString();
        EXPECT_EQ(f.CaretPos(), c.caret) << c.key.toStdString();
    }
    TestField off;
    press(off, QStringLiteral("("));
    EXPECT_EQ(off.Text(), QStringLiteral("("));

    // A host that claims Tab for completion when options exist; otherwise Tab is typed.
    TestField f(QStringLiteral("ab"));
    f.changeSelection(2, 0);
    f.EnableAutocomplete = true;
    int asked = 0;
    bool claim = false;
    f.ShouldTriggerAutocomplete = [&](const QString &key, bool) {
        ++asked;
        return claim && key == QStringLiteral("\t");
    };
    press(f, QStringLiteral("\t"), {Keyboard::KeyTab});
    EXPECT_EQ(f.Text(), QStringLiteral("ab\t"));
    claim = true;
    press(f, QStringLiteral("\t"), {Keyboard::KeyTab});
    EXPECT_EQ(f.Text(), QStringLiteral("ab\t"));
    // The options query runs before Command is left to the framework.
    EXPECT_FALSE(press(f, QStringLiteral("c"), {Cmd}));
    EXPECT_EQ(asked, 3);
}

TEST_F(FieldKeys, UndoGroupsAcrossTypingArrowsPagesAndDeletes)
{
    // Undo steps needed to get back to the empty text.
    auto steps = [](CodeEditField &f) {
        int n = 0;
        while (f.CanUndo()) {
            f.Undo();
            ++n;
        }
        EXPECT_EQ(f.Text(), QString());
        return n;
    };
    // A run of typing is one step however slowly it is typed; a line end closes it.
    for (const int pause : {1, 180, 181, 6000}) {
        SCOPED_TRACE(pause);
        TestField f;
        type(f, QStringLiteral("ab"));
        advance(pause);
        type(f, QStringLiteral("c"));
        advance(pause);
        type(f, QStringLiteral("d"));
        EXPECT_EQ(steps(f), 1);
    }
    {
        TestField f;
        type(f, QStringLiteral("ab\rcd\r"));
        f.Undo();
        EXPECT_EQ(f.Text(), QStringLiteral("ab\r")) << "an empty field's line end";
        EXPECT_EQ(steps(f), 1);
    }
    {
        TestField f;
        type(f, QStringLiteral("abc"));
        press(f, QString(QChar(8)), {Del});
        press(f, QString(QChar(8)), {Del});
        type(f, QStringLiteral("xy"));
        EXPECT_EQ(f.Text(), QStringLiteral("axy"));
        EXPECT_EQ(steps(f), 3);
    }
    {
        TestField f;
        type(f, QStringLiteral("ab"));
        press(f, QString(QChar(28)), {Left});
        type(f, QStringLiteral("c"));
        EXPECT_EQ(f.Text(), QStringLiteral("acb"));
        EXPECT_EQ(steps(f), 2);
    }
    {
        TestField f;
        type(f, QStringLiteral("ab"));
        press(f, QString(QChar(12)), {PgDn});
        type(f, QStringLiteral("c"));
        EXPECT_EQ(steps(f), 1);
    }
}

TEST_F(FieldKeys, PageCommandsScrollWithoutMovingTheCaret)
{
    TestField f(lines(100)); // 13-pixel rows in 130 pixels: 10 lines a page
    f.changeSelection(5, 2);
    ASSERT_EQ(f.MaxVisibleLines(), 10);
    struct Step {
        int key;
        int scroll;
    } steps[] = {{Keyboard::KeyPageUp, 0}, {PgDn, 10}, {PgDn, 20}, {Keyboard::KeyPageUp, 10}, {PgDn, 20}, {PgDn, 30}};
    const int maxScroll = [&] {
        f.ScrollEnd();
        const int m = f.ScrollPosition();
        f.ScrollHome();
        return m;
    }();
    for (const Step &s : steps) {
        EXPECT_TRUE(press(f, QString(QChar(1)), {s.key}));
        EXPECT_EQ(f.ScrollPosition(), std::min(s.scroll, maxScroll)) << s.key;
        EXPECT_EQ(f.SelStart(), 5);
        EXPECT_EQ(f.SelLength(), 2);
    }
}

TEST_F(FieldKeys, ReturnIndentsTheNewLineOnlyWithAutoIndent)
{
    for (const bool on : {true, false}) {
        TestField f(QStringLiteral("\tx"));
        f.AutoIndentNewLines = on;
        f.changeSelection(2, 0);
        press(f, QString(QChar(13)), {Keyboard::KeyReturn});
        EXPECT_EQ(f.Text(), on ? QStringLiteral("\tx\r\t") : QStringLiteral("\tx\r")) << on;
        EXPECT_EQ(f.CaretPos(), f.TextLength());
    }
}

// --- Folding ---------------------------------------------------------------------------------

TEST_F(FieldKeys, GutterClicksFoldAndUnfold)
{
    TestField f(QStringLiteral("a {\n b\n c {\n d\n }\n}\nz"));
    f.setDisplayLineNumbers(true);
    f.setEnableLineFoldings(true);
    flagBlocks(f);
    const int strip = f.LineNumOffset() - 1; // inside the fold strip
    auto visible = [&] {
        QString v;
        for (int i = 0; i < f.Lines().Count(); ++i)
            v += f.Lines().getLine(i)->visible ? QLatin1Char('v') : QLatin1Char('-');
        return v;
    };
    f.changeSelection(9, 0); // on line 2
    QStringList gutter;
    f.GutterClicked = [&](int line, int, int) { gutter << QString::number(line); };

    f.Event_MouseDown(strip, 2 * 13 + 3); // fold the inner block: the caret's line stays
    EXPECT_EQ(visible(), QStringLiteral("vvv--vv"));
    EXPECT_EQ(f.CaretPos(), 9);
    f.Event_MouseDown(strip, 3); // fold the outer block: the caret moves to line 0's start
    EXPECT_EQ(visible(), QStringLiteral("v-----v"));
    EXPECT_EQ(f.CaretPos(), 0);
    EXPECT_EQ(f.SelLength(), 0);
    f.Event_MouseDown(strip, 3); // open the outer block: the inner one stays folded
    EXPECT_EQ(visible(), QStringLiteral("vvv--vv"));
    f.Event_MouseDown(strip, 3 * 13 + 3); // row 3 shows line 5 ("}"), which closes the outer block
    EXPECT_EQ(visible(), QStringLiteral("v-----v"));
    f.Event_MouseDown(strip, 13 + 3); // line 6 ("z"): no block, nothing changes
    EXPECT_EQ(visible(), QStringLiteral("v-----v"));
    EXPECT_TRUE(gutter.isEmpty());

    f.UnfoldAllLines();
    EXPECT_EQ(visible(), QStringLiteral("vvvvvvv"));
    f.Event_MouseDown(1, 13 + 3); // outside the strip: the line is selected and the host told
    EXPECT_EQ(f.SelText(), QStringLiteral(" b"));
    EXPECT_EQ(gutter, QStringList{QStringLiteral("1")});
    f.changeSelection(f.CharPosAtLineNum(3), 0);
    f.FoldBlockAtCaretPos(); // line 3 lies in the block opened by line 2
    EXPECT_EQ(visible(), QStringLiteral("vvv--vv"));

    f.setEnableLineFoldings(false);
    EXPECT_EQ(f.FoldingOffset(), 0);
    f.FoldAllLines();
    EXPECT_EQ(visible(), QStringLiteral("vvvvvvv"));
}

TEST_F(FieldKeys, RandomFoldsAndEditsKeepRowsAndLinesConsistent)
{
    std::mt19937 rng(7);
    TestField f(QStringLiteral("{\n a {\n  b\n }\n c\n}\n{\n d\n}\n"));
    f.setEnableLineFoldings(true);
    for (int step = 0; step < 400; ++step) {
        flagBlocks(f);
        const int n = f.Lines().Count();
        switch (rng() % 4) {
        case 0:
        case 1: f.ToggleLineFold(int(rng() % unsigned(n))); break;
        case 2: {
            const int at = int(rng() % unsigned(f.TextLength() + 1));
            f.Replace(at, 0, QStringLiteral("x"), 0);
            break;
        }
        default:
            if (f.TextLength() > 0)
                f.Remove(int(rng() % unsigned(f.TextLength())), 1, true);
        }
        int shown = 0;
        for (int i = 0; i < f.Lines().Count(); ++i)
            shown += f.Lines().getLine(i)->visible ? 1 : 0;
        ASSERT_EQ(f.Lines().getNumberOfVisibleLinesUpToLine(f.Lines().Count()), shown) << step;
        // Rows and lines convert both ways for every shown line.
        for (int i = 0; i < f.Lines().Count(); ++i) {
            if (f.Lines().getLine(i)->visible) {
                ASSERT_EQ(f.Lines().getNumberOfLinesNeededToView(f.Lines().getNumberOfVisibleLinesUpToLine(i)), i) << step;
            }
        }
        // A folded opening line hides the line after it.
        for (int i = 0; i + 1 < f.Lines().Count(); ++i) {
            if (f.Lines().getLine(i)->folded && f.Lines().getLine(i)->visible) {
                ASSERT_FALSE(f.Lines().getLine(i + 1)->visible) << step;
            }
        }
    }
}

TEST_F(FieldKeys, TheCaretNeverRestsOnAFoldedLineAndASelectionRunsThroughTheFold)
{
    // Lines 1 to 5 fold under line 0; line 6 follows the fold, and the last two lines fold too.
    const QString text = QStringLiteral("a {\n b\n c\n d\n e\n}\nzz\nq {\n r\n}");
    constexpr int Up = Keyboard::KeyUp, Down = Keyboard::KeyDown, Right = Keyboard::KeyRight,
                  Shift = Keyboard::KeyShift, End = Keyboard::KeyEnd;
    struct Case {
        const char *name;
        int line, column;   // where the caret starts
        QList<QSet<int>> keys; // pressed one after the other
        QString selected;   // what ends selected (the caret's place: empty)
        int caretLine, caretColumn;
        QString afterBackspace; // the text after a Backspace then (empty: not pressed)
    } cases[] = {
        {"Up from below the fold", 6, 1, {{Up}}, "", 0, 1, ""},
        {"Down from the opening line", 0, 1, {{Down}}, "", 6, 1, ""},
        {"Left from the line after the fold", 6, 0, {{Left}}, "", 0, 3, ""},
        {"Right from the opening line's end", 0, 3, {{Right}}, "", 6, 0, ""},
        {"Shift-Down on the opening line", 0, 0, {{Down, Shift}}, "a {\n b\n c\n d\n e\n}\n", 0, 0,
         "zz\nq {\n r\n}"},
        {"Shift-Up from below the fold", 6, 2, {{Up, Shift}}, "{\n b\n c\n d\n e\n}\nzz", 6, 2,
         "a \nq {\n r\n}"},
        {"Shift-Down onto the last fold runs to the end", 6, 0, {{Down, Shift}, {Down, Shift}}, "zz\nq {\n r\n}",
         6, 0, "a {\n b\n c\n d\n e\n}\n"},
        {"Down onto the last fold stays on its opening line", 6, 1, {{Down}, {Down}}, "", 7, 1, ""},
        {"Ctrl+End with the last lines folded", 0, 0, {{End, Cmd}}, "", 7, 3, ""},
    };
    for (const Case &c : cases) {
        TestField f(text);
        f.setEnableLineFoldings(true);
        flagBlocks(f);
        f.ToggleLineFold(0);
        f.ToggleLineFold(7);
        f.changeSelection(f.CharPosAtLineNum(c.line) + c.column, 0);
        f.updateDesiredColumn(-1);
        for (const QSet<int> &held : c.keys)
            press(f, QString(QChar(1)), held);
        EXPECT_EQ(f.SelText(), c.selected) << c.name;
        EXPECT_EQ(f.CaretLine(), c.caretLine) << c.name;
        EXPECT_EQ(f.CaretPos() - f.CharPosAtLineNum(f.CaretLine()), c.caretColumn) << c.name;
        EXPECT_TRUE(f.Lines().getLine(f.CaretLine())->visible) << c.name;
        if (c.afterBackspace.isEmpty())
            continue;
        press(f, QString(QChar(8)), {Del});
        EXPECT_EQ(f.Text(), c.afterBackspace) << c.name;
        for (int i = 0; i < f.Lines().Count(); ++i) { // nothing hidden is left without its fold
            if (!f.Lines().getLine(i)->visible) {
                EXPECT_TRUE(f.Lines().getLine(f.Lines().previousBlockStartLine(i, true))->folded) << c.name;
            }
        }
    }
}

TEST_F(FieldKeys, HomeAndEndMoveTheCaretAndShiftExtends)
{
    // Lines "alpha beta" (0-10), "gamma" (11-16), "delta" (17-22).
    constexpr int Home = Keyboard::KeyHome, End = Keyboard::KeyEnd, Shift = Keyboard::KeyShift;
    struct Case {
        const char *name;
        int caret;
        QSet<int> held;
        int selStart, selLength, caretAfter;
    } cases[] = {
        {"Home", 14, {Home}, 11, 0, 11},
        {"End", 12, {End}, 16, 0, 16},
        {"Ctrl+Home", 14, {Home, Cmd}, 0, 0, 0},
        {"Ctrl+End", 3, {End, Cmd}, 22, 0, 22},
        {"Shift+Home", 14, {Home, Shift}, 11, 3, 14},
        {"Shift+End", 12, {End, Shift}, 12, 4, 12},
        {"Shift+Ctrl+Home", 14, {Home, Shift, Cmd}, 0, 14, 14},
        {"Shift+Ctrl+End", 3, {End, Shift, Cmd}, 3, 19, 3},
    };
    for (const Case &c : cases) {
        TestField f(QStringLiteral("alpha beta\ngamma\ndelta"));
        f.changeSelection(c.caret, 0);
        EXPECT_TRUE(press(f, QString(QChar(1)), c.held)) << c.name;
        EXPECT_EQ(f.SelStart(), c.selStart) << c.name;
        EXPECT_EQ(f.SelLength(), c.selLength) << c.name;
        EXPECT_EQ(f.CaretPos(), c.caretAfter) << c.name;
        // Typing lands where the caret went.
        if (c.selLength == 0) {
            type(f, QStringLiteral("X"));
            EXPECT_EQ(f.Text().mid(c.selStart, 1), QStringLiteral("X")) << c.name;
        }
    }

    // Shift+End then Shift+Home from the middle of a line: the caret stays the anchor.
    TestField f(QStringLiteral("alpha beta\ngamma"));
    f.changeSelection(3, 0);
    press(f, QString(QChar(1)), {End, Shift});
    EXPECT_EQ(f.SelText(), QStringLiteral("ha beta"));
    press(f, QString(QChar(1)), {Home, Shift});
    EXPECT_EQ(f.SelText(), QStringLiteral("alp"));
    EXPECT_EQ(f.CaretPos(), 3);
    // A long text scrolls to the caret.
    TestField longer(lines(100));
    press(longer, QString(QChar(1)), {End, Cmd});
    EXPECT_GT(longer.ScrollPosition(), 80);
    press(longer, QString(QChar(1)), {Home, Cmd});
    EXPECT_EQ(longer.ScrollPosition(), 0);
}

// --- Mouse -----------------------------------------------------------------------------------

using FieldMouse = StoppedClock;

TEST_F(FieldMouse, DragsCountFromFourPixelsAndDoubleClicksWithinFour)
{
    setTestDoubleClickTime(30);
    TestField f(QStringLiteral("alpha beta gamma"));
    f.Event_MouseDown(xOf(2), 5);
    f.Event_MouseDrag(xOf(2) + 3, 5 + 3); // 3 pixels: nothing
    EXPECT_EQ(f.SelLength(), 0);
    f.Event_MouseDrag(xOf(2) + 3 * 7, 5); // 21 pixels: the selection follows
    EXPECT_EQ(f.SelStart(), 2);
    EXPECT_EQ(f.SelLength(), 3);
    f.Event_MouseDrag(xOf(2) + 2, 5); // back within 3: left as the last counted drag made it
    EXPECT_EQ(f.SelLength(), 3);
    f.Event_MouseDrag(xOf(2), 5 + 4); // 4 pixels down: counted (same line, back at the press)
    EXPECT_EQ(f.SelLength(), 0);
    f.Event_MouseUp(xOf(2), 9);

    struct Case {
        int dx, dy, wait;
        bool doubleClick;
    } cases[] = {{4, 4, 30, true}, {5, 0, 10, false}, {0, 5, 10, false}, {0, 0, 31, false}, {-4, -4, 1, true}};
    for (const Case &c : cases) {
        TestField g(QStringLiteral("alpha beta gamma"));
        int ups = 0;
        g.MouseUp = [&](int, int) { ++ups; };
        advance(100);
        click(g, xOf(7), 6);
        advance(c.wait);
        click(g, xOf(7) + c.dx, 6 + c.dy);
        EXPECT_EQ(g.SelText(), c.doubleClick ? QStringLiteral("beta") : QString()) << c.dx << c.dy << c.wait;
        EXPECT_EQ(ups, c.doubleClick ? 1 : 2);
    }

    // A third quick click falls inside the word: the caret goes there, no new double click.
    TestField g(QStringLiteral("alpha beta gamma"));
    click(g, xOf(7), 6);
    click(g, xOf(7), 6);
    ASSERT_EQ(g.SelText(), QStringLiteral("beta"));
    click(g, xOf(8), 6);
    EXPECT_EQ(g.SelLength(), 0);
    EXPECT_EQ(g.CaretPos(), 8);
}

TEST_F(FieldMouse, DoubleClickUnits)
{
    struct Case {
        const char *text;
        int at;            // the clicked offset
        const char *selected;
        int beeps;
    } cases[] = {
        {"ab cd", 1, "ab", 0},           // inside a word
        {"ab cd", 2, "ab", 0},           // at the blank after it
        {"ab   cd", 3, "   ", 0},        // inside a run of blanks
        {"a+=-b", 2, "+=-", 0},          // punctuation
        {"f(a, b)", 1, "a, b", 0},       // before the opening bracket
        {"f(a, b)", 6, "a, b", 0},       // before the closing bracket
        {"(x) y", 3, "x", 0},            // after a closing bracket: its own partner
        {"f((a) b)", 1, "(a) b", 0},     // a nested pair of the same kind is skipped
        {"x) y", 2, ")", 1},             // no partner: the bracket alone and a beep
        {"(ab", 0, "(", 1},
        {"word", 4, "word", 0},          // the end of the text
    };
    for (const Case &c : cases) {
        resetBeepCount();
        TestField f(QString::fromUtf8(c.text));
        f.changeSelection(c.at, 0);
        f.handleDoubleClick();
        EXPECT_EQ(f.SelText(), QString::fromUtf8(c.selected)) << c.text << " at " << c.at;
        EXPECT_EQ(beepCount(), c.beeps) << c.text;
    }
}

TEST_F(FieldMouse, ShiftPressesGutterLinesAutoScrollAndWheel)
{
    TestField f(lines(100));
    // Shift extends from the caret, which stays the anchor.
    f.changeSelection(3, 0);
    {
        Keys shift({Keyboard::KeyShift});
        f.Event_MouseDown(xOf(1), 13 + 5);
    }
    EXPECT_EQ(f.SelStart(), 3);
    EXPECT_EQ(f.SelText(), QStringLiteral("e 0\nl"));
    EXPECT_EQ(f.CaretPos(), 3);

    // A host that takes the press: nothing changes.
    f.MouseDown = [](int, int) { return true; };
    f.Event_MouseDown(xOf(4), 5);
    EXPECT_EQ(f.SelStart(), 3);
    f.MouseDown = nullptr;

    // A drag from line 5 up to line 2 in the gutter selects lines 2 to 5 without the last end.
    f.setDisplayLineNumbers(true);
    f.Event_MouseDown(1, 5 * 13 + 3);
    f.Event_MouseDrag(1, 2 * 13 + 3);
    EXPECT_EQ(f.SelText(), QStringLiteral("line 2\nline 3\nline 4\nline 5"));
    f.setDisplayLineNumbers(false);

    // Above the field: less than a line height scrolls nothing, 30 pixels two lines a step, and
    // a step only once more than 5 ticks have passed since the last.
    f.setScrollPosition(50);
    f.Event_MouseDown(xOf(1), 5);
    advance(10);
    f.Event_MouseDrag(xOf(1), -10);
    EXPECT_EQ(f.ScrollPosition(), 50);
    advance(6);
    f.Event_MouseDrag(xOf(1), -30);
    EXPECT_EQ(f.ScrollPosition(), 48);
    advance(5);
    f.Event_MouseDrag(xOf(1), -30);
    EXPECT_EQ(f.ScrollPosition(), 48);
    advance(1);
    f.Event_MouseDrag(xOf(1), -30);
    EXPECT_EQ(f.ScrollPosition(), 46);

    EXPECT_FALSE(f.Event_MouseWheel(10, 10, 0, 1));
    EXPECT_EQ(f.ScrollPosition(), 47);
}

// --- Text drag and drop -------------------------------------------------------------------

using FieldDrag = StoppedClock;

namespace {

// Starts a drag of the field's selection from inside it; the hook drops on target at x.
void dragTo(CodeEditField &source, int pressColumn, CodeEditField &target, int dropX)
{
    DragItem::setDragHook([&](DragItem &item) {
        target.Event_DragEnter(item, 0);
        target.Event_DragOver(dropX, 5, item, 0);
        target.Event_DropObject(item, 0);
        return int(DragItem::DragActionMove);
    });
    source.Event_MouseDown(xOf(pressColumn), 5);
    source.Event_MouseDrag(xOf(pressColumn) + 4, 5);
    source.Event_MouseUp(xOf(pressColumn) + 4, 5);
    DragItem::setDragHook(nullptr);
}

} // namespace

TEST_F(FieldDrag, MovesInsideAFieldAsOneUndoStep)
{
    struct Case {
        int dropColumn;
        const char *after;
        int selStart;
    } cases[] = {
        {9, "abcghidef", 6}, // after the range: where the user saw it
        {0, "defabcghi", 0}, // before it
        {3, "abcdefghi", 3}, // at its start: nothing
        {6, "abcdefghi", 3}, // at its end: nothing
        {4, "abcdefghi", 3}, // inside: nothing
    };
    for (const Case &c : cases) {
        TestField f(QStringLiteral("abcdefghi"));
        f.Replace(0, 0, QStringLiteral("0"), 1);
        f.Remove(0, 1, true); // one earlier undo step
        f.changeSelection(3, 3);
        dragTo(f, 4, f, xOf(c.dropColumn) - 1);
        EXPECT_EQ(f.Text(), QString::fromUtf8(c.after)) << c.dropColumn;
        EXPECT_EQ(f.SelStart(), c.selStart) << c.dropColumn;
        EXPECT_EQ(f.SelLength(), 3) << c.dropColumn;
        EXPECT_EQ(CodeEditField::DragSource(), nullptr);
        EXPECT_FALSE(f.DragTextSelection.has_value());
        f.Undo();
        const bool moved = QString::fromUtf8(c.after) != QStringLiteral("abcdefghi");
        EXPECT_EQ(f.Text(), moved ? QStringLiteral("abcdefghi") : QStringLiteral("0abcdefghi")) << c.dropColumn;
    }
}

TEST_F(FieldDrag, BetweenTwoFieldsAndFromElsewhere)
{
    TestField source(QStringLiteral("one two"));
    TestField target(QStringLiteral("xy"));
    source.changeSelection(4, 3);
    dragTo(source, 5, target, xOf(1) - 1);
    EXPECT_EQ(source.Text(), QStringLiteral("one two"));
    EXPECT_EQ(source.SelStart(), 4);
    EXPECT_EQ(source.SelLength(), 3);
    EXPECT_EQ(target.Text(), QStringLiteral("xtwoy"));
    EXPECT_EQ(target.SelText(), QStringLiteral("two"));
    EXPECT_EQ(CodeEditField::DragSource(), nullptr);
    EXPECT_FALSE(source.DragTextOnDrag);
    target.Undo();
    EXPECT_EQ(target.Text(), QStringLiteral("xy"));

    // From another application: inserted at the mouse, selected, one undo step; no text, nothing.
    DragItem outside;
    outside.setText(QStringLiteral("\u00e9\U0001F600"));
    target.Event_DragOver(xOf(2) - 1, 5, outside, 0);
    target.Event_DropObject(outside, 0);
    EXPECT_EQ(target.Text(), QStringLiteral("xy\u00e9\U0001F600"));
    EXPECT_EQ(target.SelStart(), 2);
    EXPECT_EQ(target.SelLength(), 2);
    DragItem file;
    target.Event_DropObject(file, 0);
    EXPECT_EQ(target.TextLength(), 4);
}

TEST_F(FieldDrag, PictureAndDragItem)
{
    TestField f(QString(250, QLatin1Char('a')) + QStringLiteral(" end"));
    std::shared_ptr<Picture> shown;
    QString text;
    DragItem::setDragHook([&](DragItem &item) {
        shown = item.DragPicture();
        text = item.Text();
        return 0;
    });
    f.changeSelection(0, 250);
    f.HandleTextDrag(10, 10);
    EXPECT_EQ(text, QString(250, QLatin1Char('a')));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Width(), f.Width()); // never wider than the field
    f.changeSelection(0, 3);
    // "aaa" and a space, measured with one more space.
    EXPECT_EQ(f.SelectedTextDragImage()->Width(), 7 * 5);
}

// --- Symbols from the highlighter's messages ---------------------------------------------

TEST(FieldSymbolMessages, LineHighlightedAddsAndRemovalsTakeAway)
{
    auto d = std::make_shared<HighlightDefinition>();
    auto kind = std::make_shared<SymbolsDefinition>();
    kind->setType(QStringLiteral("function"));
    kind->setEntryRegex(QStringLiteral("(?<=sub )\\w+"));
    d->addSymbol(kind);
    TestField f;
    f.setSyntaxDefinition(d);
    auto settle = [&] {
        while (f.Highlighter()->isRunning())
            f.Highlighter()->RunSlice();
        while (MessageCenter::queue() && MessageCenter::queue()->waiting() > 0)
            MessageCenter::queue()->Event_Action();
    };
    f.setText(QStringLiteral("sub alpha\nx\nsub beta\n"));
    settle();
    ASSERT_TRUE(f.CurrentDocumentSymbols.has_value());
    EXPECT_EQ(f.SymbolCount(), 2);
    EXPECT_EQ(f.CurrentDocumentSymbols->Lookup(QStringLiteral("beta"), nullptr), f.Lines().getLine(2));
    f.Remove(0, 9, true); // "sub alpha" goes
    settle();
    EXPECT_EQ(f.SymbolCount(), 1);
    EXPECT_FALSE(f.CurrentDocumentSymbols->HasKey(QStringLiteral("alpha")));
}
