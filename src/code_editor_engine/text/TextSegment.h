#pragma once

#include "src/code_editor_engine/text/DataRange.h"

#include "platform/core/Color.h"

#include <QString>

#include <memory>
#include <vector>

// Where the blocks of a long text word start: starts[k] is the x of the word's code point
// k * kBlock as drawing the whole word places it (starts[0] is 0), total the whole word's width,
// in the font settings named here. Painting and position mapping use it to reach any column of
// the word while measuring at most one block.
struct WordAdvances {
    static constexpr int kBlock = 64;
    QString font;
    double size = 0;
    bool bold = false;
    bool italic = false;
    int length = 0; // the word's length when measured
    std::vector<double> starts;
    double total = 0;
};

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
    // Drops the measured width and what goes with it.
    void forgetWidth()
    {
        width = -1;
        advances.reset();
    }
    // Cuts this segment after `length` characters and returns the rest; both become unmeasured.
    // The caller passes 0..length().
    TextSegment SplitAtLength(int length);

    int Type = Text;
    double width = -1;
    // Set for a long text word once it was measured by blocks (TextLine::blockStarts); shared
    // by copies, dropped with the width.
    std::shared_ptr<const WordAdvances> advances;
    QString lastFont;
    double lastSize = 0;
    Color textColor;
    Color backgroundColor;
    bool hasBackgroundColor = false;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
