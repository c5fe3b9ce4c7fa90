#pragma once

#include "src/document/DocumentParts.h"

#include "platform/ui/Window.h"

#include <QString>

class BevelButton;
class Canvas;
class Graphics;

// The four-in-a-row game window. Its game is the module state of C4Module; every opening begins
// a new game. The window exists once: get() makes it when none is open.
class C4Window : public Window {
public:
    static constexpr int CanvasWidth = 100;

    // The one game window, made (and opened) when none is open.
    static C4Window &get();
    // The open game window, or nullptr; makes none.
    static C4Window *current();

    C4Window();

    void Event_Open() override;
    void Event_Resized() override;
    bool Event_KeyDown(const QString &key) override;
    void Event_EnableMenuItems() override;

    bool GameCanvas_MouseDown(int x, int y);
    void GameCanvas_Paint(Graphics &g);
    void Button_Action(int index);
    bool _EditUndo_Action();

    // "New Game" (0) and "X" (1).
    ControlArray<BevelButton> Button;
    Canvas *GameCanvas = nullptr;

private:
    void AddMenuHandlers();
    // The board reads as a table of its cells, each named by its piece; every move is told.
    void describeBoard();
    void announceBoard();
};

namespace Game {

// Shows the game window modally; returns when it has been closed.
void showGameWindow();

// A click on a document window's background: its Option click (Shift+click, or Alt+click where the
// window manager lets it through) shows the game window modally and returns true (the click is
// taken); otherwise returns false.
bool backgroundMouseDown();

// This subsystem's part of every document window: the click on its background.
class WindowEvents final : public BackgroundEvents {
public:
    bool backgroundMouseDown(docWindow &, int, int) override { return Game::backgroundMouseDown(); }
};

// The one part, handed to the document window at launch.
WindowEvents &windowEvents();

} // namespace Game
