#pragma once

#include "src/document/records/infoClass.h"

#include "platform/core/Color.h"
#include "platform/text/StyledText.h"

#include <QList>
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
    // the style runs (none when there is none: the text is the record's content).
    TextClass duplicate() const;

    // The same content as other: name, text, styled text and colour; the caret, the scroll place
    // and the counts are no content, and a record without styled text has the runs its text is
    // shown in.
    bool sameContent(const TextClass &other) const
    {
        return name == other.name && text == other.text && bgColor == other.bgColor
               && (!sText || !other.sText || *sText == *other.sText);
    }

    // The list row shows no colour mark.
    bool hasNoRowColor() const { return bgColor == Color(); }

    friend bool operator==(const TextClass &, const TextClass &) = default;
};

// The same sections, in the same order, of the same content (TextClass::sameContent).
inline bool sameContent(const QList<TextClass> &a, const QList<TextClass> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!a[i].sameContent(b[i]))
            return false;
    }
    return true;
}
