// Tab moves through a window's controls in the order they stand on the screen, row by row from
// the top, whatever order the layout made them in.

#include "platform/ui/CheckBox.h"
#include "platform/ui/EditField.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/Window.h"

#include "UiTestHelpers.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// A find-like dialog made in the order its layout lists the controls: the bottom row's buttons
// before the fields above them, a check box inside a group box made after it, a field and the
// menu beside it on one row with tops a few pixels apart, and a label that takes no focus.
class ScrambledDialog : public Window {
public:
    ScrambledDialog()
    {
        applyLayout({.Title = "Find", .Width = 400, .Height = 225, .Kind = WindowKind::MovableModal,
                     .Visible = false, .Resizeable = false});
        add<PushButton>({.Name = "OK", .Left = 308, .Top = 190, .Width = 72, .Height = 20})->setCaption("OK");
        add<PushButton>({.Name = "Cancel", .Left = 13, .Top = 190, .Width = 72, .Height = 20})->setCaption("Cancel");
        add<EditField>({.Name = "ReplaceEdit", .Left = 79, .Top = 45, .Width = 230, .Height = 22});
        add<PopupMenu>({.Name = "InsertMenu", .Left = 325, .Top = 12, .Width = 60, .Height = 24});
        add<EditField>({.Name = "FindEdit", .Left = 79, .Top = 14, .Width = 230, .Height = 22});
        add<StaticText>({.Name = "Label", .Left = 10, .Top = 17, .Width = 60, .Height = 16})->setText("Find:");
        auto *group = add<GroupBox>({.Name = "Group", .Left = 13, .Top = 112, .Width = 367, .Height = 65});
        add<CheckBox>({.Name = "Whole", .Left = 182, .Top = 142, .Width = 100, .Height = 20, .Parent = group});
        add<CheckBox>({.Name = "Limit", .Left = 29, .Top = 142, .Width = 130, .Height = 20, .Parent = group});
        add<PushButton>({.Name = "Replace", .Left = 222, .Top = 190, .Width = 72, .Height = 20})->setCaption("Replace");
        add<CheckBox>({.Name = "Case", .Left = 79, .Top = 79, .Width = 180, .Height = 20});
    }
};

QString focusName(const Window &w)
{
    const Control *c = w.Focus();
    return c ? c->Name() : QStringLiteral("(none)");
}

} // namespace

TEST(TabOrder, TabAndShiftTabFollowTheControlsOnTheScreen)
{
    ScrambledDialog dialog;
    dialog.Show();
    QApplication::setActiveWindow(dialog.qtWidget());
    dialog.Find<EditField>("FindEdit")->SetFocus();
    ASSERT_EQ(focusName(dialog), "FindEdit");

    const QStringList forward = {"FindEdit", "InsertMenu", "ReplaceEdit", "Case",   "Limit",
                                 "Whole",    "Cancel",     "Replace",     "OK",     "FindEdit"};
    QStringList seen = {focusName(dialog)};
    for (int i = 1; i < forward.size(); ++i) {
        UiTest::key(QApplication::focusWidget(), Qt::Key_Tab);
        seen << focusName(dialog);
    }
    EXPECT_EQ(seen.join(" > ").toStdString(), forward.join(" > ").toStdString());

    QStringList back = {focusName(dialog)};
    for (int i = 1; i < forward.size(); ++i) {
        UiTest::key(QApplication::focusWidget(), Qt::Key_Backtab, {}, Qt::ShiftModifier);
        back << focusName(dialog);
    }
    QStringList reversed(forward.rbegin(), forward.rend());
    EXPECT_EQ(back.join(" > ").toStdString(), reversed.join(" > ").toStdString());
    dialog.Close();
}

// A control added after the window opened takes its place among the others.
TEST(TabOrder, AControlAddedLaterStandsInItsPlace)
{
    class Growing : public Window {
    public:
        Growing()
        {
            applyLayout({.Title = "Growing", .Width = 300, .Height = 200, .Kind = WindowKind::MovableModal,
                         .Visible = false});
            add<EditField>({.Name = "Top", .Left = 10, .Top = 10, .Width = 200, .Height = 22});
            add<PushButton>({.Name = "Bottom", .Left = 10, .Top = 150, .Width = 80, .Height = 20});
        }
        void addMiddle() { add<CheckBox>({.Name = "Middle", .Left = 10, .Top = 80, .Width = 100, .Height = 20}); }
    } window;
    window.Show();
    window.addMiddle();
    QApplication::setActiveWindow(window.qtWidget());
    window.Find<EditField>("Top")->SetFocus();
    QStringList seen = {focusName(window)};
    for (int i = 0; i < 2; ++i) {
        UiTest::key(QApplication::focusWidget(), Qt::Key_Tab);
        seen << focusName(window);
    }
    EXPECT_EQ(seen.join(" > ").toStdString(), "Top > Middle > Bottom");
    window.Close();
}
