/*
 * Checks the controls' own state against what their handlers and underlying Qt widgets report.
 * Buttons, check boxes, radio buttons and ranges are driven from code while counters and lists
 * record which handlers ran. Menus would wait for a person, so MenuAnswer installs a modal request
 * handler that picks a row for as long as it is in scope. Tests of displayed text and progress
 * cast qtWidget() to the Qt class beneath, because a control's value and what its widget shows can
 * differ on purpose.
 */
#include "UiTestHelpers.h"

#include "platform/files/FolderItem.h"
#include "platform/ui/BevelButton.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/HTMLViewer.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/Window.h"
#include "platform/ui/dialogs/ModalHook.h"
#include "platform/ui/menus/MenuItem.h"

#include <QAbstractSlider>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

// Answers the next contextual or button menu with the row of that title ("" dismisses).
struct MenuAnswer {
    // The handler captures this and writes to shown, so the object must stay in place until its
    // destructor has put the earlier handler back. The title is captured by value and outlives the
    // constructor's argument.
    explicit MenuAnswer(QString row)
    {
        previous = ModalHook::setRequestHandler([this, row](ModalRequest &r) {
            // Requests of other kinds are declined by returning false, and shown is left
            // untouched.
            if (r.kind != ModalRequest::Kind::ContextualMenu)
                return false;
            shown = r.buttons;
            // Compares titles and leaves r.chosen alone when none matches. The request is still
            // reported as answered, which the button takes as a menu closed without a choice.
            for (int i = 0; i < r.menu->Count(); ++i)
                if (r.menu->Item(i)->Text() == row)
                    r.chosen = r.menu->Item(i);
            return true;
        });
    }
    // Restores the handler found at construction, so answers in nested scopes unwind in reverse
    // order.
    ~MenuAnswer() { ModalHook::setRequestHandler(std::move(previous)); }
    QStringList shown;
    ModalHook::RequestHandler previous;
};

TEST(BevelButton, MenuChoiceSetsMenuValueThenRunsAction)
{
    BevelButton b;
    b.setHasMenu(BevelButton::NormalMenu);
    b.AddRow("Date");
    b.AddSeparator();
    b.AddRow("Time");
    int actions = 0;
    // Starts at a value the menu is not expected to report, so the check fails if the action never
    // reads MenuValue.
    int valueInAction = -2;
    b.onAction = [&] {
        ++actions;
        valueInAction = b.MenuValue();
    };
    {
        MenuAnswer answer("Time");
        b.Push();
        // The separator is missing from the titles offered but still takes a row number: Date is
        // 0, the separator 1 and Time 2.
        EXPECT_EQ(answer.shown, QStringList({"Date", "Time"}));
    }
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(valueInAction, 2); // rows count the separator
    {
        // The dismissed menu must neither run the action nor reset the value, so the count stays
        // at 1 and MenuValue at 2.
        MenuAnswer dismiss("");
        b.Push();
    }
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(b.MenuValue(), 2);
}

class MenuCanvasWindow : public Window {
public:
    MenuCanvasWindow()
    {
        applyLayout({.Width = 100, .Height = 100, .Visible = false});
        area = add<Canvas>({.Name = "area", .Left = 0, .Top = 0, .Width = 50, .Height = 50});
        ON_EVENT(area, MouseDown);
        ON_EVENT(area, ConstructContextualMenu);
        ON_EVENT(area, ContextualMenuAction);
    }
    // IsContextualClick() is asked while the press is being handled, and its answer kept for the
    // test. Returning false declines the press, and the contextual menu is still built after it.
    bool area_MouseDown(int, int)
    {
        contextual = IsContextualClick();
        return false;
    }
    // Records where the menu was asked for, in the canvas's coordinates, and adds the two rows
    // that MenuAnswer then chooses from.
    bool area_ConstructContextualMenu(MenuItem &base, int x, int y)
    {
        at = QPoint(x, y);
        base.Append(std::make_shared<MenuItem>("Cut"));
        base.Append(std::make_shared<MenuItem>("Copy"));
        return true;
    }
    bool area_ContextualMenuAction(MenuItem &hit)
    {
        chosen = hit.Text();
        return true;
    }
    Canvas *area = nullptr;
    bool contextual = false;
    QPoint at;
    QString chosen;
};

TEST(ContextualMenu, RightClickBuildsTheMenuAndReportsTheChoice)
{
    MenuCanvasWindow w;
    w.Show();
    // Must be installed before the press, because the menu is built, answered and reported during
    // that one event: the expectations follow without a turn of the event loop.
    MenuAnswer answer("Copy");
    UiTest::mouse(w.area->qtWidget(), QEvent::MouseButtonPress, {7, 9}, Qt::RightButton);
    EXPECT_TRUE(w.contextual);
    EXPECT_EQ(w.at, QPoint(7, 9));
    EXPECT_EQ(w.chosen, "Copy");
    w.Close();
}

// The local window holds two radio buttons directly and a third inside a group box, giving two
// containers whose choices must not affect each other.
TEST(CheckAndRadio, ActionRunsForCodeAsForClicksAndRadiosExcludeEachOtherPerContainer)
{
    class W : public Window {
    public:
        W()
        {
            applyLayout({.Width = 300, .Height = 200, .Visible = false});
            check = add<CheckBox>({.Name = "check", .Left = 0, .Top = 0, .Width = 80, .Height = 20});
            a = add<RadioButton>({.Name = "a", .Left = 0, .Top = 30, .Width = 80, .Height = 20});
            b = add<RadioButton>({.Name = "b", .Left = 0, .Top = 60, .Width = 80, .Height = 20});
            box = add<GroupBox>({.Name = "box", .Left = 100, .Top = 0, .Width = 150, .Height = 100});
            // Parent puts this button in the group box's container, which separates it from a and
            // b.
            c = add<RadioButton>({.Name = "c", .Left = 110, .Top = 30, .Width = 80, .Height = 20,
                                  .Parent = box});
        }
        CheckBox *check;
        RadioButton *a, *b, *c;
        GroupBox *box;
    } w;
    int checks = 0;
    w.check->onAction = [&] { ++checks; };
    w.check->setValue(true);
    // Setting the value it already has runs no action, so the count stays at 1.
    w.check->setValue(true);
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(w.check->Value());
    // The third state is neither on nor off, but Value() reports it as false.
    w.check->setState(CheckBox::Indeterminate);
    EXPECT_EQ(w.check->State(), CheckBox::Indeterminate);
    EXPECT_FALSE(w.check->Value());

    QStringList radios;
    w.a->onAction = [&] { radios << "a"; };
    w.b->onAction = [&] { radios << "b"; };
    w.a->setValue(true);
    w.c->setValue(true);
    w.b->setValue(true);
    // Choosing b clears a without running a's action; otherwise a second "a" would appear. The
    // button c has no handler, so its change leaves no entry.
    EXPECT_EQ(radios, QStringList({"a", "b"}));
    EXPECT_FALSE(w.a->Value());
    EXPECT_TRUE(w.b->Value());
    EXPECT_TRUE(w.c->Value()); // another container
    // Code may switch off the chosen button, leaving the container with no choice.
    w.b->setValue(false);
    EXPECT_FALSE(w.b->Value());
    // A button of the outer container leaves those of a group box inside it alone, and the other
    // way round.
    w.a->setValue(true);
    EXPECT_TRUE(w.c->Value());
    EXPECT_TRUE(w.a->Value());
    // Switched off first because c is already on: setting it again directly would be no change and
    // would not test the exclusion.
    w.c->setValue(false);
    w.c->setValue(true);
    EXPECT_TRUE(w.a->Value());
}

TEST(RangeControls, MaximumBelowMinimumIsClampedAndValueChangedRunsForCode)
{
    ScrollBar s;
    int changes = 0;
    s.onValueChanged = [&] { ++changes; };
    s.setMaximum(50);
    s.setValue(30);
    EXPECT_EQ(changes, 1);
    // With the minimum at 0, a maximum of -10 becomes 0, and the value drops from 30 to 0 with it.
    // That drop is a change of value, so the count goes from 1 to 2.
    s.setMaximum(-10);
    EXPECT_EQ(s.Minimum(), 0);
    EXPECT_EQ(s.Maximum(), 0);
    EXPECT_EQ(s.Value(), 0);
    EXPECT_EQ(changes, 2);
    s.setMaximum(100);
    // A value past the range stops at its end, so 500 becomes 100.
    s.setValue(500);
    EXPECT_EQ(s.Value(), 100);

    Slider slider;
    // The slider takes its direction from its longer side: 100 by 20 is horizontal, and 20 by 100
    // turns it vertical.
    slider.setBounds(0, 0, 100, 20);
    EXPECT_EQ(static_cast<QAbstractSlider *>(slider.qtWidget())->orientation(), Qt::Horizontal);
    slider.setBounds(0, 0, 20, 100);
    EXPECT_EQ(static_cast<QAbstractSlider *>(slider.qtWidget())->orientation(), Qt::Vertical);
}

TEST(StaticTextAndProgress, TextKeepsLineBreaksOnlyWhenMultiline)
{
    StaticText t;
    t.setText("one\rtwo");
    EXPECT_EQ(t.Text(), "one\rtwo");
    // Text() keeps the carriage return as it was set, while the label shows a space in its place,
    // or a line feed once the control is multiline.
    EXPECT_EQ(static_cast<QLabel *>(t.qtWidget())->text(), "one two");
    t.setMultiline(true);
    EXPECT_EQ(static_cast<QLabel *>(t.qtWidget())->text(), "one\ntwo");

    ProgressBar p;
    p.setMaximum(10);
    p.setValue(4);
    EXPECT_EQ(p.Value(), 4);
    p.setMaximum(0); // busy bar
    EXPECT_EQ(p.Maximum(), 0);
}

TEST(StaticTextAndProgress, AHeldDisplayTakesValuesAtOnceAndShowsThemAtTheNextRefresh)
{
    StaticText t;
    t.setText("first");
    t.setDisplayHeld(true);
    t.setText("second");
    EXPECT_EQ(t.Text(), "second");
    EXPECT_EQ(static_cast<QLabel *>(t.qtWidget())->text(), "first") << "not yet on screen";
    // Refresh brings the label up to date without ending the hold; the next step checks Invalidate
    // in the same way.
    t.Refresh();
    EXPECT_EQ(static_cast<QLabel *>(t.qtWidget())->text(), "second");
    t.setText("third");
    t.Invalidate();
    EXPECT_EQ(static_cast<QLabel *>(t.qtWidget())->text(), "third");
    t.setText("fourth");
    t.setDisplayHeld(false);
    EXPECT_EQ(static_cast<QLabel *>(t.qtWidget())->text(), "fourth") << "releasing shows the held text";

    ProgressBar p;
    p.setMaximum(10);
    p.setValue(2);
    p.setDisplayHeld(true);
    // Both the value and the maximum change during the hold. The control answers 7 and 20 at once,
    // while the QProgressBar stays at 2 and 10 until Refresh passes both on.
    p.setValue(7);
    p.setMaximum(20);
    EXPECT_EQ(p.Value(), 7);
    EXPECT_EQ(p.Maximum(), 20);
    auto *bar = static_cast<QProgressBar *>(p.qtWidget());
    EXPECT_EQ(bar->value(), 2);
    EXPECT_EQ(bar->maximum(), 10);
    p.Refresh();
    EXPECT_EQ(bar->value(), 7);
    EXPECT_EQ(bar->maximum(), 20);
}

TEST(HTMLViewer, LoadsLocalPagesFollowsTitlesAndFindsText)
{
    HTMLViewer v;
    QStringList titles;
    v.onTitleChanged = [&](const QString &t) { titles << t; };
    const QString folder = QStringLiteral(ORVELLA_FIXTURES) + "/platform_ui/manual";
    // Neither an empty item nor a folder loads, and neither adds a title: the list checked later
    // holds just the two pages.
    EXPECT_FALSE(v.LoadPage(FolderItem()));
    EXPECT_FALSE(v.LoadPage(GetFolderItem(folder))); // a folder is no page
    ASSERT_TRUE(v.LoadPage(GetFolderItem(folder + "/index.html")));
    EXPECT_EQ(v.Title(), "Getting Started");
    EXPECT_EQ(v.PagePath(), folder + "/index.html");
    EXPECT_TRUE(v.PlainText().contains("Welcome to the manual."));
    ASSERT_TRUE(v.LoadPage(GetFolderItem(folder + "/sections.html")));
    EXPECT_EQ(titles, QStringList({"Getting Started", "Sections"}));
    // The search ignores case, so "SECTION" selects "section" as the page spells it. Each further
    // search goes on from the last match, and one without a match returns false.
    EXPECT_TRUE(v.Find("SECTION"));
    EXPECT_EQ(v.SelectedText(), "section");
    EXPECT_TRUE(v.Find("section"));    // the next one
    EXPECT_TRUE(v.Find("section"));    // wraps to the top
    EXPECT_FALSE(v.Find("nowhere"));
    EXPECT_TRUE(v.CanGoBack());
}

} // namespace
