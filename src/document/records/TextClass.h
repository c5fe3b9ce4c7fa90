#pragma once

#include "src/document/records/infoClass.h"

#include "platform/core/Color.h"
#include "platform/text/StyledText.h"

#include <QString>

#include <optional>

// One section of a document. The record owns its styled text and its information record; both
// are values, so no two records ever share them. "None" is an empty optional: a new record has
// no styled text and no information record (the section counter makes the latter on first use).
//
// While the section is shown, the text area holds its live text, selection and scroll position;
// the record keeps what was stored when the section was last left. After every store or load
// `text` equals the plain text of `sText`.
class TextClass {
public:
    QString name;      // unique within the document, letter case ignored
    QString text;      // plain text, markup codes included
    int selStart = 0;  // characters from 0
    int selLength = 0;
    std::optional<StyledText> sText;
    std::optional<infoClass> info;
    int scrollPosition = 0; // first visible line of the text area (0 = top)
    // Colour of the mark at the right end of the section's list row; black means no mark.
    Color bgColor;

    // A new record that shares nothing with this one: the plain fields copied, `info` duplicated
    // (a new, empty record when there is none) and `sText` a new styled text holding copies of
    // the style runs (a new, empty styled text when there is none). The copy never has none.
    TextClass duplicate() const;

    // The list row shows no colour mark.
    bool hasNoRowColor() const { return bgColor == Color(); }

    friend bool operator==(const TextClass &, const TextClass &) = default;
};
