/*
 * Checks how the code editing field pairs brackets, marks a bracket's partner, finds the line that
 * opens a block and indents lines. Each test builds its own field, calls one operation and
 * compares offsets, text, caret or beeps with worked-out values. Pairing is also compared with
 * stackPartners, which shares no code with the field. Tests that depend on block structure call
 * flagBlocks after the text is set, and those that depend on markers first attach the definition
 * made by braces. The beep count is shared between tests, so a test that reads it resets it first.
 */
#include "FieldTestSupport.h"

#include "src/code_editor_engine/syntax/HighlightDefinition.h"
#include "src/code_editor_engine/text/CharSelection.h"
#include "src/code_editor_engine/text/CodePoints.h"

#include "platform/ui/Application.h"

#include <random>
#include <vector>

namespace {

// The partner of every bracket by one forward pass with a stack per kind: an independent way to
// pair brackets that counts only a bracket's own kind.
std::vector<int> stackPartners(const std::u32string &text)
{
    // Both strings list the kinds in the same order, so a bracket's index in either one picks the
    // same stack.
    const std::u32string open = U"([{", close = U")]}";
    // -1 stays for characters that are no bracket and for brackets that never find a partner.
    std::vector<int> partner(text.size(), -1);
    std::vector<int> stacks[3];
    for (int i = 0; i < int(text.size()); ++i) {
        if (const auto k = open.find(text[size_t(i)]); k != std::u32string::npos) {
            stacks[k].push_back(i);
        } else if (const auto k2 = close.find(text[size_t(i)]); k2 != std::u32string::npos && !stacks[k2].empty()) {
            // The top of the stack is the nearest opener of this kind still unpaired. In "([)]"
            // the closer at 2 pairs with 0 and the one at 3 with 1, although the pairs cross.
            partner[size_t(i)] = stacks[k2].back();
            partner[size_t(stacks[k2].back())] = i;
            stacks[k2].pop_back();
        }
    }
    return partner;
}

// The markers are regular expressions, hence the escaped braces. indent is the number of levels
// the line after an opening brace gains, or loses when negative.
std::shared_ptr<HighlightDefinition> braces(int indent = 1)
{
    auto d = std::make_shared<HighlightDefinition>();
    d->addBlockStartMarker(QStringLiteral("\\{"), indent);
    d->addBlockEndMarker(QStringLiteral("\\}"));
    return d;
}

} // namespace

TEST(FieldBlocks, PartnerSearches)
{
    struct Case {
        const char *text;
        char bracket;
        int offset;
        int partner;
    } cases[] = {
        {"a(b[c]d)e", ')', 7, 1},  // other kinds between do not count
        {"((x)", ')', 3, 1},       // nesting
        {"(x))", ')', 3, -1},      // no partner
        {"(a\\)b)", ')', 3, 0},    // a backslash escapes nothing
        {"\"(\" )", ')', 4, 1},    // quotes get no special treatment
        {"(x)", '(', 0, 2},
        {"ab{", '{', 2, -1},       // an opening bracket at the end of the text
        {"{ [ ] }", '[', 2, 4},
        {"a)", 'a', 1, -1},        // not a bracket of that side
    };
    for (const Case &c : cases) {
        TestField f(QString::fromUtf8(c.text));
        const char32_t ch = char32_t(c.bracket);
        // Closers search backward and openers forward. The letter goes backward too, to show that
        // a character that is no bracket gets -1.
        const int got = QStringLiteral(")]}").contains(QChar(c.bracket)) || c.bracket == 'a'
                            ? f.PreviousBlockChar(ch, c.offset)
                            : f.NextBlockChar(ch, c.offset);
        EXPECT_EQ(got, c.partner) << c.text;
    }
    TestField f(QStringLiteral("a)"));
    // A closer handed to the forward search finds nothing, even with a ")" further on.
    EXPECT_EQ(f.NextBlockChar(U')', 0), -1);
    EXPECT_FALSE(f.IsBlockChar(QStringLiteral("a")));
    EXPECT_TRUE(f.IsBlockChar(QStringLiteral("]")));
}

TEST(FieldBlocks, PartnersAgreeWithAStackPairingOnRandomTexts)
{
    // The fixed seed gives the same 200 texts in every run, so a failure can be repeated.
    std::mt19937 rng(7);
    // The backslash and the quote are included because neither may change the pairing. Every
    // character is ASCII, so an index into the UTF-32 text is also the offset in the field.
    const std::u32string alphabet = U"()[]{}ab\\\"";
    for (int round = 0; round < 200; ++round) {
        std::u32string text;
        // Lengths run from 0 to 39; an empty text passes with nothing to compare.
        const int n = int(rng() % 40);
        for (int i = 0; i < n; ++i)
            text += alphabet[rng() % alphabet.size()];
        TestField f(CodePoints::toQString(text));
        const std::vector<int> expected = stackPartners(text);
        for (int i = 0; i < n; ++i) {
            const char32_t c = text[size_t(i)];
            if (std::u32string_view(U")]}").find(c) != std::u32string_view::npos) {
                EXPECT_EQ(f.PreviousBlockChar(c, i), expected[size_t(i)]) << CodePoints::toQString(text).toStdString() << " at " << i;
            } else if (std::u32string_view(U"([{").find(c) != std::u32string_view::npos) {
                EXPECT_EQ(f.NextBlockChar(c, i), expected[size_t(i)]) << CodePoints::toQString(text).toStdString() << " at " << i;
            }
        }
    }
}

TEST(FieldBlocks, MarkingThePartnerFramesOrColoursItAndBeepsOnlyForAMissingOpener)
{
    TestField f(QStringLiteral("ab\n(cd)"));
    resetBeepCount();
    f.InvalidateAllLines();
    f.Redraw(false);
    // The closer at 6 has its opener at 3, the first character of the second line. In this mode
    // only the frame's position is recorded and no highlight is made.
    f.HighlightOpeningBlock(U')', 6);
    int x = 0, y = 0;
    f.XYAtCharPos(3, x, y);
    EXPECT_EQ(f.blockBeginPosX, x);
    EXPECT_EQ(f.blockBeginPosY, y);
    EXPECT_FALSE(f.MatchingBlockHighlight);

    // In mode 1 the partner is coloured through a highlight one character long.
    f.HighlightMatchingBracketsMode = 1;
    f.HighlightClosingBlock(U'(', 3);
    ASSERT_TRUE(f.MatchingBlockHighlight);
    EXPECT_EQ(f.MatchingBlockHighlight->offset, 6);
    EXPECT_EQ(f.MatchingBlockHighlight->length(), 1);
    EXPECT_EQ(f.MatchingBlockHighlight->StartLine, 1);
    EXPECT_EQ(f.MatchingBlockHighlight->SelectionColor, Color(255, 255, 0));
    EXPECT_TRUE(f.isLineInvalid(1));
    // Kept to show that marking again puts a new highlight in place of the old one.
    const auto first = f.MatchingBlockHighlight;
    f.HighlightOpeningBlock(U')', 6);
    EXPECT_NE(f.MatchingBlockHighlight, first);
    EXPECT_EQ(f.MatchingBlockHighlight->offset, 3);
    EXPECT_EQ(beepCount(), 0);

    f.HighlightClosingBlock(U'(', 6); // nothing after: silent
    EXPECT_EQ(beepCount(), 0);
    f.HighlightOpeningBlock(U')', 2); // nothing before: one beep
    EXPECT_EQ(beepCount(), 1);
}

TEST(FieldBlocks, TypingABracketMarksItsPartnerForOnePaintAndALoneCloserBeeps)
{
    // Typed through the key handling, on a real picture: the partner's cell is painted in the
    // bracket colour by the next paint only.
    CodeEditField f;
    f.setBounds(0, 0, 200, 60);
    f.setTextSize(12);
    f.setBackColor(Color(255, 255, 255));
    f.setText(QStringLiteral("x = f(a"));
    f.hasFocus = true;
    f.HighlightMatchingBracketsMode = 1;
    f.changeSelection(7, 0);
    resetBeepCount();
    const auto typeKey = [&](const QString &key) {
        Keys none({});
        f.Event_KeyDown(key);
    };
    typeKey(QStringLiteral(")"));
    EXPECT_EQ(beepCount(), 0);
    ASSERT_TRUE(f.MatchingBlockHighlight);
    // The bracket typed at 7 pairs with the opener at 5 in "x = f(a)".
    EXPECT_EQ(f.MatchingBlockHighlight->offset, 5);
    int x = 0, y = 0, x6 = 0;
    f.XYAtCharPos(5, 0, x, y);
    f.XYAtCharPos(6, 0, x6, y);
    // How many pixels of the partner's cell have the bracket colour.
    const auto partnerCell = [&] {
        // Each call is one paint and uses up the mark, so the order of the two checks below
        // matters.
        Picture p(200, 60, 32);
        f.DrawContents(*p.Graphics());
        int n = 0;
        for (int px = x; px < x6; ++px)
            for (int py = 0; py < f.TextHeight(); ++py)
                n += p.Pixel(px, py) == f.BracketHighlightColor ? 1 : 0;
        return n;
    };
    // A third of the cell is enough, which leaves room for the bracket's own strokes over the
    // colour.
    EXPECT_GT(partnerCell(), (x6 - x) * f.TextHeight() / 3);
    EXPECT_EQ(partnerCell(), 0); // the next paint: gone

    // An opening bracket typed before a closing one marks that one.
    f.setText(QStringLiteral("a]"));
    f.changeSelection(0, 0);
    typeKey(QStringLiteral("["));
    ASSERT_TRUE(f.MatchingBlockHighlight);
    // The offset counts in the text after typing: "a]" has become "[a]", so the closer moved from
    // 1 to 2.
    EXPECT_EQ(f.MatchingBlockHighlight->offset, 2);
    EXPECT_EQ(beepCount(), 0);

    // A closing bracket with no opener beeps; another character is silent.
    f.setText(QStringLiteral("abc"));
    f.changeSelection(3, 0);
    typeKey(QStringLiteral("}"));
    EXPECT_EQ(beepCount(), 1);
    typeKey(QStringLiteral("d"));
    EXPECT_EQ(beepCount(), 1);
    // Undo puts the bracket back without a beep.
    f.Undo();
    f.Undo();
    f.Redo();
    EXPECT_EQ(beepCount(), 1);

    // With bracket marking off, nothing is marked.
    f.setText(QStringLiteral("(a"));
    // Clears any earlier mark, so that the last check speaks only for the bracket typed here.
    f.MatchingBlockHighlight.reset();
    f.HighlightMatchingBrackets = false;
    f.changeSelection(2, 0);
    typeKey(QStringLiteral(")"));
    EXPECT_FALSE(f.MatchingBlockHighlight);
}

TEST(FieldBlocks, OpeningBlockLineClimbsNestedBlocks)
{
    TestField f(QStringLiteral("a\nb {\nc {\nd\n}\ne\n}\nf"));
    flagBlocks(f);
    struct Case {
        int line, opener;
    } cases[] = {{0, -1}, {1, -1}, {2, 1}, {3, 2}, {4, 2}, {5, 1}, {6, 1}, {7, -1}, {99, -1}};
    for (const Case &c : cases)
        EXPECT_EQ(f.OpeningBlockLineForLine(c.line), c.opener) << c.line;
}

TEST(FieldIndent, NewLinesTakeTheIndentOfTheLineAbove)
{
    struct Case {
        QString above;
        int markerIndent; // 0: no definition
        QString expected;
    } cases[] = {
        {QStringLiteral("\t\tif x {"), 1, QStringLiteral("\t\t\t")},  // marker +1
        {QStringLiteral("\t\tend {"), -1, QStringLiteral("\t")},      // marker -1
        {QStringLiteral("end {"), -1, QString()},                     // -1 on nothing
        {QStringLiteral("    x = 1"), 1, QStringLiteral("    ")},     // no match: the same spaces
        {QStringLiteral(" \t y {"), 0, QStringLiteral(" \t ")},       // no definition: copied exactly
        {QString(), 1, QString()},                                    // an empty line
    };
    for (const Case &c : cases) {
        TestField f(c.above + QStringLiteral("\nabc"));
        if (c.markerIndent != 0)
            f.setSyntaxDefinition(braces(c.markerIndent));
        // The caret starts before the "a" of "abc", so it must move on by exactly the characters
        // inserted.
        f.setCaretPos(f.CharPosAtLineNum(1));
        const int caret = f.CaretPos();
        // The result is the number of characters inserted: two tabs above and a marker of +1 give
        // 3.
        const int n = f.IndentNewLine(1, f.Lines().getLine(1), true);
        EXPECT_EQ(n, c.expected.size()) << c.above.toStdString();
        EXPECT_EQ(f.GetLine(1), c.expected + QStringLiteral("abc")) << c.above.toStdString();
        EXPECT_EQ(f.CaretPos(), caret + n);
    }
    TestField f(QStringLiteral("\tx\ny"));
    // The first line has no line above to take an indent from.
    EXPECT_EQ(f.IndentNewLine(0, f.Lines().getLine(0), true), 0);
    f.AutoIndentNewLines = false;
    EXPECT_EQ(f.IndentNewLine(1, f.Lines().getLine(1), true), 0);
    EXPECT_EQ(f.Text(), QStringLiteral("\tx\ny"));
    EXPECT_EQ(CodeEditField::indentStr(3), QStringLiteral("\t\t\t"));
    EXPECT_EQ(CodeEditField::indentStr(0), QString());
    // A negative level counts as none.
    EXPECT_EQ(CodeEditField::indentStr(-2), QString());
    // A line number past the end gives an empty string.
    EXPECT_EQ(f.GetLine(5), QString());
}

TEST(FieldIndent, BlockEndLinesMoveBackToTheirOpener)
{
    TestField f(QStringLiteral("\tif {\n\t\tx\n\t\t}x\n"));
    f.setSyntaxDefinition(braces());
    flagBlocks(f);
    f.setCaretPos(f.CharPosAtLineNum(2) + 4); // after "}x"
    // The line goes from two tabs to its opener's one, and the caret keeps its place after "}x",
    // now 3 characters into the line instead of 4.
    EXPECT_EQ(f.IndentBlockEndLine(2, true), 1);
    EXPECT_EQ(f.GetLine(2), QStringLiteral("\t}x\n"));
    EXPECT_EQ(f.CaretPos(), f.CharPosAtLineNum(2) + 3);
    EXPECT_EQ(f.IndentBlockEndLine(2, true), 0); // already aligned

    TestField spaces(QStringLiteral("\tif {\n    }\n"));
    spaces.setSyntaxDefinition(braces());
    flagBlocks(spaces);
    // The result is not the change in length: four spaces become one tab, three characters fewer,
    // and it is still 1.
    EXPECT_EQ(spaces.IndentBlockEndLine(1, false), 1);
    EXPECT_EQ(spaces.GetLine(1), QStringLiteral("\t}\n"));

    TestField plain(QStringLiteral("\tif {\n    }\n"));
    flagBlocks(plain);
    EXPECT_EQ(plain.IndentBlockEndLine(1, false), 0); // no definition
}

TEST(FieldIndent, ReindentTextRebuildsFromThePreviousLineAsOneUndoGroup)
{
    // Each line builds on the one above as already rebuilt: "b {" gets one tab, so "c" gets two,
    // and its "}" returns to one. The line of spaces becomes a single tab.
    TestField f(QStringLiteral("f {\n  a\n   \nb {\nc\n  }\n}\n"));
    f.setSyntaxDefinition(braces());
    flagBlocks(f);
    f.setCaretPos(5);
    // Set before the call; the single Undo below must take back the changes to all the lines.
    f.CurrentEventID = 77;
    f.ReindentText();
    EXPECT_EQ(f.Text(), QStringLiteral("f {\n\ta\n\t\n\tb {\n\t\tc\n\t}\n}\n"));
    EXPECT_EQ(f.CaretPos(), 5);
    f.Undo();
    EXPECT_EQ(f.Text(), QStringLiteral("f {\n  a\n   \nb {\nc\n  }\n}\n"));

    TestField off(QStringLiteral("f {\n}\n"));
    off.setSyntaxDefinition(braces());
    flagBlocks(off);
    // Unlike IndentNewLine, ReindentText still indents with this off, so "}" gains the tab that "f
    // {" calls for. Only the move back to the opener is left out.
    off.AutoIndentNewLines = false;
    off.ReindentText();
    // Block ends stay where the rule put them; the last, empty line copies the one above.
    EXPECT_EQ(off.Text(), QStringLiteral("f {\n\t}\n\t"));
    EXPECT_EQ(off.ReindentLine(0), 0);
}
