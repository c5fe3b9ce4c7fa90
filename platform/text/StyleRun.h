#pragma once

#include "platform/core/Color.h"

#include <QString>

// One run of characters sharing one set of attributes: a plain value, copied whole.
//
// A new run is empty and "unstyled": Font "" and Size 0 stand for the default font and size of
// the field that shows the run; black, no face.
// Outline, Shadow, Condense and Extend are the classic face bits beyond the usual three; they are
// kept so that style data read from the classic layout writes back unchanged, and a copy that
// takes only the usual seven attributes drops them.
//
// Style names the stylesheet style that gave the run its attributes ("" for none): the run is in
// that style until one of its attributes is set otherwise. Setters of attributes over a range
// (StyledText's, EditField's) end it for that range; the caller that applies a style names it
// after setting the attributes.
struct StyleRun {
    QString Font;
    int Size = 0; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Outline = false;
    bool Shadow = false;
    bool Condense = false;
    bool Extend = false;
    Color TextColor;
    QString Style;
    QString Text;

    // True when every attribute but the text is the same, the style included.
    bool sameStyle(const StyleRun &other) const
    {
        return Font == other.Font && Size == other.Size && Bold == other.Bold
            && Italic == other.Italic && Underline == other.Underline && Outline == other.Outline
            && Shadow == other.Shadow && Condense == other.Condense && Extend == other.Extend
            && TextColor == other.TextColor && Style == other.Style;
    }

    friend bool operator==(const StyleRun &a, const StyleRun &b)
    {
        return a.sameStyle(b) && a.Text == b.Text;
    }
};
