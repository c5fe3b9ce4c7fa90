/*
 * Checks the rules of the game through an open window: which column a click hits, how cells are
 * weighed, which column the computer picks, how a piece falls and how a game ends. Boards are laid
 * out with setBoard or played by keys, and the results are read from the C4Module globals. The
 * user's fall and the computer's reply are both over when key or click returns, since the
 * fixture's timer moves the stopped tick clock on meanwhile. Cells are indexed column first, then
 * row, with row 0 at the top, so pieces land from row 6 upwards.
 */
#include "GameTestSupport.h"

#include "platform/testing/TestResponder.h"

using namespace C4Module;

namespace {

using RulesTest = GameWindowTest;

// The three values hang together: seven cells of 13 make the 91 of the board, and the 9 pixels
// left of 100 give an offset of 4 on the left. At 150 they are 7 * 20 = 140, with 5 on either
// side.
TEST_F(RulesTest, TheBoardGeometryFollowsTheCanvasWidthOnly)
{
    EXPECT_EQ(std::tuple(c4CellSize, c4BoardSize, c4Offset), std::tuple(13, 91, 4));
    window->setBounds(window->Left(), window->Top(), 300, 250); // the canvas keeps its 100 pixels
    EXPECT_EQ(window->GameCanvas->Width(), 100);
    EXPECT_EQ(std::tuple(c4CellSize, c4BoardSize, c4Offset), std::tuple(13, 91, 4));

    // The window has to grow with the canvas, and the values are read only after both changes. The
    // window's own width of 320 does not enter into them.
    window->GameCanvas->setWidth(150);
    window->setWidth(320);
    EXPECT_EQ(std::tuple(c4CellSize, c4BoardSize, c4Offset), std::tuple(20, 140, 5));
}

// Column c lies between the lines at 4 + 13 * c and 17 + 13 * c, and a click on a line belongs to
// neither neighbour. So 5 and 16 hit column 0, 17 hits nothing and 18 hits column 1; the last line
// is at 95.
TEST_F(RulesTest, AClickHitsTheColumnStrictlyBetweenItsLinesWhateverItsHeight)
{
    struct Case {
        int x;
        int column;
    };
    const Case cases[] = {{0, Empty}, {4, Empty},  {5, 0},  {16, 0},     {17, Empty}, {18, 1},
                          {30, Empty}, {50, 3},    {56, Empty}, {94, 6}, {95, Empty}, {99, Empty}};
    for (const Case &c : cases) {
        // Heights above and below the 100-pixel canvas are included, because only x may decide the
        // column.
        for (int y : {-40, 0, 50, 300}) {
            // A new game for each click keeps the counts below at 0 or 2 and the bottom cell free.
            c4initGame();
            EXPECT_EQ(c4ColumnClick(c.x, y), c.column) << "x " << c.x << " y " << y;
            click(c.x, y);
            if (c.column == Empty) {
                EXPECT_EQ(c4TurnCount, 0) << "x " << c.x;
            } else {
                // Two moves, as the computer has replied before click returns.
                EXPECT_EQ(c4TurnCount, 2) << "x " << c.x;
                EXPECT_EQ(c4Board[c.column][6], User) << "x " << c.x;
            }
        }
    }
}

TEST_F(RulesTest, AClickOrKeyOnAFullColumnPlaysNothing)
{
    // Column 2 is full, with colours alternating so that no four stands in it.
    setBoard({"..X....", "..O....", "..X....", "..O....", "..X....", "..O....", "..X...."});
    const GameState before = GameState::now();
    // 32 lies inside column 2 (31 to 42), so it is the full column and not a missed click that
    // gives Empty.
    EXPECT_EQ(c4ColumnClick(32, 10), Empty);
    click(32, 10);
    key("3");
    EXPECT_EQ(GameState::now(), before);
    EXPECT_TRUE(sounds.isEmpty());
}

// The first neighbour of the same colour adds 10, the second 100 and the third 1000; a fourth adds
// nothing. The starting cell itself is not counted, so "X.XXX.." gives 0 although it holds four of
// the user's pieces.
TEST_F(RulesTest, ARunCountsNeighboursUpToTheFirstGapOrEdge)
{
    struct Case {
        std::array<const char *, 7> rows;
        int value; // of the user's run from (0, 6) to the right
    };
    const Case cases[] = {
        {{".......", ".......", ".......", ".......", ".......", ".......", "......."}, 0},
        {{".......", ".......", ".......", ".......", ".......", ".......", ".O....."}, 0},
        {{".......", ".......", ".......", ".......", ".......", ".......", ".X....."}, 10},
        {{".......", ".......", ".......", ".......", ".......", ".......", ".XX...."}, 110},
        {{".......", ".......", ".......", ".......", ".......", ".......", ".XXX..."}, 1110},
        {{".......", ".......", ".......", ".......", ".......", ".......", ".XXXX.."}, 1110},
        {{".......", ".......", ".......", ".......", ".......", ".......", ".X.XX.."}, 10},
        {{".......", ".......", ".......", ".......", ".......", ".......", ".XOX..."}, 10},
        {{".......", ".......", ".......", ".......", ".......", ".......", "X.XXX.."}, 0},
    };
    for (const Case &c : cases) {
        setBoard(c.rows);
        EXPECT_EQ(c4CheckRow(User, 0, 6, 1, 0), c.value) << c.rows[6];
    }
    setBoard({".......", ".......", ".......", ".......", ".......", ".......", "...XXXX"});
    // From (4, 6) only columns 5 and 6 are left, hence 10 + 100.
    EXPECT_EQ(c4CheckRow(User, 4, 6, 1, 0), 110); // the edge of the board ends the run
    // Cells off the board read as Empty, which lets a run end at the edge in the same way as at a
    // gap.
    EXPECT_EQ(c4Check(7, 6), Empty);
    EXPECT_EQ(c4Check(-1, 6), Empty);
    EXPECT_EQ(c4Check(3, 7), Empty);
    EXPECT_EQ(c4Check(3, 6), User);
}

// A threat by the other side weighs as much as a chance of one's own, so blocking and building
// compete on equal terms. The result must be 1110 whichever side asks and whichever side owns the
// three pieces.
TEST_F(RulesTest, ThreePiecesWeighTheSameInEachOfTheEightDirectionsForEitherSide)
{
    const int directions[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {-1, 1}, {1, -1}};
    for (const auto &d : directions) {
        for (int owner : {User, Computer}) {
            for (auto &column : c4Board)
                column.fill(Empty);
            // Starting from the centre (3, 3), three steps reach index 0 or 6 at most, so the
            // pieces stay on the board in all eight directions.
            for (int step = 1; step <= 3; ++step)
                c4Board[3 + step * d[0]][3 + step * d[1]] = owner;
            EXPECT_EQ(c4CheckAllDirections(Computer, 3, 3), 1110) << d[0] << "," << d[1] << " owner " << owner;
            EXPECT_EQ(c4CheckAllDirections(User, 3, 3), 1110) << d[0] << "," << d[1] << " owner " << owner;
            // The first argument is a starting sum: 5 + 1110.
            EXPECT_EQ(c4CheckSeq(5, owner, 3, 3), 1115);
        }
    }
}

// A weight belongs to the cell where the next piece of that column would come to rest, not to the
// column as a whole. Equal weights go to the lowest column number.
TEST_F(RulesTest, WeightsAreTakenAtTheLandingCellsAndTheLeftmostBestIsChosen)
{
    // Up and to the right of column 0's landing cell (0, 6) lie three of the user's pieces.
    setBoard({".......", ".......", ".......", "...X...", "..XO...", ".XOO...", ".OOO..."});
    c4BuildWeights(Computer);
    // At least, not exactly, 1110: the computer's own three on the bottom row also begin right
    // beside (0, 6).
    EXPECT_GE(c4Weights[0], 1110);
    EXPECT_EQ(c4PickMove(Computer), 0);

    setBoard({".......", ".......", ".......", ".......", ".......", ".......", "......."});
    EXPECT_EQ(c4PickMove(Computer), 0); // seven equal weights
    // The weights of the board before are gone although only c4PickMove was called, so it builds
    // them anew itself.
    EXPECT_EQ(c4Weights, (std::array<int, 7> {0, 0, 0, 0, 0, 0, 0}));

    // A full column gets -50000, far below the others here. Column 1 is picked because its landing
    // cell (1, 6) touches pieces of column 0.
    setBoard({"X......", "O......", "X......", "O......", "X......", "O......", "X......"});
    c4BuildWeights(Computer);
    EXPECT_EQ(c4Weights[0], -50000);
    EXPECT_EQ(c4PickMove(Computer), 1);
}

// After the user's piece at (3, 6), the landing cells (2, 6), (3, 5) and (4, 6) each have it as a
// neighbour and weigh 10. The leftmost of the three wins, so the reply goes to column 2.
TEST_F(RulesTest, TheComputerAnswersTheMiddleColumnOnItsLeft)
{
    key("4");
    EXPECT_EQ(c4Board[3][6], User);
    EXPECT_EQ(c4Board[2][6], Computer);
    EXPECT_EQ(c4Weights[2], 10);
    EXPECT_EQ(c4Weights[3], 10);
    EXPECT_EQ(c4Weights[4], 10);
    EXPECT_EQ(c4TurnCount, 2);
    EXPECT_EQ(c4TurnColor, User);
    // The history counts moves from 1 but holds columns from 0.
    EXPECT_EQ(c4GameHistory[1], 3);
    EXPECT_EQ(c4GameHistory[2], 2);
    EXPECT_EQ(sounds, QStringList({"Click", "Click"}));
}

// The timer advances the clock by one tick and then calls onTick, so the list below holds one
// sample of the board a tick.
TEST_F(RulesTest, APieceFallsThroughEachEmptyCellForTwoTicks)
{
    setBoard({".......", ".......", ".......", ".......", ".......", "...O...", "...X..."});
    QList<int> shownRows; // the row of column 3 that holds the falling piece, at each tick
    onTick = [&] {
        // Only rows 0 to 4 are searched, since rows 5 and 6 of this column hold pieces from the
        // start.
        for (int r = 0; r < 5; ++r) {
            if (c4Board[3][r] != Empty) {
                shownRows << r;
                return;
            }
        }
        shownRows << -1;
    };
    const qint64 start = Ticks();
    key("4");
    // The user's piece passes rows 0 to 4 of column 3, then the computer's reply falls elsewhere.
    EXPECT_EQ(shownRows.mid(0, 10), QList<int>({0, 0, 1, 1, 2, 2, 3, 3, 4, 4}));
    EXPECT_EQ(c4Board[3][4], User);
    EXPECT_EQ(c4Board[3][3], Empty);
    // Five empty cells for the user's piece, and the reply's column had seven or six.
    const int replyColumn = c4GameHistory[4];
    // c4TopPiece now gives the row above the reply. A reply resting in row 6 leaves 5, and 5 + 2 =
    // 7 cells passed; one in row 5 leaves 4, so 6 cells.
    const int replyCells = replyColumn == 3 ? 4 : c4TopPiece(replyColumn) + 2;
    EXPECT_EQ(Ticks() - start, 2 * (5 + replyCells));
}

// A board on which one move of the user completes four, with the new piece at one end of the line.
// The row must be the landing row of the column, which the test asserts before it plays.
struct WinCase {
    const char *name;
    std::array<const char *, 7> rows; // before the move
    int column, row;                  // the new piece
    int farColumn, farRow;            // the far end of the four
};

// Named for the direction from the new piece to the far end. Straight up is left out, because a
// piece lands on top of its column and can have nothing above it.
const WinCase WinCases[] = {
    {"right", {".......", ".......", ".......", ".......", ".......", ".O.O...", ".XXX..."}, 0, 6, 3, 6},
    {"left", {".......", ".......", ".......", ".......", ".......", "...OOO.", "...XXX."}, 6, 6, 3, 6},
    {"down", {".......", ".......", ".......", ".......", "..X.O..", "O.X.O..", "O.X.O.."}, 2, 3, 2, 6},
    {"down right", {".......", ".......", ".......", ".......", "OX.....", "OOX....", "OOOX..."}, 0, 3, 3, 6},
    {"up left", {".......", ".......", ".......", "X......", "OX.....", "OOX....", "OOO.O.."}, 3, 6, 0, 3},
    {"down left", {".......", ".......", ".......", ".......", "..XO...", ".XOO...", "XOOO..."}, 3, 3, 0, 6},
    {"up right", {".......", ".......", ".......", "...X...", "..XO...", ".XOO...", ".OOO..."}, 0, 6, 3, 3},
};

TEST_F(RulesTest, FourWithTheNewPieceAtAnEndWinsInEveryDirectionAndDrawsTheLine)
{
    for (const WinCase &c : WinCases) {
        setBoard(c.rows);
        recording.clearCalls();
        sounds.clear();
        const int moves = c4TurnCount;
        ASSERT_EQ(c4TopPiece(c.column), c.row) << c.name;
        key(QString::number(c.column + 1));
        EXPECT_EQ(c4Board[c.column][c.row], User) << c.name;
        EXPECT_FALSE(c4GameInProgress) << c.name;
        EXPECT_EQ(c4TurnCount, moves + 1) << c.name << ": the computer makes no reply";
        EXPECT_EQ(c4TurnColor, User) << c.name;
        // The line starts at the new piece, and the order of the ends matters to the comparison.
        // For "right" it is "DrawLine 10 88 49 88 #FF0000 pen 2x2".
        EXPECT_EQ(winLines(), QStringList{lineBetween(c.column, c.row, c.farColumn, c.farRow)}) << c.name;
        // One sound for the one piece that fell.
        EXPECT_EQ(sounds.size(), 1) << c.name;
    }
    // Upwards no move can win; the test of the filled cell still finds it.
    setBoard({".......", ".......", ".......", "..X....", "..X....", "..X....", "..X...."});
    recording.clearCalls();
    c4CheckWin2(User, 2, 6);
    EXPECT_FALSE(c4GameInProgress);
    EXPECT_EQ(winLines(), QStringList{lineBetween(2, 6, 2, 3)});
}

// Like WinCase, but the new piece stands inside the line, so both ends of the four have to be
// given.
struct MiddleCase {
    const char *name;
    std::array<const char *, 7> rows; // before the move
    int column, row;                  // the new piece
    int fromColumn, fromRow, toColumn, toRow; // the four the line marks
};

// With the new piece inside, the line starts at the left end of a row and at the upper end of a
// diagonal. Of five in a row only the first four, columns 0 to 3, are marked.
const MiddleCase MiddleCases[] = {
    {"second place", {".......", ".......", ".......", ".......", ".......", ".......", "X.XXOO."}, 1, 6, 0, 6, 3, 6},
    {"third place", {".......", ".......", ".......", ".......", ".......", ".......", "XX.XOO."}, 2, 6, 0, 6, 3, 6},
    {"in the middle of five", {".......", ".......", ".......", ".......", ".......", ".......", "XX.XX.O"}, 2, 6, 0, 6, 3, 6},
    {"down right, second place", {".......", ".......", ".......", "X......", "O......", "OOX....", "OOOX..."}, 1, 4, 0, 3, 3, 6},
    {"up right, third place", {".......", ".......", ".......", "...X...", "...O...", ".XOO...", "XOOO..."}, 2, 4, 3, 3, 0, 6},
};

// Any four of one colour in a line wins, wherever the new piece stands in it.
TEST_F(RulesTest, FourCompletedByAPieceInsideTheLineWinsAndTheLineMarksTheFour)
{
    for (const MiddleCase &c : MiddleCases) {
        setBoard(c.rows);
        recording.clearCalls();
        const int moves = c4TurnCount;
        ASSERT_EQ(c4TopPiece(c.column), c.row) << c.name;
        key(QString::number(c.column + 1));
        EXPECT_EQ(c4Board[c.column][c.row], User) << c.name;
        EXPECT_FALSE(c4GameInProgress) << c.name;
        EXPECT_EQ(c4TurnCount, moves + 1) << c.name << ": the computer makes no reply";
        EXPECT_EQ(winLines(), QStringList{lineBetween(c.fromColumn, c.fromRow, c.toColumn, c.toRow)}) << c.name;
    }
    // Gaps still break a line: three apart is no four.
    setBoard({".......", ".......", ".......", ".......", ".......", ".......", "X.X.X.O"});
    recording.clearCalls();
    // This gives "XXX.X.O": three together, and the fourth piece is cut off by the gap in column
    // 3.
    key("2");
    EXPECT_TRUE(c4GameInProgress);
    EXPECT_TRUE(winLines().isEmpty());
}

// A whole game from the first move: the user's fifth piece fills the second place of a four on
// the bottom row. It used to play on, and the computer's reply then won with its own four.
TEST_F(RulesTest, AGamePlayedToAMiddleCompletionIsWonByTheUser)
{
    // The columns suit the replies the computer gives now. A change to its weights or to the
    // choice among equals can alter the course of this game, and of the others played by columns.
    playColumns({0, 2, 4, 5, 3});
    EXPECT_FALSE(c4GameInProgress);
    // Five moves by the user and four replies.
    EXPECT_EQ(c4TurnCount, 9) << "the computer made no reply to the winning move";
    EXPECT_EQ(c4TurnColor, User);
    for (int column : {2, 3, 4, 5})
        EXPECT_EQ(c4Board[column][6], User) << column;
    EXPECT_EQ(winLines(), QStringList{lineBetween(2, 6, 5, 6)});
    const GameState over = GameState::now();
    key("4");
    EXPECT_EQ(GameState::now(), over) << "the game is over";
}

// The turn passes only when the game goes on, so the winner is still the one to move. A new game
// must set the colour back, or the next key would not play for the user.
TEST_F(RulesTest, AWinByTheComputerLeavesItToMoveAndTheNextGameBeginsWithTheUser)
{
    playColumns({1, 3, 1, 1});
    EXPECT_FALSE(c4GameInProgress);
    EXPECT_EQ(c4TurnCount, 8);
    EXPECT_EQ(c4TurnColor, Computer);
    EXPECT_EQ(c4Board[0][3], Computer);
    // All four replies went to column 0, the last one landing on row 3.
    EXPECT_EQ(winLines(), QStringList{lineBetween(0, 3, 0, 6)});

    key("n");
    EXPECT_TRUE(c4GameInProgress);
    EXPECT_EQ(c4TurnColor, User);
    key("5");
    EXPECT_EQ(c4Board[4][6], User);
}

// With 7 * 7 = 49 cells and the user moving first, the last move is the user's.
TEST_F(RulesTest, TheLastMoveWithoutAWinShowsTheDrawMessage)
{
    // 48 pieces and no four; the 49th move fills (3, 0).
    setBoard({"OOO.XOX", "XXOOXOO", "XOOXXOX", "XXXOOXO", "OOXXXOX", "XOOOXXX", "OXOXXOO"});
    ASSERT_EQ(c4TurnCount, 48);
    TestResponder responder;
    // The answer is set before the move, because the message comes up while the key is being
    // handled.
    responder.press("OK");
    key("4");
    EXPECT_EQ(responder.messages(),
              QStringList{QStringLiteral("No moves left!") + QChar(13) + QChar(13) + QStringLiteral("Sorry, no winner.")});
    EXPECT_EQ(c4TurnCount, 49);
    EXPECT_FALSE(c4GameInProgress);
    EXPECT_EQ(c4TurnColor, User);
    EXPECT_TRUE(winLines().isEmpty());
}

// The piece at (0, 0) completes the diagonal down to (3, 3) and fills the board at once. The win
// takes precedence over the draw.
TEST_F(RulesTest, ALastMoveThatWinsShowsNoMessage)
{
    setBoard({".OOXXOO", "XXXOXXX", "OOXXOXO", "OOOXOXO", "OXXXOOO", "XOXOXXX", "OOXXOOX"});
    ASSERT_EQ(c4TurnCount, 48);
    TestResponder responder; // any message box would fail the test
    key("1");
    EXPECT_TRUE(responder.shown().isEmpty());
    EXPECT_EQ(c4TurnCount, 49);
    EXPECT_FALSE(c4GameInProgress);
    EXPECT_EQ(winLines().size(), 1);
}

} // namespace
