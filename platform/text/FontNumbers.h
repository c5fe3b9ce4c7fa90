#pragma once

#include <QString>

// Font family numbers of the classic style-scrap layout, which names a font by number.
//
// Known families (names matched ignoring case, read back in this spelling):
//     0 System    2 New York    3 Geneva    4 Monaco
//    20 Times    21 Helvetica  22 Courier  23 Symbol
// Number 1, the classic "application font", stands for Font "": the field's default font.
//
// Any other name gets a number from a hash of its lower-case form, in 1024 .. 32767, the same on
// every run. The names numbered so far in this process are remembered, so within the process such
// a number reads back as the name first given for it; a number that is neither known nor
// remembered (data from elsewhere) reads back as "", the field's default font. Two names whose
// hashes meet never share a number within one process: the later one takes the next free number.
namespace FontNumbers {

int numberOf(const QString &fontName);
QString nameOf(int fontNumber);
// True for the names a number names in every program: the eight classic families and "".
bool isClassic(const QString &fontName);

} // namespace FontNumbers
