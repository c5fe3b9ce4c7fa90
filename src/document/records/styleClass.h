#pragma once

#include "platform/core/Color.h"

#include <QString>

// One named style of a document's stylesheet. The class gives no initial values of its own: a new
// record has empty strings, 0, false, black and `fkey` 0 (the digit-0 shortcut), so code that
// makes a style sets every field it means, `fkey` included.
class styleClass {
public:
    QString textFont;
    int textSize = 0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Color textColor;
    QString name; // compared ignoring letter case
    // Shortcut digit: 0 to 9 gives the style's menu item Command plus that digit; -1, and any
    // other value, gives none.
    int fkey = 0;

    bool hasShortcut() const { return fkey >= 0 && fkey <= 9; }

    friend bool operator==(const styleClass &, const styleClass &) = default;
};

// The style a document has when it has no other: "Normal" in the application's default font and
// size (gDefaultFont, gDefaultSize), black, plain, no shortcut.
styleClass newNormalStyle();
