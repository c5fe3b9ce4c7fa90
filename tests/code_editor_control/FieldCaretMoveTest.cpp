/*
 * Checks where a code field's caret and selection end up after arrow-key moves, and what its
 * character scans return. Horizontal moves come from a table, with a new field for each case.
 * Vertical moves run as one script on a single field, so a stage may depend on the selection or
 * scroll position the one before it left. Both go through one helper that holds the modifier keys
 * down around the call, as the move methods take no modifier argument.
 */
#include "FieldTestSupport.h"

#include "platform/ui/Keyboard.h"

#include <QSet>

// 30 characters on three lines: "0123456789\n" (0..10), "abcdefghi\n" (11..20), "ABCDEFGHI".
static const QString kText = QStringLiteral("0123456789\nabcdefghi\nABCDEFGHI");

namespace {

constexpr int S = Keyboard::KeyShift, O = Keyboard::KeyOption, C = Keyboard::KeyCommand;

enum Move { L, R, U, D };

// The modifiers count as held while the local object lives, so it must be named and made before
// the switch. An empty set gives the plain move.
void move(CodeEditField &f, Move m, QSet<int> keys)
{
    Keys held(keys);
    switch (m) {
    case L: f.moveCaretLeft(); break;
    case R: f.moveCaretRight(); break;
    case U: f.moveCaretUp(); break;
    case D: f.moveCaretDown(); break;
    }
}

} // namespace

TEST(FieldCaretMoves, HorizontalMovesWithShiftOptionAndCommand)
{
    struct Step {
        Move m;
        QSet<int> keys;
    };
    struct Case {
        const char *name;
        QString text;
        int start, length, caret; // the caret placed at start first, then the selection set
        std::vector<Step> steps;
        // While Shift extends, CaretPos is expected to stay at the anchor: from 10, two steps left
        // select 8..10 and one step right leaves 9..10, so start 9, length 1, caret 10.
        int selStart, selLength, caretAfter;
    };
    const QString words = QStringLiteral("alpha beta");
    const QString twoSpaces = QStringLiteral("alpha  beta");
    // The second line starts at 11 and its line end is character 20, so Command-Right from 13
    // gives 20, and with Shift selects 7. After Shift-Left from 15, Shift-Command-Right swaps the
    // selected 14..15 for 15..20, because 15 is still the anchor.
    const std::vector<Case> cases = {
        {"right at the end stays", kText, 30, 0, 30, {{R, {}}}, 30, 0, 30},
        {"left at 0 stays", kText, 0, 0, 0, {{L, {}}}, 0, 0, 0},
        {"right collapses a selection to its end", kText, 3, 4, 3, {{R, {O}}}, 7, 0, 7},
        {"left collapses a selection to its start", kText, 3, 4, 3, {{L, {C}}}, 3, 0, 3},
        {"shift-right twice, shift-left once", kText, 10, 0, 10, {{R, {S}}, {R, {S}}, {L, {S}}}, 10, 1, 10},
        {"shift-left twice, shift-right once", kText, 10, 0, 10, {{L, {S}}, {L, {S}}, {R, {S}}}, 9, 1, 10},
        {"shift-left at 0 changes nothing", kText, 0, 0, 0, {{L, {S}}}, 0, 0, 0},
        {"option-right ends the word", words, 0, 0, 0, {{R, {O}}}, 5, 0, 5},
        {"option-right from the space skips the next word", words, 5, 0, 5, {{R, {O}}}, 10, 0, 10},
        {"option-left to the word before", words, 6, 0, 6, {{L, {O}}}, 0, 0, 0},
        {"option-left over two spaces moves one", twoSpaces, 7, 0, 7, {{L, {O}}}, 6, 0, 6},
        {"command-right stops before the line end", kText, 13, 0, 13, {{R, {C}}}, 20, 0, 20},
        {"command-right on the last line reaches the end", kText, 23, 0, 23, {{R, {C}}}, 30, 0, 30},
        {"command-left to the line's first character", kText, 15, 0, 15, {{L, {C}}}, 11, 0, 11},
        {"command wins over option", kText, 13, 0, 13, {{R, {C, O}}}, 20, 0, 20},
        {"shift-command-right selects to the line end", kText, 13, 0, 13, {{R, {S, C}}}, 13, 7, 13},
        {"shift-left then shift-command-right", kText, 15, 0, 15, {{L, {S}}, {R, {S, C}}}, 15, 5, 15},
        {"shift-option-right selects the word", words, 0, 0, 0, {{R, {S, O}}}, 0, 5, 0},
        {"shift-command-left selects to the line start", kText, 15, 0, 15, {{L, {S, C}}}, 11, 4, 15},
    };
    for (const Case &c : cases) {
        TestField f(c.text);
        f.changeSelection(c.start, c.length);
        for (const Step &s : c.steps)
            move(f, s.m, s.keys);
        EXPECT_EQ(f.SelStart(), c.selStart) << c.name;
        EXPECT_EQ(f.SelLength(), c.selLength) << c.name;
        EXPECT_EQ(f.CaretPos(), c.caretAfter) << c.name;
    }
}

TEST(FieldCaretMoves, VerticalMovesKeepTheColumnAndScroll)
{
    // Lines of 10 characters, the fourth a short one.
    QString text;
    for (int i = 0; i < 40; ++i)
        text += (i == 3 ? QStringLiteral("ab") : QStringLiteral("0123456789")) + QChar('\n');
    // Without the last line end there are 40 lines, which makes the lowest scroll position 40 - 10
    // = 30.
    text.chop(1);
    TestField f(text); // 130 pixels high: 10 whole rows
    ASSERT_EQ(f.MaxVisibleLines(), 10);
    auto at = [&](int line, int column) { return f.CharPosAtLineNum(line) + column; };

    f.changeSelection(at(1, 6), 0);
    // Renewed after each caret set by changeSelection, so that the vertical moves aim at this
    // caret's column and not at one left from an earlier stage.
    f.updateDesiredColumn(-1);
    move(f, U, {});
    EXPECT_EQ(f.CaretPos(), at(0, 6));
    move(f, U, {});
    EXPECT_EQ(f.CaretPos(), 0); // above the first line: the start of the text

    f.changeSelection(at(2, 6), 0);
    f.updateDesiredColumn(-1);
    move(f, D, {});
    EXPECT_EQ(f.CaretPos(), at(3, 2)); // the short line's end
    move(f, D, {});
    EXPECT_EQ(f.CaretPos(), at(4, 6)); // the column comes back

    // Shift extends from the anchor; crossing it flips the selection.
    f.changeSelection(at(5, 3), 0);
    f.updateDesiredColumn(-1);
    move(f, D, {S});
    move(f, D, {S});
    EXPECT_EQ(f.SelStart(), at(5, 3));
    EXPECT_EQ(f.SelLength(), 22);
    EXPECT_EQ(f.CaretPos(), at(5, 3));
    move(f, U, {S});
    move(f, U, {S});
    move(f, U, {S});
    EXPECT_EQ(f.SelStart(), at(4, 3));
    EXPECT_EQ(f.SelLength(), 11);
    EXPECT_EQ(f.CaretPos(), at(5, 3));

    // Without Shift a selection collapses, to its start going up and its end going down.
    move(f, D, {});
    EXPECT_EQ(f.CaretPos(), at(5, 3));
    EXPECT_EQ(f.SelLength(), 0);

    // Option moves a screen less one line; Command to either end.
    f.changeSelection(at(0, 1), 0);
    f.updateDesiredColumn(-1);
    move(f, D, {O});
    EXPECT_EQ(f.CaretPos(), at(9, 1));
    move(f, D, {C});
    EXPECT_EQ(f.CaretPos(), f.TextLength());
    EXPECT_EQ(f.ScrollPosition(), 30);
    move(f, U, {C});
    EXPECT_EQ(f.CaretPos(), 0);
    EXPECT_EQ(f.ScrollPosition(), 0);

    // Shift-Down from the last whole row scrolls by one line.
    f.changeSelection(at(9, 0), 0);
    f.updateDesiredColumn(-1);
    move(f, D, {S});
    EXPECT_EQ(f.ScrollPosition(), 1);
}

TEST(FieldScanning, ForwardAndBackwardScansSkipTheirFirstCharacter)
{
    TestField f(QStringLiteral("ab  cd"));
    EXPECT_EQ(f.nextNonAlpha(5), 6);
    EXPECT_EQ(f.previousNonAlpha(1), 0);
    EXPECT_EQ(f.previousNonAlpha(0), 0);
    EXPECT_EQ(f.nextNonWhitespace(1, -1), 4);
    EXPECT_EQ(f.nextNonWhitespace(1, 3), 3);
    // A backward scan starts with the character before the offset and gives the offset after the
    // one it finds: c at 4 is skipped, 3 and 2 are blanks, b at 1 gives 2.
    EXPECT_EQ(f.previousNonWhitespace(5), 2);
    EXPECT_EQ(f.nextAlpha(1), 4);
    EXPECT_EQ(f.previousAlpha(4), 2);
    EXPECT_TRUE(CodeEditField::IsBlockChar(U'{'));
    EXPECT_FALSE(CodeEditField::IsBlockChar(U'<'));
}
