/*
 * Turns clicks, keys, the buttons and the Undo command into calls on the game in C4Module, and
 * paints the board from the same module state. The window holds no copy of the game, so painting
 * and the accessible table both follow c4Board. A move is passed to c4PlayPiece only when the
 * column has room and the game is in progress. Handlers that may have changed the board then call
 * announceBoard, after the computer's reply is already in place.
 */
#include "src/game/C4Window.h"

#include "src/game/C4Module.h"

#include "platform/graphics/Graphics.h"
#include "platform/ui/Accessible.h"
#include "platform/ui/BevelButton.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/SingleWindow.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

using namespace C4Module;

C4Window &C4Window::get()
{
    // The window sets itself as the one as it is made.
    if (!openSingleWindow<C4Window>())
        newWindow<C4Window>();
    return *singleWindowRef<C4Window>().get();
}

C4Window *C4Window::current() { return openSingleWindow<C4Window>(); }

C4Window::C4Window()
{
    // Known before the Open events run, which already draw on the canvas.
    singleWindowRef<C4Window>() = WindowRef<C4Window>(this);

    // The starting size is also the smallest: 104 across is the canvas's 100 with 2 on each side,
    // and 122 down is its top at 20, its height of 100 and 2 below.
    applyLayout({.Title = QStringLiteral("C4"), .Width = 104, .Height = 122, .MinWidth = 104, .MinHeight = 122,
                 .MaxWidth = 32000, .MaxHeight = 32000, .Kind = WindowKind::Modal, .Visible = false});
    const QString captions[2] = {QStringLiteral("New Game"), QStringLiteral("X")};
    // The second button ends at 84 + 18 = 102, level with the canvas's right edge at 2 + 100.
    const int lefts[2] = {2, 84};
    const int widths[2] = {80, 18};
    for (int i = 0; i < 2; ++i) {
        BevelButton *button = add<BevelButton>(Button, {.Name = QStringLiteral("Button"), .Index = i, .Left = lefts[i],
                                                        .Top = 2, .Width = widths[i], .Height = 16, .LockLeft = true,
                                                        .LockTop = true, .LockRight = true, .LockBottom = true});
        button->setCaption(captions[i]);
        button->setTextFont(QStringLiteral("SmallSystem"));
        button->setTextSize(0);
        ON_ARRAY_EVENT(Button, i, Action);
    }
    GameCanvas = add<Canvas>({.Name = QStringLiteral("GameCanvas"), .Left = 2, .Top = 20, .Width = CanvasWidth,
                              .Height = 100});
    ON_EVENT(GameCanvas, MouseDown);
    ON_EVENT(GameCanvas, Paint);
    // Dereferences GameCanvas, so it must follow the add above.
    describeBoard();
    AddMenuHandlers();
}

// The functions read the module state at each call and capture nothing, so one description, set
// once, stays true through every move and new game.
void C4Window::describeBoard()
{
    AccessibleDescription d;
    d.role = AccessibleDescription::Role::Table;
    d.name = [] { return QStringLiteral("Board"); };
    d.description = [] { return QStringLiteral("Keys 1 to 7 drop a piece into a column."); };
    d.rowCount = [] { return Rows; };
    d.columnCount = [] { return Columns; };
    d.cell = [](int row, int column) {
        // The table asks by row first, while c4Board is indexed by column first.
        const int piece = c4Board[column][row];
        return piece == User ? QStringLiteral("Black") : piece == Computer ? QStringLiteral("White") : QStringLiteral("Empty");
    };
    d.cellRect = [](int row, int column) {
        // The same sums place the cell in GameCanvas_Paint; change both together, or the reported
        // cell would no longer lie over the drawn one.
        return QRect(column * c4CellSize + c4Offset, row * c4CellSize + c4Offset, c4CellSize, c4CellSize);
    };
    Accessible::describe(*GameCanvas, std::move(d));
}

void C4Window::announceBoard() { Accessible::update(*GameCanvas); }

void C4Window::AddMenuHandlers()
{
    Menus::addMenuHandler(*this, QStringLiteral("EditUndo"), Menus::PlainHandler([this] { return _EditUndo_Action(); }));
}

void C4Window::Event_Open()
{
    c4initModule();
    c4initGame();
    announceBoard();
}

void C4Window::Event_Resized() { c4CalcCellSize(); }

bool C4Window::Event_KeyDown(const QString &key)
{
    bool handled = false;
    // The size test comes first, so key[0] is never read from an empty string. "1" gives column 0
    // and "7" gives column 6, the last one.
    if (key.size() == 1 && key[0] >= QLatin1Char('1') && key[0] <= QLatin1Char('7')) {
        const int column = key[0].unicode() - '1';
        // Row 0 is the top, so an empty cell there means the column has room, as c4PlayPiece
        // requires. For a full column or a finished game the key is still taken, but nothing is
        // played.
        if (c4Board[column][0] == Empty && c4GameInProgress)
            c4PlayPiece(column);
        handled = true;
    }
    if (key.compare(QLatin1String("n"), Qt::CaseInsensitive) == 0 || key == QLatin1String(" ")) {
        c4initGame();
        handled = true;
    }
    if (handled)
        announceBoard();
    return handled;
}

void C4Window::Event_EnableMenuItems()
{
    if (std::shared_ptr<MenuBar> bar = Menus::menuBarOf(this)) {
        if (std::shared_ptr<MenuItem> undo = bar->Lookup(QStringLiteral("EditUndo")))
            undo->setEnabled(c4TurnCount >= 1);
    }
}

bool C4Window::GameCanvas_MouseDown(int x, int y)
{
    // A full column already comes back as Empty, so no test of the top cell is needed here as it
    // is for the keys.
    const int column = c4ColumnClick(x, y);
    if (column != Empty && c4GameInProgress)
        c4PlayPiece(column);
    announceBoard();
    return true;
}

void C4Window::GameCanvas_Paint(Graphics &g)
{
    g.setForeColor(c4LightGray);
    g.FillRect(c4Offset, c4Offset, c4BoardSize - 1, c4BoardSize - 1);
    for (int c = 0; c < Columns; ++c) {
        for (int r = 0; r < Rows; ++r) {
            const int x = c * c4CellSize + c4Offset;
            const int y = r * c4CellSize + c4Offset;
            g.setForeColor(c4DarkGray);
            g.DrawRect(x, y, c4CellSize, c4CellSize);
            g.setForeColor(c4Gray);
            // Both outlines end at x + c4CellSize, so this one covers the dark right and bottom
            // sides and leaves the dark line at the left and top. With a cell of 14 they run from
            // x and from x + 1, both to x + 14.
            g.DrawRect(x + 1, y + 1, c4CellSize - 1, c4CellSize - 1);
            if (c4Board[c][r] == User || c4Board[c][r] == Computer) {
                g.setForeColor(c4Board[c][r] == User ? c4Black : c4White);
                g.FillOval(x + 2, y + 2, c4CellSize - 2, c4CellSize - 2);
            }
        }
    }
}

void C4Window::Button_Action(int index)
{
    if (index == 0) {
        c4initGame();
        announceBoard();
    } else if (index == 1)
        Close();
}

bool C4Window::_EditUndo_Action()
{
    // The same limit as in Event_EnableMenuItems: with no move made, the command is reported as
    // not handled.
    if (c4TurnCount < 1)
        return false;
    c4Undo();
    announceBoard();
    return true;
}

namespace Game {

void showGameWindow() { C4Window::get().ShowModal(); }

bool backgroundMouseDown()
{
    if (!Keyboard::AsyncOptionClick())
        return false;
    showGameWindow();
    return true;
}

} // namespace Game
