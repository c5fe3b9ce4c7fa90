#pragma once

#include "platform/text/StyledText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The classic style scrap ('styl'): the style runs of a text, without the text. Big-endian:
//
//   16 bits  number of entries N
//   N entries of 20 bytes:
//     32 bits  start offset of the run
//     16 bits  line height     16 bits  font ascent
//     16 bits  font family number (see FontNumbers)
//      8 bits  face: 1 bold, 2 italic, 4 underline, 8 outline, 16 shadow, 32 condense, 64 extend
//      8 bits  filler (0)
//     16 bits  size in points (0: the field's default)
//     16 bits each  red, green, blue (0 .. 65535)
//
// Start offsets count QString units of the text. For text decoded from a one-byte encoding (the
// classic Mac Roman text of old files) that is the same as the classic byte offset.
namespace StyleScrap {

// One entry per run, empty runs included (they share their start with the next run). Colour
// components are widened as c * 257, so that reading them back (c16 >> 8) is exact. Line height
// and ascent are derived from the size (12 points when the size is 0); readers here ignore them.
// At most 32767 entries are written: the text after the last one keeps its style.
QByteArray write(const StyledText &styled);

// What the scrap cannot carry to a reader in another program.
struct Losses {
    // Runs past the 32767th: their text takes the style of the last entry written.
    int droppedRuns = 0;
    // Fonts outside the classic table, once each: their numbers name them only in this process.
    QStringList unnamedFonts;
    bool any() const { return droppedRuns > 0 || !unnamedFonts.isEmpty(); }
};
// write, telling in *losses what the scrap could not keep.
QByteArray write(const StyledText &styled, Losses *losses);

// The runs of text as the scrap describes them. Never fails: entries past the end of the data are
// ignored, a start below the previous one or past the text is taken as the previous start or the
// text's end, and the first run always begins at 0. Text with no entry at all becomes one
// unstyled run (no runs for an empty text). Font numbers become names through FontNumbers.
StyledText read(const QString &text, const QByteArray &scrap);

// A run's face as the scrap's bits, and back (Bold, Italic, Underline, Outline, Shadow, Condense,
// Extend from the lowest bit up).
quint8 faceOf(const StyleRun &run);
void setFace(StyleRun &run, quint8 face);

} // namespace StyleScrap
