#pragma once

#include <QByteArray>
#include <QString>

class RtfStyledTarget;

namespace RtfImport {

// Whether a file name is read as RTF (".rtf" or ".rtfd", any case).
bool isRtfName(const QString &fileName);

// Whether a file's first bytes begin as RTF does: after a UTF-8 byte-order mark and blanks, "{",
// blanks, then a control word: "{\rtf1" and a header broken over lines, or a fragment without
// the header ("{\pard ...", read in Windows-1252). kHeadBytes is as many as it needs to see.
bool beginsAsRtf(const QByteArray &head);
inline constexpr qint64 kHeadBytes = 256;

// Reads RTF bytes into the target while the "Importing RTF" window shows how far it got.
// Command-period stops the reading; the target keeps the text read so far. The window is
// closed on every way out.
void readRtf(const QByteArray &bytes, RtfStyledTarget &target);

// Reads an RTF file into the target. Returns an error text (empty on success); on failure the
// target is left as it was and no window is open.
QString readRtfFile(const QString &path, RtfStyledTarget &target);

} // namespace RtfImport
