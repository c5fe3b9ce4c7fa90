/*
 * Rewrites whole lines of a code field around its selection, and finds the word at a place in a
 * line. The comment, indent and prefix commands each hand editLines a function for one line's
 * text. editLines works out the touched lines, runs that function over them and puts the result
 * back with a single Replace. Offsets index the text32 copy taken beforehand, so they hold only
 * until that Replace.
 */
#include "src/scripting/ScriptEditing.h"

#include "src/code_editor_control/CodeEditField.h"

#include <algorithm>

namespace ScriptEditing {

namespace {

struct Block {
    int first = 0, last = 0;
    int start = 0; // offset of the first line
    int end = 0;   // offset just past the last line's text, before its line end
};

// Where a line's text ends inside [from, to): before a CR LF, CR or LF at the end.
int textEnd(const std::u32string &all, int from, int to)
{
    // LF goes before CR so that a CR LF loses both; tested the other way round, its CR would stay.
    // For "ab\r\n" from 0 to 4 the result is 2.
    if (to > from && all[size_t(to - 1)] == U'\n')
        --to;
    if (to > from && all[size_t(to - 1)] == U'\r')
        --to;
    return to;
}

int lineStart(const CodeEditField &field, int line, int length)
{
    // A line the field has no position for counts as starting at the text's end.
    const int at = field.CharPosAtLineNum(line);
    return at < 0 ? length : at;
}

Block touchedLines(const CodeEditField &field, const std::u32string &all)
{
    const int length = int(all.size());
    Block b;
    b.first = field.LineNumAtCharPos(field.SelStart());
    b.last = field.LineNumAtCharPos(std::min(field.SelStart() + field.SelLength(), length));
    b.start = lineStart(field, b.first, length);
    const int next = b.last + 1 < const_cast<CodeEditField &>(field).Lines().Count() ? lineStart(field, b.last + 1, length) : length;
    b.end = textEnd(all, lineStart(field, b.last, length), next);
    return b;
}

bool beginsWithMark(const std::u32string &s) { return !s.empty() && s.front() == kCommentMark; }

} // namespace

void editLines(CodeEditField &field, const std::function<std::u32string(const std::u32string &, int)> &change)
{
    const std::u32string all = field.text32();
    const Block b = touchedLines(field, all);
    std::u32string out;
    int index = 0;
    int pos = b.start;
    while (true) {
        // One line: its text up to its line end, then the line end itself, kept as it is.
        int textTo = pos;
        while (textTo < b.end && all[size_t(textTo)] != U'\r' && all[size_t(textTo)] != U'\n')
            ++textTo;
        out += change(all.substr(size_t(pos), size_t(textTo - pos)), index++);
        // Tested before a line end is read, so the last touched line's own line end is left out.
        // An empty block still calls change once, which is how an empty line gets a mark or an
        // indent.
        if (textTo >= b.end)
            break;
        int after = textTo + 1;
        if (all[size_t(textTo)] == U'\r' && after < int(all.size()) && all[size_t(after)] == U'\n')
            ++after;
        out += all.substr(size_t(textTo), size_t(after - textTo));
        pos = after;
    }
    const std::u32string old = all.substr(size_t(b.start), size_t(b.end - b.start));
    // When change left the lines as they were (indenting left with no leading spaces), the field
    // gets no edit, but the selection is still set to the lines.
    if (out != old)
        field.Replace(b.start, b.end - b.start, out, -1);
    field.changeSelection(b.start, int(out.size()));
}

QString commentMenuText(const CodeEditField &field)
{
    // Asked at every key (the menus are brought up to date after each edit): only the characters
    // it looks at are read, never the whole text.
    const GapBuffer &text = field.Storage();
    const int length = text.Length();
    const int line = field.LineNumAtCharPos(field.SelStart());
    const int from = lineStart(field, line, length);
    if (from < length && text.charAt(from) == kCommentMark)
        return QStringLiteral("Uncomment");
    const int s = field.SelStart(), e = std::min(length, s + field.SelLength());
    // The mark must lie inside the selection too, hence i + 1 < e. In a CR LF it is the LF that
    // meets the mark, one step after the CR.
    for (int i = s; i + 1 < e; ++i) {
        const char32_t c = text.charAt(i);
        if ((c == U'\r' || c == U'\n') && text.charAt(i + 1) == kCommentMark)
            return QStringLiteral("Uncomment");
    }
    return QStringLiteral("Comment");
}

void toggleComment(CodeEditField &field)
{
    const std::u32string all = field.text32();
    const Block b = touchedLines(field, all);
    // The first line decides once for the whole block. Lines "a" and "'b" become "'a" and "''b",
    // and a second toggle gives back "a" and "'b".
    const bool uncomment = b.start < int(all.size()) && all[size_t(b.start)] == kCommentMark;
    editLines(field, [uncomment](const std::u32string &line, int) {
        if (!uncomment)
            return kCommentMark + line;
        return beginsWithMark(line) ? line.substr(1) : line;
    });
}

void indentLeftOrRight(CodeEditField &field, bool left)
{
    editLines(field, [left](const std::u32string &line, int) {
        if (!left)
            return U"   " + line;
        size_t spaces = 0;
        while (spaces < 3 && spaces < line.size() && line[spaces] == U' ')
            ++spaces;
        return line.substr(spaces);
    });
}

void prefixLines(CodeEditField &field, const QString &prefix, bool add)
{
    const QList<uint> ucs = prefix.toUcs4();
    const std::u32string p(ucs.begin(), ucs.end());
    const QString lowered = prefix.toLower();
    editLines(field, [&](const std::u32string &line, int) {
        if (add)
            return p + line;
        const std::u32string head = line.substr(0, p.size());
        const QString headText = QString::fromUcs4(head.data(), qsizetype(head.size()));
        // Some letters become two characters in lower case, so a line shorter than the prefix
        // could still match; the size check keeps substr within the line.
        return headText.toLower() == lowered && head.size() == p.size() ? line.substr(p.size()) : line;
    });
}

namespace {
bool isBoundary(QChar c)
{
    static const QString boundaries = QStringLiteral(" ()<>[].-,/?=+_*&^%$#@!|\\{}'\"\r\n");
    return boundaries.contains(c);
}
} // namespace

QString grabWordFast(const QString &line, int position)
{
    const int n = int(line.size());
    if (n == 0)
        return QString();
    const int ref = std::clamp(position - 1, 0, n - 1);
    // ref, an index from 0, is passed on as a position from 1, which means one character to the
    // left. In "foo (bar)" position 5 is the bracket; two such steps reach the last "o" and give
    // "foo".
    if (ref > 0 && isBoundary(line[ref]))
        return grabWordFast(line, ref); // the word just before the boundary
    int start = 0;
    // Index 0 is not tested, so start stays 0 there: "(ab" at position 2 gives "(ab".
    for (int i = ref; i > 0; --i) {
        if (isBoundary(line[i])) {
            start = i + 1;
            break;
        }
    }
    int end = n;
    for (int j = ref + 1; j < n; ++j) {
        if (isBoundary(line[j])) {
            end = j;
            break;
        }
    }
    return line.mid(start, end - start).trimmed();
}

} // namespace ScriptEditing
