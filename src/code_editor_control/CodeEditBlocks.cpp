#include "src/code_editor_control/CodeEditField.h"

#include "src/code_editor_engine/syntax/HighlightDefinition.h"
#include "src/code_editor_engine/text/CharSelection.h"
#include "src/code_editor_engine/text/CodePoints.h"

#include "platform/ui/Application.h"

namespace {

constexpr std::u32string_view kOpening = U"([{";
constexpr std::u32string_view kClosing = U")]}";

} // namespace

// --- Brackets ------------------------------------------------------------------------------

bool CodeEditField::IsBlockChar(const QString &s)
{
    for (char32_t c : CodePoints::fromQString(s))
        if (IsBlockChar(c))
            return true;
    return false;
}

// The scans read the buffer in blocks rather than character by character: a missing partner is
// known only after the whole text on that side was read.
constexpr int kScanBlock = 1 << 16;

int CodeEditField::PreviousBlockChar(char32_t closing, int offset) const
{
    const size_t kind = kClosing.find(closing);
    if (kind == std::u32string_view::npos)
        return -1;
    const char32_t opening = kOpening[kind];
    int depth = 0;
    for (int end = std::min(offset, TextStorage.Length()); end > 0;) {
        const int start = std::max(0, end - kScanBlock);
        const std::u32string block = TextStorage.getText(start, end - start);
        for (int i = int(block.size()) - 1; i >= 0; --i) {
            const char32_t c = block[size_t(i)];
            if (c == opening) {
                if (depth == 0)
                    return start + i;
                --depth;
            } else if (c == closing) {
                ++depth;
            }
        }
        end = start;
    }
    return -1;
}

int CodeEditField::NextBlockChar(char32_t opening, int offset) const
{
    const size_t kind = kOpening.find(opening);
    if (kind == std::u32string_view::npos)
        return -1;
    const char32_t closing = kClosing[kind];
    int depth = 0;
    const int n = TextStorage.Length();
    for (int start = std::max(0, offset + 1); start < n;) {
        const int end = std::min(n, start + kScanBlock);
        const std::u32string block = TextStorage.getText(start, end - start);
        for (size_t i = 0; i < block.size(); ++i) {
            const char32_t c = block[i];
            if (c == closing) {
                if (depth == 0)
                    return start + int(i);
                --depth;
            } else if (c == opening) {
                ++depth;
            }
        }
        start = end;
    }
    return -1;
}

namespace {

// Marks a found partner: its pixel position for the frame painted with mode 0, else a coloured
// one-character range.
void markPartner(CodeEditField &field, int partner)
{
    if (field.HighlightMatchingBracketsMode == 0) {
        field.XYAtCharPos(partner, field.blockBeginPosX, field.blockBeginPosY);
        return;
    }
    const int line = field.LineNumAtCharPos(partner);
    field.MatchingBlockHighlight = std::make_shared<CharSelection>(partner, 1, line, line, field.BracketHighlightColor);
    field.InvalidateLine(line);
}

} // namespace

void CodeEditField::HighlightOpeningBlock(char32_t closing, int offset)
{
    const int partner = PreviousBlockChar(closing, offset);
    if (partner < 0)
        Beep();
    else
        markPartner(*this, partner);
}

void CodeEditField::HighlightClosingBlock(char32_t opening, int offset)
{
    const int partner = NextBlockChar(opening, offset);
    if (partner >= 0)
        markPartner(*this, partner);
}

void CodeEditField::highlightPartnerOf(int offset)
{
    if (offset < 0 || offset >= TextStorage.Length())
        return;
    const char32_t c = TextStorage.charAt(offset);
    if (!IsBlockChar(c))
        return;
    if (c == U')' || c == U']' || c == U'}')
        HighlightOpeningBlock(c, offset);
    else
        HighlightClosingBlock(c, offset);
}

int CodeEditField::OpeningBlockLineForLine(int line) const { return lines.previousBlockStartLine(line, true); }

// --- Indentation ---------------------------------------------------------------------------

namespace {

// The leading white space of a line, never past its content (the line end excluded).
std::u32string leadingWhitespace(const GapBuffer &buffer, const TextLine &line)
{
    const int end = line.offset + line.length() - line.delimiterLength;
    int i = line.offset;
    while (i < end && CodeEditField::IsWhitespace(buffer.charAt(i)))
        ++i;
    return buffer.getText(line.offset, i - line.offset);
}

} // namespace

QString CodeEditField::GetLine(int line) const
{
    const TextLinePtr tl = lines.getLine(line);
    if (!tl)
        return QString();
    return CodePoints::toQString(TextStorage.getText(tl->offset, tl->length()));
}

QString CodeEditField::indentStr(int count) { return count > 0 ? QString(count, QChar(u'\t')) : QString(); }

namespace {

// The indent a line takes after previous: its white space, one tab deeper per level its block
// start marker asks for, or shallower for a negative count.
std::u32string indentAfter(const GapBuffer &buffer, const TextLine &previous, HighlightDefinition *definition)
{
    std::u32string indent = leadingWhitespace(buffer, previous);
    if (!definition)
        return indent;
    const int d = definition->isBlockStart(buffer.getText(previous.offset, previous.length()));
    if (d > 0)
        indent.append(size_t(d), U'\t');
    else if (d < 0)
        indent.resize(indent.size() > size_t(-d) ? indent.size() - size_t(-d) : 0);
    return indent;
}

// Replaces a whole line by text. Only leading white space changes, so the block flags of that
// line and of the next (whose start the replaced line end touches) stay what the highlighter
// last found, also when the line table re-split them into new objects.
void replaceLine(CodeEditField &f, int index, const TextLinePtr &tl, const std::u32string &text)
{
    struct Flags {
        bool start, end, folded;
    };
    std::optional<Flags> kept[2];
    for (int k = 0; k < 2; ++k)
        if (const TextLinePtr l = f.Lines().getLine(index + k))
            kept[k] = Flags{l->isBlockStart, l->isBlockEnd, l->folded};
    f.Replace(tl->offset, tl->length(), text, -1);
    for (int k = 0; k < 2; ++k) {
        const TextLinePtr l = f.Lines().getLine(index + k);
        if (!l || !kept[k])
            continue;
        l->isBlockStart = kept[k]->start;
        l->isBlockEnd = kept[k]->end;
        l->folded = kept[k]->folded;
    }
}

} // namespace

int CodeEditField::IndentNewLine(int line, const TextLinePtr &tl, bool moveCaret)
{
    if (!AutoIndentNewLines || !tl)
        return 0;
    const TextLinePtr previous = lines.getLine(line - 1);
    if (!previous)
        return 0;
    const std::u32string indent = indentAfter(TextStorage, *previous, mSyntaxDefinition.get());
    if (indent.empty())
        return 0;
    const int caret = mCaretPos;
    replaceLine(*this, line, tl, indent + TextStorage.getText(tl->offset, tl->length()));
    if (moveCaret)
        changeSelection(caret + int(indent.size()), 0);
    return int(indent.size());
}

int CodeEditField::IndentBlockEndLine(int line, bool moveCaret)
{
    if (!AutoIndentNewLines || !mSyntaxDefinition)
        return 0;
    const TextLinePtr tl = lines.getLine(line);
    if (!tl)
        return 0;
    // A block end is told by the words a line starts with: a key typed far beyond them (at the
    // end of a long line) cannot make one, and the line is not read whole at every key.
    if (moveCaret && mCaretPos - tl->offset > kBlockEndReach)
        return 0;
    if (!mSyntaxDefinition->isBlockEnd(TextStorage, tl->offset, tl->length()))
        return 0;
    const std::u32string text = TextStorage.getText(tl->offset, tl->length());
    // The highlighter sets a line's block flags only when it comes to the line, after the key
    // that changed it; the search for the opener starts from this line's flags as its text is now.
    tl->isBlockEnd = true;
    tl->isBlockStart = mSyntaxDefinition->isBlockStart(text) != 0;
    const TextLinePtr opener = lines.getLine(lines.previousBlockStartLine(line, false));
    if (!opener)
        return 0;
    const std::u32string wanted = leadingWhitespace(TextStorage, *opener);
    const std::u32string current = leadingWhitespace(TextStorage, *tl);
    if (wanted == current)
        return 0;
    const int caret = mCaretPos;
    const int restStart = tl->offset + int(current.size());
    const std::u32string rest = TextStorage.getText(restStart, tl->offset + tl->length() - restStart);
    replaceLine(*this, line, tl, wanted + rest);
    if (moveCaret)
        setCaretPos(caret - (int(current.size()) - int(wanted.size())));
    return int(wanted.size());
}

int CodeEditField::ReindentLine(int line)
{
    TextLinePtr tl = lines.getLine(line);
    const TextLinePtr previous = lines.getLine(line - 1);
    if (!tl || !previous)
        return 0;
    const std::u32string own = leadingWhitespace(TextStorage, *tl);
    const int restStart = tl->offset + int(own.size());
    replaceLine(*this, line, tl, TextStorage.getText(restStart, tl->offset + tl->length() - restStart));
    tl = lines.getLine(line);
    const std::u32string indent = indentAfter(TextStorage, *previous, mSyntaxDefinition.get());
    if (indent.empty())
        return 0;
    replaceLine(*this, line, tl, indent + TextStorage.getText(tl->offset, tl->length()));
    return int(indent.size());
}

void CodeEditField::ReindentText(int first, int last)
{
    // No yield inside the loop: nothing may edit or close the field half-way.
    const int caret = mCaretPos;
    mIgnorerepaint = true;
    for (int i = first; i <= last; ++i) {
        if (!lines.getLine(i))
            continue;
        ReindentLine(i);
        IndentBlockEndLine(i, false);
    }
    setCaretPos(std::min(caret, TextStorage.Length()));
    mIgnorerepaint = false;
    Redraw(false);
}

void CodeEditField::ReindentText() { ReindentText(0, lines.Count() - 1); }
