#pragma once

#include "src/code_editor_engine/text/DataRange.h"

#include "platform/core/Color.h"

#include <optional>

class GapBuffer;
class Graphics;
class LineManager;

// Draws blocks of a field's lines onto a page's graphics through the field's own buffer and line
// table (no copy of the text), in the words' colours, optionally wrapped and numbered.
class CodeEditFieldPrinter {
public:
    CodeEditFieldPrinter(Graphics *g, const GapBuffer &storage, LineManager &lines, Color defaultColor,
                         bool displayInvisible);

    // Draws lines range.offset .. range.offset + range.length (all lines without a range) from
    // the top-left (x, y) into a block width by height, and returns the index of the last line
    // drawn; -1 without graphics. The first line is always drawn; each further one only when its
    // first baseline lies within the block and the page.
    int DrawBlock(int x, int y, int width, int height, std::optional<DataRange> range, bool wrap, bool lineNumbers);

    const GapBuffer &TextStorage;
    LineManager &lines;
    Graphics *g;
    Color defaultColor;
    bool displayInvisible;
};
