/*
 * Builds the small modal window that shows import progress and places it near another window. Both
 * static look-ups rely on the single-window helpers, and asking whether a window is open creates
 * none. The constructor fixes the layout and the controls; the open handler then moves the window.
 */
#include "src/interchange/rtf/rtfProgressWindow.h"

#include "platform/ui/Application.h"
#include "platform/ui/KeyNames.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/SingleWindow.h"
#include "platform/ui/StaticText.h"

rtfProgressWindow &rtfProgressWindow::get() { return singleWindow<rtfProgressWindow>(); }

bool rtfProgressWindow::isOpen() { return openSingleWindow<rtfProgressWindow>() != nullptr; }

rtfProgressWindow::rtfProgressWindow()
{
    applyLayout({.Title = QStringLiteral("Importing RTF"),
                 .Width = 296,
                 .Height = 64,
                 .Kind = WindowKind::MovableModal,
                 .Visible = true,
                 .Resizeable = false,
                 .CloseButton = false});
    Progress = add<ProgressBar>(
        {.Name = QStringLiteral("Progress"), .Left = 13, .Top = 20, .Width = 270, .Height = 12});
    // The bar runs from 0 to 100, so a value set on it reads as a percentage.
    Progress->setMaximum(100);
    Progress->setValue(0);
    StaticText2 = add<StaticText>(
        {.Name = QStringLiteral("StaticText2"), .Left = 13, .Top = 38, .Width = 180, .Height = 13});
    StaticText2->setText(KeyNames::text(QStringLiteral("Press {Command}+. to stop")));
    StaticText2->setTextFont(QStringLiteral("Geneva"));
    StaticText2->setTextSize(10);
}

void rtfProgressWindow::Event_Open()
{
    if (Application *a = app()) {
        for (int i = 0; i < a->WindowCount(); ++i) {
            ::Window *w = a->Window(i);
            // The window list can hold this window too, so it is skipped. The first other window
            // decides the place: one at left 100, top 50 puts this one at 120, 70. With no other
            // window the position stays as it was.
            if (w && w != this) {
                setLeft(w->Left() + 20);
                setTop(w->Top() + 20);
                break;
            }
        }
    }
    Refresh(true);
}
