#pragma once

#include "platform/ui/Window.h"

#include <QString>

class Canvas;
class Graphics;
class ScrollingCanvasClass2;
class StaticText;
class Timer;

// The about window, which is also the launch splash. While the application object's splash flag
// is set it cannot be dismissed; otherwise any key or a click on it closes it. Closing it in
// either role clears the flag.
class AboutBox : public Window {
public:
    // The one instance, made (and opened) when none is open.
    static AboutBox &get();

    AboutBox();

    StaticText *VLabel = nullptr;
    Canvas *logoLink = nullptr;
    StaticText *copyrightStatic = nullptr;
    ScrollingCanvasClass2 *creditCanvas = nullptr;
    Timer *creditTimer = nullptr; // 20 ms; off while the window is the splash
    StaticText *status = nullptr;

    // Shows text in the status line and redraws it at once: the launch runs inside one event,
    // so an ordinary repaint would wait until it is over.
    void updateStatus(const QString &text);

    void logoLink_MouseEnter();
    void logoLink_MouseExit();
    bool logoLink_MouseDown(int x, int y);
    void creditTimer_Action();

    void Event_Open() override;
    void Event_Close() override;
    bool Event_KeyDown(const QString &key) override;
    bool Event_MouseDown(int x, int y) override;
    void Event_Paint(Graphics &g) override;
};

// The page the about box's logo opens.
inline const QString logoLinkAddress = QStringLiteral("https://www.corvaneworks.example/");
