#include "src/game/C4Module.h"

#include "src/game/C4Window.h"

#include "platform/core/Ticks.h"
#include "platform/graphics/Graphics.h"
#include "platform/system/Sound.h"
#include "platform/ui/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <cmath>
#include <memory>

namespace C4Module {

namespace {

// The eight directions (column step, row step) in the order every scan uses; dy = 1 goes down.
constexpr int Directions[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {-1, 1}, {1, -1}};

// The canvas the game is shown on, or nullptr while no game window is open.
Canvas *gameCanvas()
{
    C4Window *window = C4Window::current();
    return window ? window->GameCanvas : nullptr;
}

void redrawCanvas()
{
    if (Canvas *canvas = gameCanvas())
        canvas->Refresh(true);
}

void redrawCell(int column, int row)
{
    if (Canvas *canvas = gameCanvas())
        canvas->RefreshRect(column * c4CellSize + c4Offset, row * c4CellSize + c4Offset, c4CellSize, c4CellSize,
                            true);
}

void playClick()
{
    static const std::shared_ptr<Sound> click = Sound::named(QStringLiteral("Click"));
    if (click)
        click->Play();
}

// Waits until the tick counter has moved on by ticks, letting the event loop run meanwhile.
void waitTicks(int ticks)
{
    const qint64 start = Ticks();
    while (Ticks() - start < ticks) {
        if (Application *application = app())
            application->DoEvents();
    }
}

int cellCentre(int index) { return index * c4CellSize + c4Offset + c4CellSize / 2; }

} // namespace

void c4initModule()
{
    c4Black = Color(0, 0, 0);
    c4White = Color(255, 255, 255);
    c4DarkGray = Color(100, 100, 100);
    c4LightGray = Color(200, 200, 200);
    c4Gray = Color(160, 160, 160);
    c4CalcCellSize();
}

void c4initGame()
{
    c4TurnCount = 0;
    c4TurnColor = User;
    c4GameInProgress = true;
    for (auto &column : c4Board)
        column.fill(Empty);
    c4GameHistory.fill(Empty);
    redrawCanvas();
}

void c4CalcCellSize()
{
    // Before the window exists the canvas has its layout width.
    Canvas *canvas = gameCanvas();
    const int width = canvas ? canvas->Width() : C4Window::CanvasWidth;
    c4CellSize = int(std::floor(double(width) / Columns)) - 1;
    c4BoardSize = Columns * c4CellSize;
    c4Offset = (width - c4BoardSize) / 2;
}

int c4ColumnClick(int x, int /*y*/)
{
    for (int c = 0; c < Columns; ++c) {
        if (c4Offset + c * c4CellSize < x && x < c4Offset + (c + 1) * c4CellSize)
            return c4Board[c][0] == Empty ? c : Empty;
    }
    return Empty;
}

void c4PlayPiece(int column)
{
    const int mover = c4TurnColor;
    playClick();
    int landing = -1;
    for (int r = 0; r < Rows; ++r) {
        if (c4Board[column][r] != Empty)
            continue;
        landing = r;
        c4Board[column][r] = mover;
        redrawCell(column, r);
        waitTicks(2);
        c4Board[column][r] = Empty;
        redrawCell(column, r);
    }
    if (landing < 0)
        return; // a full column: the callers rule it out
    ++c4TurnCount;
    c4GameHistory[c4TurnCount] = column;
    c4Board[column][landing] = mover;
    redrawCell(column, landing);
    c4CheckWin2(mover, column, landing);
}

void c4NextPlayer()
{
    if (c4TurnColor == User) {
        c4TurnColor = Computer;
        c4MacPlay();
    } else {
        c4TurnColor = User;
    }
}

void c4MacPlay() { c4PlayPiece(c4PickMove(Computer)); }

void c4BuildWeights(int player)
{
    for (int c = 0; c < Columns; ++c) {
        c4Weights[c] = -50000;
        for (int r = Rows - 1; r >= 0; --r) {
            if (c4Board[c][r] == Empty) {
                c4Weights[c] = c4CheckAllDirections(player, c, r);
                break;
            }
        }
    }
}

int c4PickMove(int player)
{
    c4BuildWeights(player);
    int choice = 0;
    for (int c = 1; c < Columns; ++c) {
        if (c4Weights[c] > c4Weights[choice])
            choice = c;
    }
    return choice;
}

int c4CheckAllDirections(int player, int column, int row)
{
    const int opponent = player == Computer ? User : Computer;
    return c4CheckSeq(c4CheckSeq(0, player, column, row), opponent, column, row);
}

int c4CheckSeq(int sum, int player, int column, int row)
{
    for (const auto &d : Directions)
        sum += c4CheckRow(player, column, row, d[0], d[1]);
    return sum;
}

int c4CheckRow(int player, int column, int row, int dx, int dy)
{
    static constexpr int StepValue[3] = {10, 100, 1000};
    int value = 0;
    for (int step = 1; step <= 3; ++step) {
        if (c4Check(column + step * dx, row + step * dy) != player)
            break;
        value += StepValue[step - 1];
    }
    return value;
}

int c4Check(int column, int row)
{
    if (column < 0 || column >= Columns || row < 0 || row >= Rows)
        return Empty;
    return c4Board[column][row];
}

namespace {

// How many of the player's pieces follow (column, row) in the direction, up to three.
int runLength(int player, int column, int row, int dx, int dy)
{
    int n = 0;
    while (n < 3 && c4Check(column + (n + 1) * dx, row + (n + 1) * dy) == player)
        ++n;
    return n;
}

} // namespace

void c4CheckWin2(int player, int column, int row)
{
    // A four with the new piece at one end: the line runs from it to the far end.
    for (const auto &d : Directions) {
        if (c4CheckRow(player, column, row, d[0], d[1]) >= 1000) {
            c4DrawWin(column, row, column + 3 * d[0], row + 3 * d[1]);
            c4GameInProgress = false;
            return;
        }
    }
    // A four the new piece completes in its second or third place: the line marks the four
    // that starts at the last piece behind it. The directions come in opposite pairs.
    for (int i = 0; i < 8; i += 2) {
        const int dx = Directions[i][0], dy = Directions[i][1];
        const int behind = runLength(player, column, row, -dx, -dy);
        if (behind + runLength(player, column, row, dx, dy) >= 3) {
            c4DrawWin(column - behind * dx, row - behind * dy, column + (3 - behind) * dx, row + (3 - behind) * dy);
            c4GameInProgress = false;
            return;
        }
    }
    if (c4TurnCount == MaxMoves) {
        c4GameInProgress = false;
        MsgBox(QStringLiteral("No moves left!") + QChar(13) + QChar(13) + QStringLiteral("Sorry, no winner."));
        return;
    }
    c4NextPlayer();
}

void c4DrawWin(int column1, int row1, int column2, int row2)
{
    Canvas *canvas = gameCanvas();
    if (!canvas)
        return;
    std::unique_ptr<Graphics> g = canvas->ImmediateGraphics();
    if (!g)
        return;
    g->setForeColor(Color(255, 0, 0));
    g->setPenWidth(2);
    g->setPenHeight(2);
    g->DrawLine(cellCentre(column1), cellCentre(row1), cellCentre(column2), cellCentre(row2));
}

int c4TopPiece(int column)
{
    for (int r = 0; r < Rows; ++r) {
        if (c4Board[column][r] != Empty)
            return r - 1;
    }
    return Rows - 1;
}

void c4Undo()
{
    if (c4TurnCount < 1)
        return;
    // The user makes the odd-numbered moves: keep every move before the user's last one.
    const int kept = (c4TurnCount - 1) / 2 * 2;
    while (c4TurnCount > kept) {
        const int column = c4GameHistory[c4TurnCount];
        // The piece of the last move is the top one of its column.
        c4Board[column][c4TopPiece(column) + 1] = Empty;
        c4GameHistory[c4TurnCount] = Empty;
        --c4TurnCount;
    }
    c4TurnColor = User;
    c4GameInProgress = true;
    redrawCanvas();
}

} // namespace C4Module
