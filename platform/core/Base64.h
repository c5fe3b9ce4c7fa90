#pragma once

#include <QByteArray>
#include <QString>

// Base64 in the standard alphabet with "=" padding.
// lineLength 0 (or less) gives one line; otherwise lines of that many characters joined by LF,
// with no line end after the last.
QString EncodeBase64(const QByteArray &bytes, int lineLength = 0);
// The text is taken as its UTF-8 bytes.
QString EncodeBase64(const QString &text, int lineLength = 0);

// Skips line ends, blanks and every other character outside the alphabet; stops at padding.
// Never fails: damaged input gives whatever bytes its alphabet characters spell.
QByteArray DecodeBase64(const QString &text);
QByteArray DecodeBase64(const QByteArray &text);
