#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// File names as the system has them: bytes, most often UTF-8, but any byte but "/" and NUL may
// stand in a name. Qt's own conversion turns a byte that is not UTF-8 into U+FFFD, after which
// the name names another file, or none; these keep every byte. A byte that is not part of valid
// UTF-8 becomes the lone surrogate U+DC80..U+DCFF (0x80..0xFF), which no valid name decodes to,
// and goes back to that byte. Every native path the platform layer hands to the system or takes
// from it goes through them.
namespace NativeName {

QByteArray encode(const QString &name);
QString decode(const QByteArray &bytes);
QString decode(const char *bytes);

// The names of every entry in the folder ("." and ".." left out), in the system's order; none
// when it cannot be read.
QStringList namesIn(const QString &folder);

// The path with every link and "." or ".." resolved, as realpath() gives it; empty when it leads
// nowhere.
QString canonical(const QString &path);

// The name for the eye: each byte that is not UTF-8 shown as U+FFFD.
QString display(const QString &name);

} // namespace NativeName
