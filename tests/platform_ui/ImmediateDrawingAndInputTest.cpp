/*
 * Draws on a canvas and a window outside their paint handlers, feeds hand-built Qt events to their
 * widgets, and checks the resulting pixels, recorded calls and handler arguments. A small
 * DrawWindow with known colours serves the drawing, wheel, drag and key tests; a FindWindow logs
 * what a combo box raises. Events go straight to the widget through sendEvent, so their handlers
 * have run when the call returns, while repaints need settle() before the pixels are read.
 * Keyboard state, the test overrides and the immediate recorder are shared by the whole process,
 * so tests that set them must put them back.
 */
#include "platform/graphics/Graphics.h"
#include "platform/testing/RecordingGraphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DoubleClick.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Window.h"
#include "platform/ui/drag/DragItem.h"

#include "UiTestHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);

// The colours tell the layers apart: the window is blue, the canvas repaints itself green, and the
// tests draw in red on top. The window is laid out invisible and the constructor does not show it,
// because some tests need the state before Show, where ImmediateGraphics returns null.
class DrawWindow : public Window {
public:
    DrawWindow()
    {
        applyLayout({.Title = "Draw", .Width = 120, .Height = 100, .Visible = false, .BackColor = Color(0, 0, 255)});
        canvas = add<Canvas>({.Name = "canvas", .Left = 10, .Top = 10, .Width = 60, .Height = 60});
        canvas->onPaint = [this](Graphics &g) {
            ++paints;
            g.setForeColor(Color(0, 255, 0));
            g.FillRect(0, 0, g.Width(), g.Height());
        };
        open();
    }
    // Both grabs give an image in the grabbed widget's own coordinates: canvas point (30, 20) is
    // pixel (30, 20) here but (40, 30) in shownContent, since the canvas sits at (10, 10).
    QImage shownCanvas() const { return canvas->qtWidget()->grab().toImage(); }
    QImage shownContent() const { return contentWidget()->grab().toImage(); }
    Canvas *canvas = nullptr;
    int paints = 0;
};

// Delivers the events already queued, such as those from Show or Refresh, so that a following grab
// does not race with them.
void settle() { QCoreApplication::processEvents(); }

TEST(ImmediateDrawing, DrawingOnACanvasOutsidePaintShowsUntilTheNextRefresh)
{
    DrawWindow w;
    EXPECT_EQ(w.canvas->ImmediateGraphics(), nullptr); // not on screen yet
    w.Show();
    settle();
    {
        // The inner scope destroys the Graphics before events are processed and the pixels are
        // read.
        std::unique_ptr<Graphics> g = w.canvas->ImmediateGraphics();
        ASSERT_NE(g, nullptr);
        g->setForeColor(Color(255, 0, 0));
        // A full-height line at x = 30, so (30, 20) lies on it and (10, 20) well beside it.
        g->DrawLine(30, 0, 30, 59);
    }
    settle();
    QImage shown = w.shownCanvas();
    EXPECT_EQ(QColor(shown.pixel(30, 20)), kRed);
    EXPECT_EQ(QColor(shown.pixel(10, 20)), kGreen); // the paint's drawing stays under it

    // This rectangle covers x from 0 to 19 and misses the line at 30. The full Refresh that
    // follows covers the line and must wipe it.
    w.canvas->RefreshRect(0, 0, 20, 60); // elsewhere: the line stays
    EXPECT_EQ(QColor(w.shownCanvas().pixel(30, 20)), kRed);
    w.canvas->Refresh();
    settle();
    shown = w.shownCanvas();
    EXPECT_EQ(QColor(shown.pixel(30, 20)), kGreen);
    w.Close();
}

TEST(ImmediateDrawing, ARecorderTakesTheDrawingOfEveryControlShownOrNot)
{
    DrawWindow w; // not shown: without the recorder there would be no context
    RecordingGraphics recording(60, 60);
    QList<Control *> asked;
    // The recorder is asked with the control that wants to draw, and the context it returns is
    // what ImmediateGraphics hands out. That is why a window that was never shown gets a context
    // here.
    Control::setImmediateRecorder([&](Control &control) {
        asked.append(&control);
        return recording.Clip(0, 0, 60, 60);
    });
    {
        std::unique_ptr<Graphics> g = w.canvas->ImmediateGraphics();
        ASSERT_NE(g, nullptr);
        g->setForeColor(Color(255, 0, 0));
        g->DrawLine(1, 2, 3, 4);
    }
    // The hook is static and its lambda refers to the locals asked and recording, so it must be
    // cleared before they go out of scope.
    Control::setImmediateRecorder(nullptr);
    EXPECT_EQ(asked, QList<Control *>{w.canvas});
    ASSERT_EQ(recording.callsNamed("DrawLine").size(), 1);
    EXPECT_EQ(recording.callsNamed("DrawLine")[0].toString(), "DrawLine 1 2 3 4 #FF0000");
    EXPECT_EQ(w.canvas->ImmediateGraphics(), nullptr); // the real layer again
}

TEST(ImmediateDrawing, DrawingOnTheWindowLiesOverItsControls)
{
    DrawWindow w;
    EXPECT_EQ(w.ImmediateGraphics(), nullptr);
    w.Show();
    settle();
    {
        std::unique_ptr<Graphics> g = w.ImmediateGraphics();
        ASSERT_NE(g, nullptr);
        g->setForeColor(Color(255, 0, 0));
        // Window coordinates: the stripe covers x 40 and 41 from top to bottom. At y = 50 it
        // crosses the canvas, so red at (40, 50) proves the drawing lies over the child control,
        // while (20, 50) still shows the canvas's green.
        g->FillRect(40, 0, 2, 100); // across the canvas at 10 .. 69
    }
    settle();
    EXPECT_EQ(QColor(w.shownContent().pixel(40, 50)), kRed);
    EXPECT_EQ(QColor(w.shownContent().pixel(20, 50)), kGreen);
    // Covers x from 30 to 49 and therefore the whole width of the stripe; the canvas's green comes
    // back at (40, 50).
    w.RefreshRect(30, 0, 20, 100);
    settle();
    EXPECT_EQ(QColor(w.shownContent().pixel(40, 50)), kGreen);
    w.Close();
}

// Sends one wheel event with an empty pixel delta, so the angle is all the receiver can go by. Qt
// counts 120 units of angle to a notch of an ordinary wheel.
void wheel(QWidget *w, QPoint pos, QPoint angle)
{
    QWheelEvent e(QPointF(pos), QPointF(w->mapToGlobal(pos)), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

TEST(CanvasInput, MouseWheelCountsNotchesTowardsTheUserAsPositive)
{
    DrawWindow w;
    w.Show();
    QList<QList<int>> seen;
    w.canvas->onMouseWheel = [&](int x, int y, int dx, int dy) {
        seen.append({x, y, dx, dy});
        return true;
    };
    QWidget *widget = w.canvas->qtWidget();
    wheel(widget, QPoint(5, 6), QPoint(0, -240)); // two notches towards the user
    wheel(widget, QPoint(5, 6), QPoint(0, 60));   // half a notch: kept
    wheel(widget, QPoint(5, 6), QPoint(0, 60));   // now a whole one away from the user
    wheel(widget, QPoint(7, 8), QPoint(-120, 0));
    // Four events give three calls. An angle of -240 is two notches with the sign turned round, so
    // dy = 2; the first 60 raises nothing and the second completes 120, giving dy = -1; a
    // horizontal -120 gives dx = 1.
    EXPECT_EQ(seen, QList<QList<int>>({{5, 6, 0, 2}, {5, 6, 0, -1}, {7, 8, 1, 0}}));
    w.Close();
}

TEST(CanvasInput, DragEnterAndDragOverCanRefuseADrop)
{
    DrawWindow w;
    w.Show();
    w.canvas->AcceptTextDrop();
    QStringList events;
    bool refuseEnter = false;
    // Returning true refuses the drag and false lets it go on. The flag is captured by reference,
    // so the same handler serves the accepted and the refused round.
    w.canvas->onDragEnter = [&](DragItem &item, int) {
        events << "enter " + item.Text();
        return refuseEnter;
    };
    w.canvas->onDragOver = [&](int x, int y, DragItem &, int) {
        events << QStringLiteral("over %1 %2").arg(x).arg(y);
        return x > 30; // the right half refuses
    };
    w.canvas->onDragExit = [&](DragItem &, int) { events << "exit"; };
    w.canvas->onDropObject = [&](DragItem &, int) { events << "drop"; };

    QMimeData mime;
    mime.setText("words");
    QWidget *widget = w.canvas->qtWidget();
    const Qt::DropActions actions = Qt::CopyAction;
    QDragEnterEvent enter(QPoint(10, 10), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent left(QPoint(10, 12), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &left);
    EXPECT_TRUE(left.isAccepted());
    // x = 40 is beyond 30, so this move is refused after the one at x = 10 was accepted. A refusal
    // holds for that position and does not end the drag: the leave event below still raises the
    // exit handler.
    QDragMoveEvent right(QPoint(40, 12), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &right);
    EXPECT_FALSE(right.isAccepted());
    QDragLeaveEvent leave;
    QApplication::sendEvent(widget, &leave);
    EXPECT_EQ(events, QStringList({"enter words", "over 10 12", "over 40 12", "exit"}));

    events.clear();
    refuseEnter = true;
    QDragEnterEvent refused(QPoint(10, 10), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &refused);
    EXPECT_FALSE(refused.isAccepted());
    // A refused enter raises neither an over nor an exit event.
    EXPECT_EQ(events, QStringList({"enter words"}));
    w.Close();
}

// Clears the key state before a test and the overrides after it. TearDown also runs when an
// assertion ends the test early, so a fixed key set, modifier set or double-click time cannot leak
// into later tests.
class KeyboardTest : public ::testing::Test {
protected:
    // Other tests send presses without releases.
    void SetUp() override { Keyboard::forgetKeysDown(); }
    void TearDown() override
    {
        Keyboard::setTestKeysDown(std::nullopt);
        Keyboard::setTestModifiers(std::nullopt);
        setTestDoubleClickTime(std::nullopt);
    }
};

TEST_F(KeyboardTest, KeysAreDownBetweenPressAndRelease)
{
    DrawWindow w;
    w.Show();
    QWidget *target = w.canvas->qtWidget();
    // One row pairs a Qt key with the code Keyboard uses for it. Note the shifted names: Backspace
    // is KeyDelete and Qt's Delete is KeyForwardDelete. The letter A has code 0, so zero is a real
    // key and cannot stand for "none"; that is -1.
    struct Case { int qtKey; Qt::KeyboardModifiers modifiers; int code; };
    const Case cases[] = {
        {Qt::Key_Backspace, Qt::NoModifier, Keyboard::KeyDelete},
        {Qt::Key_Delete, Qt::NoModifier, Keyboard::KeyForwardDelete},
        {Qt::Key_Left, Qt::NoModifier, Keyboard::KeyLeft},
        {Qt::Key_Up, Qt::NoModifier, Keyboard::KeyUp},
        {Qt::Key_PageDown, Qt::NoModifier, Keyboard::KeyPageDown},
        {Qt::Key_Home, Qt::NoModifier, Keyboard::KeyHome},
        {Qt::Key_Escape, Qt::NoModifier, Keyboard::KeyEscape},
        {Qt::Key_Enter, Qt::KeypadModifier, Keyboard::KeyEnter},
        {Qt::Key_A, Qt::NoModifier, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_FALSE(Keyboard::AsyncKeyDown(c.code));
        QKeyEvent down(QEvent::KeyPress, c.qtKey, c.modifiers);
        QApplication::sendEvent(target, &down);
        EXPECT_TRUE(Keyboard::AsyncKeyDown(c.code));
        // The last argument marks the release as auto-repeat. Qt sends such releases while a key
        // is held, so treating one as a real release would report the key as up too early.
        QKeyEvent repeatUp(QEvent::KeyRelease, c.qtKey, c.modifiers, QString(), true);
        QApplication::sendEvent(target, &repeatUp); // auto-repeat: still held
        EXPECT_TRUE(Keyboard::AsyncKeyDown(c.code));
        QKeyEvent up(QEvent::KeyRelease, c.qtKey, c.modifiers);
        QApplication::sendEvent(target, &up);
        EXPECT_FALSE(Keyboard::AsyncKeyDown(c.code));
    }
    EXPECT_EQ(Keyboard::keyCodeOf(Qt::Key_Eacute), -1);
    EXPECT_FALSE(Keyboard::AsyncKeyDown(-1));
    w.Close();
}

// The modifiers are those of the events in the order they came, not the window system's state
// now: a Ctrl+Home handled after Ctrl went up (the application was busy) is still Ctrl+Home.
TEST_F(KeyboardTest, ModifiersAreThoseOfTheEventsInTheirOrder)
{
    DrawWindow w;
    w.Show();
    QWidget *target = w.canvas->qtWidget();
    // The steps run in order and build on each other. The event of a modifier key itself carries
    // the state before the change: pressing Ctrl comes with no modifier yet must give Command, and
    // releasing Ctrl comes with Ctrl and Shift yet must leave Shift. Qt's Control maps to Command,
    // Meta to Control and Alt to Option.
    struct Step { QEvent::Type type; int qtKey; Qt::KeyboardModifiers modifiers; int expected; };
    const Step steps[] = {
        {QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier, Keyboard::Command},
        {QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier, Keyboard::Command},
        {QEvent::KeyRelease, Qt::Key_Home, Qt::ControlModifier, Keyboard::Command},
        {QEvent::KeyPress, Qt::Key_Shift, Qt::ControlModifier, Keyboard::Command | Keyboard::Shift},
        {QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier | Qt::ShiftModifier, Keyboard::Shift},
        {QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, 0},
        {QEvent::KeyPress, Qt::Key_A, Qt::AltModifier | Qt::MetaModifier, Keyboard::Option | Keyboard::Control},
        {QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 0},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.qtKey);
        QKeyEvent event(step.type, step.qtKey, step.modifiers);
        QApplication::sendEvent(target, &event);
        EXPECT_EQ(Keyboard::asyncModifiers(), step.expected);
    }
    // A click carries its own.
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::ShiftModifier);
    // The last key step left no modifier, so the Shift seen next can come from this click alone.
    QApplication::sendEvent(target, &click);
    EXPECT_TRUE(Keyboard::AsyncShiftKey());
    EXPECT_FALSE(Keyboard::AsyncCommandKey());
    w.Close();
}

TEST_F(KeyboardTest, TestSeamsStandInForTheKeyboardAndTheInterval)
{
    Keyboard::setTestKeysDown(QSet<int>{Keyboard::KeyDown});
    Keyboard::setTestModifiers(Keyboard::Option);
    EXPECT_TRUE(Keyboard::AsyncKeyDown(Keyboard::KeyDown));
    EXPECT_FALSE(Keyboard::AsyncKeyDown(Keyboard::KeyUp));
    EXPECT_TRUE(Keyboard::AsyncKeyDown(Keyboard::KeyOption)); // modifiers answer as their queries
    EXPECT_FALSE(Keyboard::AsyncKeyDown(Keyboard::KeyShift));

    const int ms = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // The interval is converted from milliseconds to sixtieths of a second, rounded to the
    // nearest: 400 ms gives (24000 + 500) / 1000 = 24. The override below is already in that unit
    // and comes back unchanged.
    EXPECT_EQ(DoubleClickTime(), (ms * 60 + 500) / 1000);
    setTestDoubleClickTime(30);
    EXPECT_EQ(DoubleClickTime(), 30);
}

// Logs every raised text in texts and counts onChange apart from it, so a test can tell which of
// the two events an action caused.
class FindWindow : public Window {
public:
    FindWindow()
    {
        applyLayout({.Title = "Find", .Width = 300, .Height = 60, .Visible = false});
        txtToFind = add<ComboBox>({.Name = "txtToFind", .Left = 10, .Top = 10, .Width = 200, .Height = 20});
        txtToFind->onTextChanged = [this] { texts << txtToFind->Text(); };
        txtToFind->onChange = [this] { ++changes; };
        open();
    }
    ComboBox *txtToFind = nullptr;
    QStringList texts;
    int changes = 0;
};

TEST(ComboBox, RowsLeaveTheTextAndEveryTextChangeIsRaised)
{
    FindWindow w;
    w.txtToFind->setText("term");
    w.txtToFind->AddRow("alpha");
    w.txtToFind->AddRow("beta");
    w.txtToFind->InsertRow(0, "first");
    EXPECT_EQ(w.txtToFind->Text(), "term");
    EXPECT_EQ(w.txtToFind->ListCount(), 3);
    EXPECT_EQ(w.txtToFind->ListIndex(), -1);
    EXPECT_EQ(w.texts, QStringList({"term"}));

    // The insertion at 0 made the rows first, alpha, beta, so index 2 is beta. Choosing a row
    // replaces the text and raises both events.
    w.txtToFind->setListIndex(2); // chosen from the list
    EXPECT_EQ(w.txtToFind->Text(), "beta");
    EXPECT_EQ(w.changes, 1);
    EXPECT_EQ(w.texts.last(), "beta");

    auto *box = static_cast<QComboBox *>(w.txtToFind->qtWidget());
    box->lineEdit()->setFocus();
    UiTest::key(box->lineEdit(), Qt::Key_X, "x");
    EXPECT_EQ(w.txtToFind->Text(), "betax");
    EXPECT_EQ(w.texts.last(), "betax");
    // An editable QComboBox by default inserts its text as a new item on Return, so the count must
    // be checked to stay at 3.
    UiTest::key(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(w.txtToFind->ListCount(), 3); // Return adds no row

    w.txtToFind->RemoveRow(2);
    w.txtToFind->RemoveRow(7); // outside: nothing
    w.txtToFind->DeleteAllRows();
    EXPECT_EQ(w.txtToFind->Text(), "betax");
    EXPECT_EQ(w.txtToFind->ListCount(), 0);
    w.txtToFind->setText("betax"); // the same text raises nothing
    EXPECT_EQ(w.texts.last(), "betax");
    // One entry for "betax", from the typing, proves that removing rows, clearing the list and
    // setting the same text raised no further text event.
    EXPECT_EQ(w.texts.count("betax"), 1);
}

} // namespace
