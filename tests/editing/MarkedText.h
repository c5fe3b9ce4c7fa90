#pragma once

#include "src/editing/TextTransforms.h"

#include <QString>

// Texts written for reading in a table: "⏎" is CR, "¶" LF, "␣" a blank, "⇥" a tab; "«" and "»"
// mark the selection ("«»" a caret). A text without marks has its caret at 0.
namespace marked {

inline QString plain(QString text)
{
    text.replace(QStringLiteral("⏎"), QString(QChar(13)));
    text.replace(QStringLiteral("¶"), QString(QChar(10)));
    text.replace(QStringLiteral("␣"), QStringLiteral(" "));
    text.replace(QStringLiteral("⇥"), QStringLiteral("\t"));
    return text;
}

inline Editing::EditedText parse(const QString &written)
{
    QString text = plain(written);
    const int open = int(text.indexOf(QStringLiteral("«")));
    if (open < 0)
        return {text, 0, 0};
    text.remove(open, 1);
    const int close = int(text.indexOf(QStringLiteral("»")));
    text.remove(close, 1);
    return {text, open, close - open};
}

// The text and selection back in the written form.
inline QString show(const Editing::EditedText &edited)
{
    QString text = edited.text;
    text.insert(edited.selStart + edited.selLength, QStringLiteral("»"));
    text.insert(edited.selStart, QStringLiteral("«"));
    text.replace(QChar(13), QStringLiteral("⏎"));
    text.replace(QChar(10), QStringLiteral("¶"));
    text.replace(QChar(32), QStringLiteral("␣"));
    text.replace(QChar(9), QStringLiteral("⇥"));
    return text;
}

} // namespace marked
