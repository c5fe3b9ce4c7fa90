#pragma once

#include "platform/core/Color.h"

#include <QString>

// Character attributes taken by Copy Attributes from the text area's selection and applied by
// Paste Attributes. `textfont` stays empty until something has been copied.
class AttributesClass {
public:
    Color textColor;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString textfont;
    int textsize = 0; // points

    friend bool operator==(const AttributesClass &, const AttributesClass &) = default;
};
