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

// The name for the eye: each byte that is not UTF-8 shown as "\x" and its two hexadecimal
// digits ("caf\xE9.ovx"), as the byte it is, in a form that can be typed.
QString display(const QString &name);

// The name as Qt's own conversion gives it, each byte that is not UTF-8 a U+FFFD: what a name
// comes back as from Qt's file dialogs and file URLs.
QString lossy(const QString &name);

// The path a file dialog handed back, with each part that names nothing as it stands taken as
// the one entry of its folder that shows so (display) or that Qt's conversion gives so (lossy);
// proposal, a name the dialog proposed for its last part, counts as such an entry. A part that
// matches none, or several, stays as it stands.
QString fromShown(const QString &path, const QString &proposal = {});

} // namespace NativeName
