#pragma once

#include "platform/ui/Window.h"

class ProgressBar;
class StaticText;

// The small window that shows how far an RTF import has got. One at a time; each import
// creates it and closes it.
class rtfProgressWindow : public Window {
public:
    // The open window, or a new one (which shows itself at once).
    static rtfProgressWindow &get();
    // Whether one is open.
    static bool isOpen();

    rtfProgressWindow();
    // Places the window 20 pixels below and right of the window behind it.
    void Event_Open() override;

    ProgressBar *Progress = nullptr;
    StaticText *StaticText2 = nullptr;
};
