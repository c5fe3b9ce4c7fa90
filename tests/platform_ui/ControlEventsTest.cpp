/*
 * Checks which handler an event reaches, in what order, and when it stops. EventWindow connects
 * its controls to member functions that append a line to a shared log, so a test drives the window
 * with synthetic Qt events or direct calls and then compares the log. Tests that call Show() clear
 * the log before sending input, so that entries made while opening do not mix with those under
 * test. The popup menu and the Escape key in dialogs are checked without that log, by counters and
 * by the values the controls report.
 */
#include "UiTestHelpers.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/Window.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace {

// Overrides the event itself and does not call PushButton's version, so a handler connected from
// the window should stay silent while ownActions counts.
class CountingButton : public PushButton {
public:
    void Event_Action() override { ++ownActions; }
    int ownActions = 0;
};

// Handlers named <control>_<Event>, connected with ON_EVENT, as a window class writes them.
class EventWindow : public Window {
public:
    // Creates the window hidden, adds the controls and connects them; nothing opens until a test
    // calls open() or Show(). Of the controls, only swatch has its Open event connected, which is
    // why a single control line precedes the window's in the open test.
    EventWindow()
    {
        applyLayout({.Title = "Events", .Width = 300, .Height = 200, .Visible = false});
        swatch = add<Canvas>({.Name = "swatch", .Left = 10, .Top = 10, .Width = 48, .Height = 48});
        ON_EVENT(swatch, Open);
        ON_EVENT(swatch, MouseDown);
        ON_EVENT(swatch, MouseDrag);
        ON_EVENT(swatch, MouseUp);
        ON_EVENT(swatch, MouseEnter);
        ON_EVENT(swatch, KeyDown);
        swatch->setAcceptFocus(true);
        own = add<CountingButton>({.Name = "own", .Left = 100, .Top = 10, .Width = 80, .Height = 20});
        ON_EVENT(own, Action);
        OKButton = add<PushButton>({.Name = "OKButton", .Left = 200, .Top = 170, .Width = 80, .Height = 20});
        OKButton->setDefault(true);
        ON_EVENT(OKButton, Action);
        CancelButton = add<PushButton>({.Name = "CancelButton", .Left = 110, .Top = 170, .Width = 80,
                                        .Height = 20});
        CancelButton->setCancel(true);
        ON_EVENT(CancelButton, Action);
        // Three buttons share the name and differ by index, at Left 10, 70 and 130. ON_ARRAY_EVENT
        // binds the index i, so one Button_Action can tell them apart.
        for (int i = 0; i < 3; ++i) {
            add(Button, {.Name = "Button", .Index = i, .Left = 10 + 60 * i, .Top = 100, .Width = 50,
                         .Height = 20});
            ON_ARRAY_EVENT(Button, i, Action);
        }
    }

    void Event_Open() override { log << "window Open"; }
    // Returning false leaves the key unconsumed, so the window can still turn Return or Escape
    // into a button press after this line is logged.
    bool Event_KeyDown(const QString &key) override
    {
        log << "window KeyDown " + key;
        return false;
    }

    void swatch_Open() { log << "swatch Open"; }
    // The result decides whether the control keeps the press: with takeMouse false, the later drag
    // and release must not be reported.
    bool swatch_MouseDown(int x, int y)
    {
        log << QString("MouseDown %1,%2").arg(x).arg(y);
        return takeMouse;
    }
    void swatch_MouseDrag(int x, int y) { log << QString("MouseDrag %1,%2").arg(x).arg(y); }
    void swatch_MouseUp(int x, int y) { log << QString("MouseUp %1,%2").arg(x).arg(y); }
    void swatch_MouseEnter() { log << "MouseEnter"; }
    // Logs the numeric code of the first character, so that control characters such as the arrows
    // stay readable, and consumes "x" alone. It needs a key text that is not empty, as at(0) has
    // no character to return otherwise.
    bool swatch_KeyDown(const QString &key)
    {
        log << "KeyDown " + QString::number(key.at(0).unicode());
        return key == "x";
    }
    void own_Action() { log << "own_Action"; }
    void OKButton_Action() { log << "OK"; }
    void CancelButton_Action() { log << "Cancel"; }
    void Button_Action(int index) { log << QString("Button %1").arg(index); }

    Canvas *swatch = nullptr;
    CountingButton *own = nullptr;
    PushButton *OKButton = nullptr;
    PushButton *CancelButton = nullptr;
    ControlArray<PushButton> Button;
    // Set to false by a test before the press, to make swatch_MouseDown decline it.
    bool takeMouse = true;
    QStringList log;
};

TEST(ControlEvents, ControlsOpenInLayoutOrderThenTheWindow)
{
    EventWindow w;
    w.open();
    // The second call must add nothing: the expected log holds each Open once.
    w.open();
    EXPECT_EQ(w.log, QStringList({"swatch Open", "window Open"}));
}

TEST(ControlEvents, TakenPressBringsDragAndReleaseToTheNamedHandlers)
{
    EventWindow w;
    w.Show();
    w.log.clear();
    QWidget *canvas = w.swatch->qtWidget();
    UiTest::press(canvas, {5, 6});
    UiTest::drag(canvas, {7, 8});
    // The release counts even outside the control.
    UiTest::release(canvas, {60, 70});
    EXPECT_EQ(w.log, QStringList({"MouseDown 5,6", "MouseDrag 7,8", "MouseUp 60,70"}));
    w.Close();
}

TEST(ControlEvents, DeclinedPressBringsNoDragOrRelease)
{
    EventWindow w;
    w.Show();
    w.takeMouse = false;
    w.log.clear();
    QWidget *canvas = w.swatch->qtWidget();
    UiTest::press(canvas, {5, 6});
    UiTest::drag(canvas, {7, 8});
    UiTest::release(canvas, {7, 8});
    EXPECT_EQ(w.log, QStringList({"MouseDown 5,6"}));
    w.Close();
}

// The event goes straight to the canvas widget, so the result does not depend on where the real
// pointer is.
TEST(ControlEvents, PointerEnteringRaisesMouseEnter)
{
    EventWindow w;
    w.Show();
    w.log.clear();
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(w.swatch->qtWidget(), &enter);
    EXPECT_EQ(w.log, QStringList({"MouseEnter"}));
    w.Close();
}

TEST(ControlEvents, ConsumedKeysStopAtTheControlOthersReachTheWindow)
{
    EventWindow w;
    w.Show();
    w.log.clear();
    QWidget *canvas = w.swatch->qtWidget();
    UiTest::key(canvas, Qt::Key_X, "x");
    // 120 is the code of "x". No window line follows, because swatch_KeyDown returned true.
    EXPECT_EQ(w.log, QStringList({"KeyDown 120"}));
    w.log.clear();
    // The canvas does not take "y": it goes on to the window; arrows arrive as their classic code.
    UiTest::key(canvas, Qt::Key_Y, "y");
    UiTest::key(canvas, Qt::Key_Left);
    EXPECT_EQ(w.log, QStringList({"KeyDown 121", "window KeyDown y", "KeyDown 28",
                                  "window KeyDown " + QString(QChar(KeyCode::Left))}));
    w.Close();
}

TEST(ControlEvents, ReturnPressesTheDefaultButtonEscapeAndCommandPeriodTheCancelButton)
{
    EventWindow w;
    w.Show();
    w.log.clear();
    UiTest::key(w.qtWidget(), Qt::Key_Return, "\r");
    UiTest::key(w.qtWidget(), Qt::Key_Escape, "\x1b");
    // Qt reports the Command key as ControlModifier on macOS, so this one combination stands for
    // Command-period.
    UiTest::key(w.qtWidget(), Qt::Key_Period, ".", Qt::ControlModifier);
    // The window's handler logs each key before the button runs. Had Event_KeyDown returned true,
    // it would have claimed the key for itself.
    EXPECT_EQ(w.log, QStringList({"window KeyDown \r", "OK", "window KeyDown \x1b", "Cancel",
                                  "window KeyDown .", "Cancel"}));
    w.Close();
}

TEST(ControlEvents, SubclassOverrideWinsOverTheWindowHandler)
{
    EventWindow w;
    // Push() runs the action in code, without the window having been shown.
    w.own->Push();
    EXPECT_EQ(w.own->ownActions, 1);
    EXPECT_FALSE(w.log.contains("own_Action"));
    // A click on the Qt button reaches the same event.
    static_cast<QAbstractButton *>(w.own->qtWidget())->click();
    EXPECT_EQ(w.own->ownActions, 2);
}

TEST(ControlEvents, ArrayMembersShareAHandlerThatGetsTheIndex)
{
    EventWindow w;
    // The window was never opened, so the log starts empty and needs no clearing. The calls go in
    // the order 2, 0, and the log must keep that order, not the order of the indexes.
    w.Button[2]->Push();
    w.Button[0]->Push();
    EXPECT_EQ(w.log, QStringList({"Button 2", "Button 0"}));
}

TEST(ControlEvents, PopupMenuChangeRunsForCodeButNotForTheSameRow)
{
    PopupMenu popup;
    int changes = 0;
    popup.onChange = [&] { ++changes; };
    // The carriage returns separate the rows, giving four. Filling the menu chooses none of them,
    // so ListIndex stays at -1 and onChange does not run.
    popup.setInitialValue("1\r1.5\r2\r3");
    EXPECT_EQ(popup.ListCount(), 4);
    EXPECT_EQ(popup.ListIndex(), -1);
    EXPECT_EQ(changes, 0);
    popup.setListIndex(1);
    // Choosing row 1 again is no change, so the count stays at 1.
    popup.setListIndex(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(popup.Text(), "1.5");
    // A row inserted above the chosen one moves its index from 1 to 2 without raising a change,
    // since the choice itself is the same.
    popup.InsertRow(0, "0.5");
    EXPECT_EQ(popup.ListIndex(), 2); // the same row stays chosen
    EXPECT_EQ(changes, 1);
    // An index past the last row clears the choice: ListIndex becomes -1 and the text is empty.
    popup.setListIndex(99);
    EXPECT_EQ(popup.ListIndex(), -1);
    EXPECT_EQ(popup.Text(), "");
}

} // namespace

// A dialog whose closing button carries no Cancel mark still closes on Escape; a document window's
// button captioned "Close" is left alone.
TEST(ControlEvents, EscapePressesTheCloseOrCancelButtonOfADialogWithoutACancelButton)
{
    // One window to try: its kind, the caption of its button, and whether Escape should press that
    // button.
    struct Case {
        WindowKind kind;
        const char *caption;
        bool pressed;
    };
    // The first two cases vary the caption in a movable modal dialog. The third has a caption that
    // means neither close nor cancel, and the last has a fitting caption in the wrong kind of
    // window.
    for (const Case &c : {Case{WindowKind::MovableModal, "Cancel", true}, Case{WindowKind::MovableModal, "Close", true},
                          Case{WindowKind::Modal, "Later", false}, Case{WindowKind::Document, "Close", false}}) {
        // Neither button is marked with setCancel(true), so a press can come only from the caption
        // and the window kind.
        class Dialog : public Window {
        public:
            Dialog(WindowKind kind, const char *caption)
            {
                applyLayout({.Title = "Dialog", .Width = 200, .Height = 80, .Kind = kind, .Visible = false});
                closeButton = add<PushButton>({.Name = "closeButton", .Left = 100, .Top = 50, .Width = 80,
                                               .Height = 20});
                closeButton->setCaption(QString::fromLatin1(caption));
                ON_EVENT(closeButton, Action);
                // Captioned "Cancel" but disabled and without a handler, so presses counts
                // closeButton alone. In the "Later" case this is the one button with a fitting
                // caption, and it must not lead to closeButton being pressed instead.
                disabled = add<PushButton>({.Name = "disabled", .Left = 10, .Top = 50, .Width = 80, .Height = 20});
                disabled->setCaption("Cancel");
                disabled->setEnabled(false);
            }
            void closeButton_Action() { ++presses; }
            PushButton *closeButton = nullptr;
            PushButton *disabled = nullptr;
            int presses = 0;
        };
        Dialog w(c.kind, c.caption);
        w.Show();
        UiTest::key(w.qtWidget(), Qt::Key_Escape, "\x1b");
        EXPECT_EQ(w.presses, c.pressed ? 1 : 0) << c.caption;
        w.Close();
    }
}
