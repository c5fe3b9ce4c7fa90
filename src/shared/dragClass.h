#pragma once

#include "platform/ui/Window.h"

class docWindow;

// The section being dragged between section lists, or the source of the current text selection:
// the document window (none once it has closed) and the section's index in its theText.
struct dragClass {
    WindowRef<docWindow> theDoc;
    int theItem = 0;
};
