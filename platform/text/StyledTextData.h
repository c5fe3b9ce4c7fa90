#pragma once

#include "platform/text/StyledText.h"

#include <QByteArray>

// Styled text in this program's own lossless form, for the clipboard and drags between its
// windows: every run with its font name, size, faces, colour and text, nothing dropped.
// Little to parse and nothing to guess: a reader elsewhere that does not know the form falls back
// to the plain text and the classic style scrap that travel beside it.
//
//   "OVST" and a 32-bit version (1), a 32-bit run count, then per run: the font name and the text
//   as a 32-bit byte count and UTF-8, a 32-bit size, an 8-bit face (the style scrap's bits) and
//   8 bits each of red, green and blue; after the last run, each run's style name (StyleRun::Style)
//   as a byte count and UTF-8, which a reader of the form without them leaves unread. Numbers are
//   big-endian.
namespace StyledTextData {

QByteArray write(const StyledText &styled);
// False, and *styled untouched, for data not in this form or cut short.
bool read(const QByteArray &data, StyledText *styled);

} // namespace StyledTextData
