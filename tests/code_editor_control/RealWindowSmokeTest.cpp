// One run of the field in a real window: an X server of its own (Xvfb), this test executable
// started again on the xcb platform as the child that opens the window, and xdotool as the user:
// keys (the word deletes and Home/End among them), the caret beside a folded block, a double
// click, the wheel and a drag of text from one field to the other.

#include "src/code_editor_control/CodeEditField.h"

#include "platform/ui/Window.h"

#include "tests/support/RealWindowRun.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr const char *kChildVariable = "ORVELLA_FIELD_SMOKE_CHILD";

class TwoFields : public Window {
public:
    TwoFields()
    {
        applyLayout({.Title = "Fields", .Left = 0, .Top = 0, .Width = 640, .Height = 240});
        a = add<CodeEditField>({.Name = "a", .Left = 10, .Top = 10, .Width = 300, .Height = 200});
        b = add<CodeEditField>({.Name = "b", .Left = 330, .Top = 10, .Width = 300, .Height = 200});
        open();
    }
    CodeEditField *a = nullptr;
    CodeEditField *b = nullptr;
};

using RealWindowRun::pump;
using RealWindowRun::xdotool;

// Lets the events run until the field holds the text (a loaded machine may deliver the keys
// late), for at most three seconds.
QString textOnceSettled(CodeEditField &f, const QString &expected)
{
    QElapsedTimer t;
    t.start();
    while (f.Text() != expected && t.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return f.Text();
}

// The screen point of the character offset's cell in the field (the middle of its row).
QPoint screenPoint(CodeEditField &f, int offset)
{
    int x = 0, y = 0;
    f.XYAtCharPos(offset, x, y);
    const QPoint local(x + 2, y - f.TextHeight() / 2);
    return f.qtWidget()->mapToGlobal(local);
}

QStringList at(const QPoint &p)
{
    return {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())};
}

void childRun()
{
    TwoFields w;
    w.Show();
    pump(500);
    CodeEditField &a = *w.a;
    CodeEditField &b = *w.b;

    // Keys: a click gives the focus, then typing, an arrow, a delete.
    a.setText(QStringLiteral("end"));
    xdotool(at(screenPoint(a, 0)) + QStringList{"click", "1"});
    xdotool({"type", "--delay", "30", "abc"});
    xdotool({"key", "Left", "BackSpace", "x"});
    EXPECT_EQ(a.Text(), QStringLiteral("axcend"));

    // The word deletes: Ctrl+BackSpace takes the word before the caret, Ctrl+Delete the word
    // after it, Alt+BackSpace as well; Home and End move the caret, so typing lands there.
    a.setText(QStringLiteral("alpha beta gamma"));
    xdotool(at(screenPoint(a, 16)) + QStringList{"click", "1"});
    xdotool({"key", "End", "ctrl+BackSpace"});
    EXPECT_EQ(textOnceSettled(a, QStringLiteral("alpha beta ")), QStringLiteral("alpha beta "));
    xdotool({"key", "ctrl+Home", "ctrl+Delete"});
    EXPECT_EQ(textOnceSettled(a, QStringLiteral(" beta ")), QStringLiteral(" beta "));
    xdotool({"key", "End", "alt+BackSpace"});
    EXPECT_EQ(textOnceSettled(a, QStringLiteral(" ")), QStringLiteral(" "));
    a.setText(QStringLiteral("one\ntwo"));
    xdotool(at(screenPoint(a, 5)) + QStringList{"click", "1"});
    xdotool({"key", "Home", "x", "ctrl+End", "y", "ctrl+Home", "z"});
    EXPECT_EQ(textOnceSettled(a, QStringLiteral("zone\nxtwoy")), QStringLiteral("zone\nxtwoy"));

    // A folded block: Up from the line below it puts the caret on the block's opening line, never
    // on a hidden one, and what is typed there shows.
    a.setEnableLineFoldings(true);
    a.setText(QStringLiteral("if {\n  hidden\n}\nafter"));
    a.Lines().getLine(0)->isBlockStart = true;
    a.Lines().getLine(2)->isBlockEnd = true;
    a.ToggleLineFold(0);
    a.Redraw(false);
    pump(100);
    xdotool(at(screenPoint(a, a.CharPosAtLineNum(3) + 2)) + QStringList{"click", "1"});
    ASSERT_EQ(a.CaretLine(), 3);
    xdotool({"key", "Up"});
    EXPECT_EQ(a.CaretLine(), 0);
    EXPECT_TRUE(a.Lines().getLine(a.CaretLine())->visible);
    xdotool({"key", "End", "x"});
    EXPECT_EQ(textOnceSettled(a, QStringLiteral("if {x\n  hidden\n}\nafter")), QStringLiteral("if {x\n  hidden\n}\nafter"));
    xdotool({"key", "Down"});
    EXPECT_EQ(a.CaretLine(), 3);
    a.setEnableLineFoldings(false);

    // A double click selects the word.
    a.setText(QStringLiteral("alpha beta gamma"));
    xdotool(at(screenPoint(a, 8)) + QStringList{"click", "--repeat", "2", "--delay", "80", "1"});
    EXPECT_EQ(a.SelText(), QStringLiteral("beta"));

    // Three notches of the wheel scroll three lines.
    QString many;
    for (int i = 0; i < 200; ++i)
        many += QStringLiteral("line %1\n").arg(i);
    a.setText(many);
    a.setScrollPosition(0);
    xdotool(at(screenPoint(a, 0)) + QStringList{"click", "--repeat", "3", "--delay", "50", "5"});
    EXPECT_EQ(a.ScrollPosition(), 3);

    // A drag of the selected "two" into the other field copies it there.
    a.setText(QStringLiteral("one two"));
    a.setScrollPosition(0);
    b.setText(QStringLiteral("xy"));
    a.changeSelection(4, 3);
    const QPoint from = screenPoint(a, 5);
    const QPoint to = screenPoint(b, 1) - QPoint(2, 0);
    xdotool(at(from) + QStringList{"mousedown", "1", "sleep", "0.2"} + at(from + QPoint(12, 0)) +
            QStringList{"sleep", "0.3"} + at(to + QPoint(5, 0)) + QStringList{"sleep", "0.3"} + at(to) +
            QStringList{"sleep", "0.3", "mouseup", "1", "sleep", "0.2"});
    EXPECT_EQ(a.Text(), QStringLiteral("one two"));
    EXPECT_EQ(b.Text(), QStringLiteral("xtwoy"));
    EXPECT_EQ(b.SelText(), QStringLiteral("two"));
    EXPECT_EQ(CodeEditField::DragSource(), nullptr);
    w.Close();
}

} // namespace

TEST(FieldRealWindow, KeysDoubleClickWheelAndDragUnderXvfb)
{
    if (std::getenv(kChildVariable)) {
        childRun();
        return;
    }
    RealWindowRun::inChild({.childVariable = kChildVariable,
                            .testFilter = QStringLiteral("FieldRealWindow.KeysDoubleClickWheelAndDragUnderXvfb")});
}
