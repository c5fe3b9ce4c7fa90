#pragma once

#include <QString>

// Reversing a text and searching it backwards.
namespace StringUtils {

// The characters in reverse order; a character stored as a surrogate pair stays whole.
QString Reverse(const QString &text);

// The 1-based position of the last occurrence of find that ends at or before position start
// (-1 means the end of source); 0 when there is none. Case is ignored. An empty find, or a start
// beyond the end of source, gives 0.
int InStrReverse(int start, const QString &source, const QString &find);

} // namespace StringUtils
