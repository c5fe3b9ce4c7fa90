/*
 * Folds and unfolds brace blocks in small texts and checks which lines stay visible, how rows map
 * to lines, and which messages the line table sends. The fixture loads one text into both the
 * buffer and the line table, then sets the block flags that folding relies on. Tests toggle folds
 * through the table, and some go on to edit the text. A slow walk over the visible flags then
 * serves as the reference for the row mapping.
 */
#include "EngineTestSupport.h"

namespace {

// 0 if a {    opens
// 1   x
// 2   if b {  opens
// 3     y
// 4   }       closes
// 5 }         closes
// 6 z
const QString kBlocks = QStringLiteral("if a {\n  x\n  if b {\n    y\n  }\n}\nz");

// Registers the receiver before the text is set, then clears it after marking, so a test sees just
// the messages its own calls cause. The destructor unregisters it while both the receiver and the
// line table still exist.
struct Folding {
    explicit Folding(const QString &text = kBlocks)
    {
        MessageCenter::registerForMessage(seen, lines);
        buffer.setText(U(text));
        lines.setText(U(text));
        mark();
        seen.clear();
    }
    ~Folding() { MessageCenter::unregisterReceiver(seen); }

    // Block flags as highlighting would set them: "{" opens, "}" closes.
    void mark()
    {
        for (int i = 0; i < lines.Count(); ++i) {
            const TextLinePtr l = lines.getLine(i);
            const std::u32string t = buffer.getText(l->offset, l->length());
            // Both flags are overwritten from the line's text, so a line such as "} else {" closes
            // one block and opens another.
            l->isBlockStart = t.find(U'{') != std::u32string::npos;
            l->isBlockEnd = t.find(U'}') != std::u32string::npos;
        }
    }
    std::vector<bool> visible() const
    {
        std::vector<bool> v;
        for (int i = 0; i < lines.Count(); ++i)
            v.push_back(lines.getLine(i)->visible);
        return v;
    }
    // Flags are not marked again after the edit, so later checks see what the line table itself
    // kept or dropped.
    void replace(int offset, int length, const QString &text)
    {
        buffer.replace(offset, length, U(text));
        lines.replace(offset, length, U(text));
    }

    // Must stay declared before the line table, which is constructed with a reference to it.
    GapBuffer buffer;
    LineManager lines{buffer, 4};
    RecordingReceiver seen;
};

// Row of every line and line of every row, walked the slow way from the visible flags.
void expectRowsMatchFlags(LineManager &lines)
{
    int row = -1;
    int hidden = 0;
    for (int i = 0; i < lines.Count(); ++i) {
        if (lines.getLine(i)->visible) {
            ++row;
            EXPECT_EQ(lines.getNumberOfLinesNeededToView(row), i) << "row " << row;
        } else {
            ++hidden;
        }
        EXPECT_EQ(lines.getNumberOfVisibleLinesUpToLine(i), i - hidden) << "line " << i;
    }
    EXPECT_EQ(lines.invisibleLines(), hidden);
}

} // namespace

TEST(LineFolding, FoldingHidesTheBlockUpToItsClosingLineAndMapsRows)
{
    Folding f;
    EXPECT_EQ(f.lines.getNumberOfLinesNeededToView(100), 100); // no hidden lines: rows are lines
    EXPECT_EQ(f.lines.toggleLineFolding(0), 0);
    EXPECT_EQ(f.visible(), (std::vector<bool>{true, false, false, false, false, false, true}));
    EXPECT_EQ(f.seen.kinds(), std::vector<int>{LineTableMessage::LineCountChanged});
    EXPECT_TRUE(f.lines.getLine(0)->folded);
    EXPECT_EQ(f.lines.invisibleLines(), 5);
    EXPECT_EQ(f.lines.getNumberOfLinesNeededToView(1), 6);
    EXPECT_EQ(f.lines.getNumberOfLinesNeededToView(9), 6); // past the last row: the last line
    EXPECT_EQ(f.lines.getNumberOfVisibleLinesUpToLine(6), 1);
    EXPECT_EQ(f.lines.getNumberOfVisibleLinesUpToLine(3), 0); // hidden: the row above
    expectRowsMatchFlags(f.lines);

    // Toggling the closing line unfolds the same block.
    EXPECT_EQ(f.lines.toggleLineFolding(5), 0);
    EXPECT_EQ(f.lines.invisibleLines(), 0);
    EXPECT_EQ(f.lines.toggleLineFolding(1), -1); // no marker: nothing
}

TEST(LineFolding, UnfoldingAnOuterBlockKeepsANestedFoldFolded)
{
    Folding f;
    f.lines.toggleLineFolding(2);
    f.lines.toggleLineFolding(0);
    f.lines.toggleLineFolding(0);
    EXPECT_EQ(f.visible(), (std::vector<bool>{true, true, true, false, false, true, true}));
    expectRowsMatchFlags(f.lines);
    EXPECT_EQ(f.lines.nextVisibleLine(3), 5);
    EXPECT_EQ(f.lines.previousVisibleLine(4), 2);
}

TEST(LineFolding, UnmatchedMarkersAreClearedWithoutAMessage)
{
    Folding f(QStringLiteral("a {\nb\nc"));
    EXPECT_EQ(f.lines.toggleLineFolding(0), -1);
    EXPECT_FALSE(f.lines.getLine(0)->isBlockStart);
    Folding g(QStringLiteral("a\nb }\nc"));
    EXPECT_EQ(g.lines.toggleLineFolding(1), -1);
    EXPECT_FALSE(g.lines.getLine(1)->isBlockEnd);
    EXPECT_TRUE(f.seen.seen.empty());
    EXPECT_TRUE(g.seen.seen.empty());
}

TEST(LineFolding, BlockSearchesCountNesting)
{
    // 0 a {   1 b {   2 }   3 } else {   4 c   5 }
    Folding f(QStringLiteral("a {\nb {\n}\n} else {\nc\n}"));
    EXPECT_EQ(f.lines.nextBlockEndLine(0, false), 3); // the line with both flags ends it at depth 0
    EXPECT_EQ(f.lines.nextBlockEndLine(1, false), 2);
    EXPECT_EQ(f.lines.nextBlockEndLine(4, false), -1); // not an opening line
    // With true as the second argument the search may start on a line without the marker, here
    // from inside the else block.
    EXPECT_EQ(f.lines.nextBlockEndLine(4, true), 5);
    EXPECT_EQ(f.lines.previousBlockStartLine(5, false), 3);
    EXPECT_EQ(f.lines.previousBlockStartLine(2, false), 1);
    EXPECT_EQ(f.lines.previousBlockStartLine(4, true), 3);
    EXPECT_EQ(f.lines.nextBlockEndLine(99, true), -1);
    EXPECT_EQ(f.lines.previousBlockStartLine(-1, true), -1);
}

TEST(LineFolding, FoldAllUnfoldAllAndReveal)
{
    Folding f;
    f.lines.foldAll();
    EXPECT_TRUE(f.lines.getLine(0)->folded);
    EXPECT_TRUE(f.lines.getLine(2)->folded);
    // Folding two blocks sends two messages, while unfolding both sends one, and unfolding with
    // nothing folded sends none.
    EXPECT_EQ(f.seen.kinds(), (std::vector<int>{1, 1}));
    f.seen.clear();
    f.lines.unfoldAll();
    EXPECT_EQ(f.seen.kinds(), std::vector<int>{1});
    EXPECT_EQ(f.lines.invisibleLines(), 0);
    f.seen.clear();
    f.lines.unfoldAll();
    EXPECT_TRUE(f.seen.seen.empty());

    // A line hidden in a nested fold inside a fold: reveal opens both.
    f.lines.foldAll();
    f.lines.revealLine(3);
    EXPECT_FALSE(f.lines.getLine(0)->folded);
    EXPECT_FALSE(f.lines.getLine(2)->folded);
    EXPECT_EQ(f.lines.invisibleLines(), 0);
}

TEST(LineFolding, NextVisibleLineFromTheHiddenEndLooksBack)
{
    Folding f(QStringLiteral("a\nb {\nc\n}"));
    f.lines.toggleLineFolding(1);
    EXPECT_EQ(f.lines.nextVisibleLine(2), 1);
    EXPECT_EQ(f.lines.nextVisibleLine(0), 0);
    EXPECT_EQ(f.lines.previousVisibleLine(3), 1);
}

TEST(LineFolding, EditsKeepRowsAndHiddenLinesRight)
{
    struct Case {
        const char *name;
        int fold;
        int offset;
        int length;
        QString text;
        bool staysFolded;
    } cases[] = {
        {"Return typed above the fold", 2, 0, 0, QStringLiteral("\n"), true},
        {"a letter typed in a hidden line", 0, 12, 0, QStringLiteral("q"), false},
        {"a letter deleted in a hidden line", 0, 12, 1, QString(), false},
        {"a letter deleted in the last hidden line", 0, 30, 1, QString(), false},
        {"a letter typed in the folded line itself", 0, 1, 0, QStringLiteral("q"), true},
        {"a letter typed below the fold", 0, 33, 0, QStringLiteral("q"), true},
        {"Return typed in a hidden line", 0, 12, 0, QStringLiteral("\n"), false},
        {"Return typed at the end of the folded line", 0, 6, 0, QStringLiteral("\n"), false},
        {"lines removed across the fold's end", 2, 22, 6, QString(), false},
        {"the folded line joined to the line above", 2, 10, 1, QString(), false},
        {"text pasted below the fold", 2, 33, 0, QStringLiteral("1\n2\n"), true},
    };
    for (const Case &c : cases) {
        Folding f;
        f.lines.toggleLineFolding(c.fold);
        // Asking for rows before the edit matters: an answer remembered from the old table would
        // then show up in the row check at the end.
        f.lines.getNumberOfLinesNeededToView(2); // fill the row caches
        f.lines.getNumberOfVisibleLinesUpToLine(5);
        f.replace(c.offset, c.length, c.text);
        EXPECT_EQ(shapes(f.lines), freshScan(f.buffer.getText(0, 999))) << c.name;
        bool anyFolded = false;
        for (int i = 0; i < f.lines.Count(); ++i)
            anyFolded = anyFolded || f.lines.getLine(i)->folded;
        // A fold survives edits above it, below it or within its own opening line, but opens when
        // a hidden line changes or when the opening line is split at its end or joined to the one
        // above.
        EXPECT_EQ(anyFolded, c.staysFolded) << c.name;
        if (!c.staysFolded) {
            EXPECT_EQ(f.lines.invisibleLines(), 0) << c.name;
        }
        expectRowsMatchFlags(f.lines);
    }
}
