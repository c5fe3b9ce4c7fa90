/*
 * Builds and runs one window in two roles, asking the application's splash flag whenever the role
 * matters. The constructor picks the frame by it, Event_Open decides whether the credits move, and
 * the key and mouse handlers use it to refuse dismissal. The frame is not changed later, so the
 * flag must be set before the window is first asked for. A timer drives the credits, while the
 * launch code can report progress through updateStatus.
 */
#include "src/appshell/AboutBox.h"

#include "src/appshell/App.h"
#include "src/appshell/ScrollingCanvasClass2.h"
#include "src/shared/GlobalsModule.h"

#include "platform/core/Color.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/system/Desktop.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/SingleWindow.h"
#include "platform/ui/StaticText.h"

#include <QCoreApplication>
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"
#include "platform/ui/menus/Menus.h"

namespace {
// Also false when there is no App object, so the window then acts as the plain About box.
bool splashShowing()
{
    App *application = App::current();
    return application && application->splash;
}
} // namespace

AboutBox &AboutBox::get() { return singleWindow<AboutBox>(); }

AboutBox::AboutBox()
{
    // The splash is a bare picture; the About box is a dialog with its frame and close button.
    const bool splash = splashShowing();
    applyLayout({.Title = QStringLiteral("About Orvella"), .Width = 400, .Height = 350,
                 .Kind = splash ? WindowKind::PlainBox : WindowKind::MovableModal, .Visible = false,
                 .Resizeable = false, .CloseButton = !splash, .MinimizeButton = false,
                 .Backdrop = Picture::fromResource(230)});
    // The shared look of the three labels; alignment is set separately because it differs between
    // them.
    auto label = [](StaticText *text) {
        text->setTextFont(QStringLiteral("SmallSystem"));
        text->setTextSize(0);
        text->setTextColor(Color(0, 0, 0));
    };
    VLabel = add<StaticText>({.Name = QStringLiteral("VLabel"), .Left = 16, .Top = 29, .Width = 130, .Height = 20});
    VLabel->setTextAlign(StaticText::AlignLeft);
    label(VLabel);
    logoLink = add<Canvas>({.Name = QStringLiteral("logoLink"), .Left = 328, .Top = 266, .Width = 57, .Height = 70});
    // A hot area only: the logo under it is the backdrop's.
    logoLink->setEraseBackground(false);
    ON_EVENT(logoLink, MouseEnter);
    ON_EVENT(logoLink, MouseExit);
    ON_EVENT(logoLink, MouseDown);
    copyrightStatic = add<StaticText>({.Name = QStringLiteral("copyrightStatic"), .Left = 16, .Top = 284,
                                       .Width = 258, .Height = 53});
    copyrightStatic->setMultiline(true);
    copyrightStatic->setTextAlign(StaticText::AlignLeft);
    label(copyrightStatic);
    // Four lines joined by carriage returns, which is why the label is multiline.
    copyrightStatic->setText(QStringLiteral("Written by the Orvella team") + QChar(13)
                             + QStringLiteral("Copyright 2001-2026 Corvane Works") + QChar(13)
                             + QStringLiteral("All rights reserved.") + QChar(13)
                             + QStringLiteral("www.corvaneworks.example"));
    creditCanvas = add<ScrollingCanvasClass2>(
        {.Name = QStringLiteral("creditCanvas"), .Left = 0, .Top = 0, .Width = 400, .Height = 16});
    creditTimer = add<Timer>({.Name = QStringLiteral("creditTimer")});
    ON_EVENT(creditTimer, Action);
    status = add<StaticText>({.Name = QStringLiteral("status"), .Left = 274, .Top = 29, .Width = 111, .Height = 62});
    status->setMultiline(true);
    status->setTextAlign(StaticText::AlignCenter);
    label(status);
}

void AboutBox::updateStatus(const QString &text)
{
    status->setText(text);
    status->Refresh(true);
}

void AboutBox::logoLink_MouseEnter() { logoLink->setMouseCursor(MouseCursor::fromResource(168)); }
void AboutBox::logoLink_MouseExit() { logoLink->setMouseCursor(MouseCursor::Arrow()); }

// Does not ask for the splash flag, so the logo opens the page in both roles. Returning true
// reports the click as handled.
bool AboutBox::logoLink_MouseDown(int, int)
{
    ShowURL(logoLinkAddress);
    return true;
}

void AboutBox::creditTimer_Action()
{
    // One step of the credits for each tick; a period of 20 ms allows at most 50 steps a second.
    creditCanvas->animate();
}

void AboutBox::Event_Open()
{
    // "Orvella version 1.0.0": the application's name, then the word, then the number.
    QString version;
    // Without an App object the version stays empty and the label shows nothing.
    if (App *application = App::current())
        version = QCoreApplication::applicationName() + QStringLiteral(" version ") + application->ShortVersion();
    VLabel->setText(version);
    creditTimer->setMode(Timer::ModeMultiple);
    creditTimer->setPeriod(20);
    // Must follow the lines above, since it overrides the repeating mode. The period stays set,
    // but the credits stand still on the splash.
    if (splashShowing())
        creditTimer->setMode(Timer::ModeOff);
    // Left unplaced: the layer centres it on the screen of the front window when it shows.
}

void AboutBox::Event_Close()
{
    Menus::EnableMenuItems();
    // This reaches beyond the window: while the flag is set, App::Event_OpenDocument queues
    // documents, and once it is cleared it opens them directly.
    if (App *application = App::current())
        application->splash = false;
}

// The result tells whether the key was used: false leaves it unhandled during the launch, true
// follows the closing. Which key it was does not matter.
bool AboutBox::Event_KeyDown(const QString &)
{
    if (splashShowing())
        return false;
    Close();
    return true;
}

bool AboutBox::Event_MouseDown(int, int)
{
    // The same rule as for keys, so a click during the launch cannot take the splash away early.
    if (splashShowing())
        return false;
    Close();
    return true;
}

// Over the backdrop: the program's name and its line, between the shelf and the rule.
void AboutBox::Event_Paint(Graphics &g)
{
    // Font, size and style must be set before StringWidth is called, because the measured width
    // depends on them and centres the text. In a 400 wide window a name 180 wide starts at (400 -
    // 180) / 2 = 110.
    g.setForeColor(Color(91, 70, 54));
    g.setTextFont(QStringLiteral("Times"));
    g.setTextSize(48);
    g.setBold(true);
    const QString name = QStringLiteral("Orvella");
    g.DrawString(name, (Width() - g.StringWidth(name)) / 2, 185);
    // Bold ends here and italic after the second line, so neither style carries over into later
    // drawing with g.
    g.setBold(false);
    g.setTextSize(14);
    g.setItalic(true);
    const QString line = QStringLiteral("one long work, in sections");
    g.DrawString(line, (Width() - g.StringWidth(line)) / 2, 215);
    g.setItalic(false);
}
