#pragma once

#include "src/code_editor_engine/text/DataRange.h"

#include "platform/core/Color.h"

#include <QString>

// One styled run inside a line: a word, one space, one tab or the line end. Its offset is
// relative to the line. It caches its measured width with the font and size it was measured in.
//
// Invariant: width is -1 (not measured) or the width of the segment's display text in lastFont at
// lastSize; hasBackgroundColor is set exactly when the constructor got a non-black background.
class TextSegment : public DataRange {
public:
    enum SegmentType { Text = 0, Space = 1, Tab = 2, LineEnd = 3 };

    TextSegment() : TextSegment(0, 0, Text, Color(), Color(), false, false, false) {}
    TextSegment(int offset, int length, int type, Color textColor, Color backgroundColor, bool bold,
                bool italic, bool underline);

    // A plain segment with every field of this one (a line's own fields are not copied).
    TextSegment Clone() const;
    // Cuts this segment after `length` characters and returns the rest; both become unmeasured.
    // The caller passes 0..length().
    TextSegment SplitAtLength(int length);

    int Type = Text;
    double width = -1;
    QString lastFont;
    double lastSize = 0;
    Color textColor;
    Color backgroundColor;
    bool hasBackgroundColor = false;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
