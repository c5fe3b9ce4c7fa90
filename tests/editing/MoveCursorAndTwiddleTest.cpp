/*
 * Checks the offsets that Editing::moveCursor returns and the swap that Editing::twiddle makes in
 * a document window. The first two tests walk tables of rows, each giving a text, a starting point
 * and the expected outcome. Offsets and lengths count UTF-16 units, so an emoji adds two. The last
 * test follows one swap through styles, the changed flag, undo and redo, so its steps depend on
 * their order.
 */
#include "EditingTestSupport.h"

namespace {

const QString CR(QChar(13));
const QString kEmoji = u"\U0001F600"_qs; // two UTF-16 units, one character

struct MoveRow {
    QString text;
    const char *direction;
    int position;
    int expected;
};

} // namespace

TEST_F(EditingTest, MoveCursorLineAndWordMoves)
{
    // From 5, the blank after "hello", wordforward passes the blank and "world" and lands on 12,
    // the same as from 6. In "one", CR, "two", CR, "three" the returns sit at 3 and 7: startline
    // from 5 gives 4, just past a return, while endline from 4 gives 7, the return itself.
    const QList<MoveRow> rows = {
        {"hello world again", "wordforward", 0, 6},
        {"hello world again", "wordforward", 6, 12},
        {"hello world again", "wordforward", 5, 12},
        {"hello world again", "wordforward", 12, 17},
        {"hello world again", "WordForward", 17, 17},
        {"end. Next", "wordforward", 1, 4},
        {"a,b c", "wordforward", 0, 4},
        {"hello world", "wordbackward", 11, 6},
        {"hello world", "wordbackward", 6, 0},
        {"hello world", "wordbackward", 5, 0},
        {"hello world", "wordbackward", 0, 0},
        {"end. Next", "wordbackward", 5, 4},
        {"   ", "wordforward", 0, 3},
        {"   ", "wordbackward", 3, 0},
        {"one" + CR + "two" + CR + "three", "startline", 5, 4},
        {"one" + CR + "two" + CR + "three", "startline", 4, 4},
        {"one" + CR + "two", "startline", 2, 0},
        {"one" + CR + "two", "startline", 0, 0},
        {"one" + CR + "two" + CR + "three", "endline", 4, 7},
        {"one" + CR + "two" + CR + "three", "endline", 7, 7},
        {"one" + CR + "two", "endline", 5, 7},
        // Whole characters: the emoji is passed as one.
        {"ab " + kEmoji + kEmoji, "wordbackward", 7, 3},
        {kEmoji + " x", "wordforward", 0, 3},
        {"x " + kEmoji, "wordbackward", 4, 0},
        {kEmoji + kEmoji, "wordbackward", 4, 0},
    };
    docWindow *w = shownDocument(QString());
    for (const MoveRow &row : rows) {
        // The two-argument arg() fills %1 and %2 in one pass, so a percent sign in the row's text
        // is not taken for a placeholder.
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(row.text, QLatin1String(row.direction)).arg(row.position).toStdString());
        w->wpText->setText(row.text);
        EXPECT_EQ(Editing::moveCursor(*w, QLatin1String(row.direction), row.position), row.expected);
    }
    // Another direction gives the selection start, whatever the position.
    w->wpText->setText(QStringLiteral("hello"));
    // The selection start 2 differs from the position 4 passed below, so the result shows which of
    // them was used.
    w->wpText->setSelStart(2);
    EXPECT_EQ(Editing::moveCursor(*w, QStringLiteral("sideways"), 4), 2);
    // The call only returns an offset; selection and text stay as they were.
    EXPECT_EQ(w->wpText->SelStart(), 2);
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("hello"));
}

struct TwiddleRow {
    QString text;
    int selStart;
    int selLength;
    QString expected;
    int selStartAfter;
    int selLengthAfter;
};

TEST_F(EditingTest, TwiddleSwapsWholeCharactersAroundTheInsertionPoint)
{
    // At either end of the text the two nearest characters swap. With "c" selected in "abcd" (2,
    // 1), it trades places with "b" and the selection follows it to 1. A caret between "a" and the
    // emoji moves from 1 to 2, staying between the swapped pair.
    const QList<TwiddleRow> rows = {
        {"ab", 0, 0, "ba", 0, 0},
        {"ab", 2, 0, "ba", 2, 0},
        {"abc", 1, 0, "bac", 1, 0},
        {"abcd", 2, 1, "acbd", 1, 1},
        {"abcd", 1, 3, "acbd", 1, 3},
        {"ab", 0, 1, "ba", 0, 1},
        {"a" + kEmoji + "b", 1, 0, kEmoji + "ab", 2, 0},
        {"a" + kEmoji, 3, 0, kEmoji + "a", 3, 0},
        {"a" + kEmoji + "b", 1, 2, kEmoji + "ab", 0, 2},
    };
    for (const TwiddleRow &row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        docWindow *w = shownDocument(row.text, row.selStart, row.selLength);
        Editing::twiddle(*w);
        EXPECT_EQ(w->wpText->Text(), row.expected);
        EXPECT_EQ(w->wpText->SelStart(), row.selStartAfter);
        EXPECT_EQ(w->wpText->SelLength(), row.selLengthAfter);
        w->dontSave = true;
        w->Close();
    }
}

TEST_F(EditingTest, TwiddleKeepsStylesInPlaceAndUndoes)
{
    docWindow *w = shownDocument(QStringLiteral("ab"));
    // Only "a" is bold, so after the swap bold at offset 0 belongs to "b": styles stay with the
    // position, not the letter.
    w->wpText->setBold(0, 1, true);
    w->wpText->setSelStart(0);
    // Cleared after the setup edits, so the flag checked below can only come from the swap.
    w->textHasChanged(false);
    Editing::twiddle(*w);
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("ba"));
    EXPECT_TRUE(w->wpText->StyledText(0, 1).StyleRun(0).Bold);
    EXPECT_FALSE(w->wpText->StyledText(1, 1).StyleRun(0).Bold);
    EXPECT_TRUE(w->textHasChanged());

    Editing::doUndo(*w);
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("ab"));
    EXPECT_TRUE(w->wpText->StyledText(0, 1).StyleRun(0).Bold);
    Editing::doRedo(*w);
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("ba"));
}
