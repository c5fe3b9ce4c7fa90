#pragma once

#include "platform/ui/Window.h"

#include <memory>

class MenuItem;

// A Window-menu entry: the window-list item and the window it brings to the front. The entry
// does not keep the window open: theWindowRef reads as none once the window is gone.
struct windowItemClass {
    std::shared_ptr<MenuItem> theWindowMenuItem;
    WindowRef<Window> theWindowRef;
};
