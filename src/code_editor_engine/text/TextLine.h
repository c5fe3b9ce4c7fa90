#pragma once

#include "src/code_editor_engine/syntax/DocumentSymbol.h"
#include "src/code_editor_engine/text/TextSegment.h"

#include "platform/core/Dictionary.h"

#include <memory>
#include <string>
#include <vector>

class GapBuffer;
class Graphics;
class HighlightContext;
class Picture;

// The symbols of one line by name, offsets counted from the start of the line.
using LineSymbolTable = CaseInsensitiveDictionary<DocumentSymbol>;

// One line of a field's text: its range in the buffer (offset absolute, length including the line
// end), its words and the state that highlighting, folding and the field keep on it.
//
// Invariant kept by ParseLine and by highlighting: the words lie in text order, none is empty,
// and together they cover 0..length() without gap or overlap (wordsCoverLine() tells whether that
// still holds after an edit changed the length). delimiterLength <= length().
class TextLine : public TextSegment {
public:
    TextLine(int offset, int length, int delimiterLength, int tabWidth);

    // Splits the line into words: runs of text, single spaces, single tabs and the line end
    // (LF, CR or CR LF), each a word of its own, coloured `color`.
    void ParseLine(const GapBuffer &buffer, Color color);
    // The display text of the character at a line-relative offset: " " for a space, TABCHAR for a
    // tab, a pilcrow for a line end when invisibles are shown ("" otherwise), else the character.
    // "" outside the text.
    std::u32string CharToDisplayAt(const GapBuffer &buffer, int offset, bool showInvisible) const;
    // The word under pixel x from the line's left edge, by the widths cached at the last paint; at
    // the border of two words the left one; beyond either end the last word; nullptr for a line
    // without words.
    TextSegment *LocalSegmentForXPos(int x);
    void setTabWidth(int tabWidth);
    // The width of the last paint as whole pixels (the fraction dropped).
    int TotalWidth() const { return int(width); }
    int ScreenWidth() const { return TotalWidth(); }
    // The pixel width of the text from the line start up to the line-relative offset; a negative
    // offset asks for the whole line.
    float TextWidth(const GapBuffer &buffer, Graphics &g, bool showInvisible, int offset);
    // Whether the words still cover exactly 0..length() (an edit changes the length of a line
    // without splitting it again; such a line is split again before it is painted).
    bool wordsCoverLine() const;

    int delimiterLength = 0;
    std::vector<TextSegment> words;
    std::shared_ptr<HighlightContext> Context; // the context in force at the line's end, or nil
    std::shared_ptr<Picture> icon;
    bool showInvisible = false;
    bool highlighted = false;
    std::u32string TABCHAR;
    bool isBlockStart = false;
    bool isBlockEnd = false;
    bool folded = false;
    bool visible = true;
    std::shared_ptr<LineSymbolTable> LineSymbols; // nil before the line is highlighted
    bool isDirty = false;

protected:
    void Event_LengthChanged() override { isDirty = true; }

private:
    void addWord(const TextSegment &segment);
};
