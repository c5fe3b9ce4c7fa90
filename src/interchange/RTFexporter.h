#pragma once

#include "platform/text/StyledText.h"

#include <QString>

// Turns a text and its style runs into one RTF document. Pure: reads its arguments and
// gAutoReduce (added to every run's size), nothing else.
//
// Fonts are numbered from 1 and colours from 0 in order of first use among the runs (font names
// compared ignoring case). Every character is kept: CR, LF and CR LF become "\par "; a character
// of 128 and above is written as its Mac Roman byte ("\'8e") when Mac Roman has it and as
// "\uN?" otherwise (N the signed 16-bit code unit, so a character outside the BMP is written as
// its two surrogates); backslash and braces are escaped. Font names are escaped the same way.
// The stylesheet styles the runs are in (StyleRun::Style) become character styles (\cs from 10,
// in order of first use, described by their first run), and each such run names its own.
namespace RTFexporter {

// The run positions index text; styles' own text is not read. The flag has no effect.
QString convertToRTF(const QString &text, const StyledText &styles, bool flag);
// The same for the runs' own text, read run by run.
QString convertToRTF(const StyledText &styles);

// A 16-bit colour component (read signed or not) scaled to 0 .. 255.
int normalizeColor(int component);

// Font numbers are not turned into names: always "".
QString NumToFont2(int fontNumber);

} // namespace RTFexporter
