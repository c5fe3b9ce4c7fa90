#pragma once

#include <QString>

// Whole-character steps through a text: a user-perceived character (grapheme cluster: a letter
// with its combining marks, an emoji with its modifiers, a surrogate pair) is never split.
namespace Editing {

// The position after the character that starts at position; the text length at or past the end.
int nextCharacter(const QString &text, int position);
// The position of the character that ends at position; 0 at or before the start.
int previousCharacter(const QString &text, int position);

} // namespace Editing
