/*
 * Checks the script editor's text commands: commenting, indenting, prefixing lines and finding the
 * word at a position. Most tests write text and selection as one string with bars in it, load it
 * into a CodeEditField through setUp, run one command and read the result back through shown. The
 * field keeps the text, selection, undo steps and dirty state between the calls.
 */
#include "src/code_editor_control/CodeEditField.h"
#include "src/scripting/ScriptEditing.h"

#include <gtest/gtest.h>

using namespace ScriptEditing;

namespace {

// "|" marks the selection's start and, when there are two, its end.
void setUp(CodeEditField &f, QString marked)
{
    // The text needs at least one bar. The first is removed before the second is sought, so both
    // offsets fit the plain text: "a|b|" gives start 1, then end 2 in "ab|", a length of 1.
    const int start = int(marked.indexOf('|'));
    marked.remove(start, 1);
    const int end = int(marked.indexOf('|'));
    if (end >= 0)
        marked.remove(end, 1);
    f.setText(marked);
    f.changeSelection(start, end >= 0 ? end - start : 0);
}

QString shown(const CodeEditField &f)
{
    QString t = f.Text();
    // The later bar goes in first, since inserting at the start would shift the end by one. A bare
    // caret shows as "||".
    t.insert(f.SelStart() + f.SelLength(), '|');
    t.insert(f.SelStart(), '|');
    return t;
}

} // namespace

TEST(ScriptEditing, CommentToggleOnLinesAndBlocks)
{
    // The first touched line decides for the whole block. If it has a quote, one is taken from
    // each line that has one; if not, every line gets one, so 'b becomes ''b. Afterwards the
    // touched lines are selected whole.
    const struct { const char *before, *after; } cases[] = {
        {"x = 1|\ry = 2", "|'x = 1|\ry = 2"},
        {"'x = 1|\ry = 2", "|x = 1|\ry = 2"},
        {"''x|", "|'x|"},
        {"a\r|", "a\r|'|"},
        {"a|b\rc\rd|e\rf", "|'ab\r'c\r'de|\rf"},
        {"|'ab\r'c\r'de|\rf", "|ab\rc\rde|\rf"},
        {"|'a\rb|", "|a\rb|"},
        {"|a\r'b|", "|'a\r''b|"},
        {"|one\r|two", "|'one\r'two|"},
        // Lines end as the field counts them, each keeping its own end.
        {"|a\nb\r\nc|\n", "|'a\n'b\r\n'c|\n"},
    };
    for (const auto &c : cases) {
        CodeEditField f;
        setUp(f, QString::fromUtf8(c.before));
        toggleComment(f);
        EXPECT_EQ(shown(f), QString::fromUtf8(c.after)) << c.before;
        EXPECT_TRUE(f.IsDirty() || QString::fromUtf8(c.before).remove('|') == f.Text());
    }
}

TEST(ScriptEditing, OneToggleIsOneUndo)
{
    CodeEditField f;
    setUp(f, "|a\rb\rc|");
    toggleComment(f);
    EXPECT_EQ(f.Text(), "'a\r'b\r'c");
    f.Undo();
    EXPECT_EQ(f.Text(), "a\rb\rc");
}

TEST(ScriptEditing, CommentMenuText)
{
    // In these cases the line where the selection ends sets the title: "co|de\r'x|" ends in a
    // commented line and gives Uncomment.
    const struct { const char *text; const char *menu; } cases[] = {
        {"'note|", "Uncomment"}, {"code|", "Comment"}, {"co|de\r'x|", "Uncomment"}, {"co|de\rx'|", "Comment"},
        {"a|\n'b", "Comment"}, {"a|\n'|b", "Uncomment"},
    };
    for (const auto &c : cases) {
        CodeEditField f;
        setUp(f, QString::fromUtf8(c.text));
        EXPECT_EQ(commentMenuText(f), QString::fromUtf8(c.menu)) << c.text;
    }
}

TEST(ScriptEditing, IndentsChangeOnlyTheTouchedLinesAsOneEdit)
{
    // A step is three spaces. Going left takes what is there up to three, so five spaces leave two
    // and two leave none, and a tab stays. A line touched just at its start, like 5, is indented
    // too.
    const struct { const char *before; bool left; const char *after; } cases[] = {
        {"     x|", true, "|  x|"},
        {"  |", true, "||"},
        {"\tx|", true, "|\tx|"},
        {"a\rb|", false, "a\r|   b|"},
        {"1\r2|2\r3\r4\r|5\r6", false, "1\r|   22\r   3\r   4\r   5|\r6"},
        {"|a\r\nb|\n", true, "|a\r\nb|\n"},
    };
    for (const auto &c : cases) {
        CodeEditField f;
        setUp(f, QString::fromUtf8(c.before));
        // Loading the text is not the edit under test, so the dirty state starts from here.
        f.ResetUndoDirtyFlag();
        indentLeftOrRight(f, c.left);
        EXPECT_EQ(shown(f), QString::fromUtf8(c.after)) << c.before;
    }
    CodeEditField f;
    setUp(f, "a\r|b\rc|\rd");
    f.ResetUndoDirtyFlag();
    indentLeftOrRight(f, false);
    EXPECT_TRUE(f.IsDirty()) << "the dirty state follows the edit";
    EXPECT_TRUE(f.CanUndo());
    f.Undo();
    EXPECT_EQ(f.Text(), "a\rb\rc\rd");
    EXPECT_FALSE(f.IsDirty());
}

TEST(ScriptEditing, PrefixLinesAddsAndRemoves)
{
    CodeEditField f;
    setUp(f, "|a\rb\rc|");
    prefixLines(f, "REM ", true);
    EXPECT_EQ(shown(f), "|REM a\rREM b\rREM c|");
    // Removal ignores letter case and passes over lines without the prefix.
    setUp(f, "|rem a\rb\rREM c|");
    prefixLines(f, "REM ", false);
    EXPECT_EQ(shown(f), "|a\rb\rc|");
}

TEST(ScriptEditing, WordUnderThePointer)
{
    // The positions fit a count from 1: 3 in "ab cd" is the blank, which yields the word before
    // it. An opening parenthesis stays in the word, and a tab does not end it.
    const struct { const char *line; int position; const char *word; } cases[] = {
        {"   appendText(s, x)", 5, "appendText"},
        {"a+b)", 3, "b"},
        {"(abc def", 3, "(abc"},
        {"abc", 3, "abc"},
        {"ab cd", 3, "ab"},
        {"", 1, ""},
        {"x.y\tz", 5, "y\tz"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(grabWordFast(QString::fromUtf8(c.line), c.position), QString::fromUtf8(c.word)) << c.line;
}
