#pragma once

#include "platform/core/Color.h"

#include <array>

// One game of four in a row between the user and the computer on a board of seven columns and
// seven rows, kept in module state for the life of the program. The game window C4Window shows
// it; the module redraws the window's GameCanvas and draws the winning line on it.
namespace C4Module {

constexpr int Empty = -5;    // an empty cell, a cell off the board, a missing history entry
constexpr int User = 1;
constexpr int Computer = 0;
constexpr int Columns = 7;
constexpr int Rows = 7;
constexpr int MaxMoves = Columns * Rows;

// Indexed by column 0..6 (left to right), then row 0..6 (top to bottom).
inline std::array<std::array<int, Rows>, Columns> c4Board {};
// The column of move n at index n (1..49); Empty where there is no move. Entry 0 is never written.
inline std::array<int, MaxMoves + 2> c4GameHistory {};
// The evaluation of a drop into each column (c4BuildWeights); -50000 for a full column.
inline std::array<int, Columns> c4Weights {};
inline int c4TurnCount = 0;      // moves made in this game, 0..49
inline int c4TurnColor = User;   // the side to move, and the value its next piece gets
inline bool c4GameInProgress = false;
// Pixels of GameCanvas: the side of a cell, of the whole board, and the board's distance from the
// canvas's left and top edges.
inline int c4CellSize = 0;
inline int c4BoardSize = 0;
inline int c4Offset = 0;
inline Color c4Black, c4White, c4DarkGray, c4LightGray, c4Gray;

void c4initModule();
void c4initGame();
void c4CalcCellSize();
// The column a click at (x, y) on GameCanvas drops into, or Empty (between columns, beside the
// board, or a full column).
int c4ColumnClick(int x, int y);
// Plays the side to move into column, which must have an empty cell; the computer's reply follows
// inside this call.
void c4PlayPiece(int column);
void c4NextPlayer();
void c4MacPlay();
void c4BuildWeights(int player);
int c4PickMove(int player);
int c4CheckAllDirections(int player, int column, int row);
int c4CheckSeq(int sum, int player, int column, int row);
// 0, 10, 110 or 1110: the player's pieces one, two and three steps from (column, row) in the
// direction (dx, dy), the first gap or the edge ending the run. The cell itself is not read.
int c4CheckRow(int player, int column, int row, int dx, int dy);
int c4Check(int column, int row);
void c4CheckWin2(int player, int column, int row);
void c4DrawWin(int column1, int row1, int column2, int row2);
// The row a piece dropped into column would come to rest in: 6 for an empty column, -1 for a
// full one.
int c4TopPiece(int column);

// Takes back the user's last move together with the computer's reply to it, when there was one.
// The game is in progress again afterwards, with the user to move. Nothing happens before the
// first move.
void c4Undo();

} // namespace C4Module
