#pragma once

#include "platform/text/ChunkedText.h"

#include <QString>

// The text of the one-level undo snapshot. Taken from the text area it shares the area's pieces,
// so a snapshot while typing costs the pieces, not the characters; it is joined into one string
// only when read as one.
class UndoText {
public:
    UndoText() = default;
    UndoText(const QString &text) { text_.assign(text); }
    explicit UndoText(ChunkedText pieces) : text_(std::move(pieces)) {}

    operator QString() const { return text_.String(); }
    QString toString() const { return text_.String(); }
    bool isEmpty() const { return text_.size() == 0; }
    int size() const { return text_.size(); }
    void clear() { text_.assign(QString()); }

    friend bool operator==(const UndoText &a, const QString &b) { return a.text_.size() == b.size() && a.text_.matches(0, b); }
    friend bool operator==(const QString &a, const UndoText &b) { return b == a; }

private:
    ChunkedText text_;
};
