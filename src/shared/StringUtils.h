#pragma once

#include <QString>

#include <functional>

// Reversing a text, searching it backwards, and free names.
namespace StringUtils {

// The characters in reverse order; a character stored as a surrogate pair stays whole.
QString Reverse(const QString &text);

// The 1-based position of the last occurrence of find that ends at or before position start
// (-1 means the end of source); 0 when there is none. Case is ignored. An empty find, or a start
// beyond the end of source, gives 0.
int InStrReverse(int start, const QString &source, const QString &find);

// name itself when taken(name) is false, else the first of name followed by a blank and 1, 2, ...
// that is not taken.
QString firstFreeName(const QString &name, const std::function<bool(const QString &)> &taken);

} // namespace StringUtils
