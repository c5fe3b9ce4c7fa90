/*
 * Builds one small window of overlapping controls and checks two things through Qt itself. The
 * first test sends enter and leave events to a disabled placard and reads what the handlers
 * logged. The second asks the content widget which child lies at chosen points, so creation order
 * and geometry in the fixture decide what it proves.
 */
#include "platform/ui/CheckBox.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Placard.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QEnterEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class PlacardWindow : public Window {
public:
    PlacardWindow()
    {
        applyLayout({.Title = QStringLiteral("Placard"), .Width = 300, .Height = 200, .Visible = false});
        // A check box made before the frame it lies within, and a label made after a placard.
        inside = add<CheckBox>({.Name = QStringLiteral("inside"), .Left = 20, .Top = 30, .Width = 80, .Height = 20});
        // Spans x 10 to 209 and y 10 to 69, covering the check box entirely; Qt stacks later
        // siblings on top, so creation order alone would hide it.
        frame = add<GroupBox>({.Name = QStringLiteral("frame"), .Left = 10, .Top = 10, .Width = 200, .Height = 60});
        placard = add<Placard>({.Name = QStringLiteral("placard"), .Left = 10, .Top = 100, .Width = 200,
                                .Height = 40, .Enabled = false});
        path = add<StaticText>({.Name = QStringLiteral("path"), .Left = 14, .Top = 102, .Width = 190, .Height = 36});
        path->setText(QStringLiteral("/home/someone/Backups"));
        ON_EVENT(placard, MouseEnter);
        ON_EVENT(placard, MouseExit);
    }
    void placard_MouseEnter() { log << "enter"; }
    void placard_MouseExit() { log << "exit"; }

    CheckBox *inside = nullptr;
    GroupBox *frame = nullptr;
    Placard *placard = nullptr;
    StaticText *path = nullptr;
    QStringList log;
};

} // namespace

TEST(Placard, DisabledPlacardStillReportsThePointer)
{
    PlacardWindow w;
    w.open();
    EXPECT_FALSE(w.placard->Enabled());
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(w.placard->qtWidget(), &enter);
    QEvent leave(QEvent::Leave);
    // sendEvent delivers synchronously, so the log is complete without running an event loop.
    QApplication::sendEvent(w.placard->qtWidget(), &leave);
    EXPECT_EQ(w.log, (QStringList{"enter", "exit"}));
}

TEST(Placard, FramesStayBehindTheControlsWithinThem)
{
    PlacardWindow w;
    // childAt skips hidden widgets, so the window must be shown first.
    w.Show();
    QWidget *content = w.contentWidget();
    // What the pointer would hit inside the check box and inside the label.
    EXPECT_EQ(content->childAt(30, 40), w.inside->qtWidget());
    EXPECT_EQ(content->childAt(20, 110), w.path->qtWidget());
    // The label ends at x 203 and y 137, so this point hits only the placard's margin.
    EXPECT_EQ(content->childAt(206, 138), w.placard->qtWidget());
    w.Close();
}
