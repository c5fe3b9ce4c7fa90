#pragma once

#include <QString>

#include <functional>
#include <string>

class CodeEditField;

// The script editor's line commands on its code field: the comment toggle, the indents and line
// prefixes. Lines are the field's own (ended by CR, LF or CR LF), and each keeps its own line
// end. Each command changes only the lines the selection touches (a selection ending exactly at
// a line's start includes that line), as one undoable edit, and then selects those lines without
// the last one's line end.
namespace ScriptEditing {

// The comment mark of the script language.
inline constexpr char32_t kCommentMark = U'\'';

// "Uncomment" when the caret's line begins with the mark or the selection holds a line end
// followed by it; else "Comment".
QString commentMenuText(const CodeEditField &field);
// Comments the touched lines, or uncomments them when the first begins with the mark (one mark
// off each line that has one).
void toggleComment(CodeEditField &field);
// Three spaces in front of each touched line, or (left) up to three leading spaces off each.
void indentLeftOrRight(CodeEditField &field, bool left);
// The prefix added to, or (add false) taken off, the touched lines that begin with it (case
// ignored).
void prefixLines(CodeEditField &field, const QString &prefix, bool add);

// The word of line that holds the character at position (counted from 1): the run of
// characters between word boundaries (blanks, brackets, punctuation, quotes, line ends; not tabs,
// letters or digits), a boundary at the line's very start counting as part of the word; blanks
// around it trimmed. A boundary under the position gives the word before it.
QString grabWordFast(const QString &line, int position);

// The edit under all of them: each touched line's text (without its line end) through change.
void editLines(CodeEditField &field, const std::function<std::u32string(const std::u32string &line, int index)> &change);

} // namespace ScriptEditing
