/*
 * Checks the game as a window: its layout, keys and buttons, what Paint draws, undo, the winning
 * line on the canvas, and the way in from another window. The first group uses the shared fixture,
 * which opens the window without a modal loop and records sounds and drawing. The OptionClick
 * group opens no window beforehand, because there the click itself has to open the game. States
 * are compared as whole GameState values, so board, history, counter, colour and progress must all
 * agree.
 */
#include "GameTestSupport.h"

#include "platform/testing/TestResponder.h"
#include "platform/ui/BevelButton.h"
#include "platform/ui/ImmediateLayer.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

using namespace C4Module;

namespace {

using GameWindow = GameWindowTest;

// The canvas of 100 by 100 leaves 2 pixels at the left, right and bottom and 20 above it, which
// makes 104 by 122. The window cannot be made smaller than that.
TEST_F(GameWindow, HasItsLayout)
{
    EXPECT_EQ(window->Title(), "C4");
    EXPECT_EQ(std::tuple(window->Width(), window->Height()), std::tuple(104, 122));
    EXPECT_EQ(std::tuple(window->MinWidth(), window->MinHeight()), std::tuple(104, 122));
    EXPECT_EQ(window->Button[0]->Caption(), "New Game");
    EXPECT_EQ(window->Button[1]->Caption(), "X");
    EXPECT_EQ(std::tuple(window->GameCanvas->Left(), window->GameCanvas->Top(), window->GameCanvas->Width(),
                         window->GameCanvas->Height()),
              std::tuple(2, 20, 100, 100));
}

TEST_F(GameWindow, DigitKeysOneToSevenPlayTheirColumnsAndOtherKeysNothing)
{
    for (int column = 0; column < 7; ++column) {
        // A new game before each key, so that the count shows the effect of this key alone.
        key("n");
        key(QString::number(column + 1));
        EXPECT_EQ(c4Board[column][6], User) << column;
        EXPECT_EQ(c4TurnCount, 2) << column;
    }
    for (const char *k : {"0", "8", "9", "a", "\x1C"}) {
        key("n");
        key(k);
        EXPECT_EQ(c4TurnCount, 0) << k;
    }
}

// The state of the window just opened is the reference, so a restart must also clear the history
// and not only the board.
TEST_F(GameWindow, NAndSpaceAndTheNewGameButtonStartAGameAtAnyTime)
{
    const GameState empty = GameState::now();
    ASSERT_EQ(empty.turnCount, 0);
    ASSERT_TRUE(empty.inProgress);
    const std::function<void()> starts[] = {[&] { key("n"); }, [&] { key("N"); }, [&] { key(" "); },
                                            [&] { window->Button[0]->Push(); }};
    for (const auto &start : starts) {
        playColumns({3, 3}); // in the middle of a game
        ASSERT_EQ(c4TurnCount, 4);
        start();
        EXPECT_EQ(GameState::now(), empty);
        // The fifth move, in column 6, completes columns 3 to 6 on the bottom row.
        playColumns({0, 3, 5, 4, 6}); // after the user has won
        ASSERT_FALSE(c4GameInProgress);
        start();
        EXPECT_EQ(GameState::now(), empty);
    }
}

TEST_F(GameWindow, MovesAfterTheEndAreIgnored)
{
    playColumns({0, 3, 5, 4, 6});
    ASSERT_FALSE(c4GameInProgress);
    ASSERT_EQ(c4TurnCount, 9);
    EXPECT_EQ(winLines(), QStringList{lineBetween(6, 6, 3, 6)});
    const GameState over = GameState::now();
    sounds.clear();
    for (int column = 0; column < 7; ++column) {
        key(QString::number(column + 1));
        // The x values 10, 23 and so on up to 88 are the centres of the columns, so these clicks
        // would play in a running game.
        click(10 + 13 * column, 50);
    }
    EXPECT_EQ(GameState::now(), over);
    EXPECT_TRUE(sounds.isEmpty());
}

// The canvas paints into a recorder of its own, apart from the one that takes drawing outside
// Paint.
TEST_F(GameWindow, PaintsTheBoardWithItsPieces)
{
    key("4"); // the user at (3, 6), the computer at (2, 6)
    RecordingGraphics g(100, 100);
    window->GameCanvas->drawInto(g);
    const QStringList log = g.log();
    EXPECT_TRUE(log.contains("FillRect 4 4 90 90 #C8C8C8"));
    EXPECT_TRUE(log.contains("DrawRect 4 4 13 13 #646464"));
    EXPECT_TRUE(log.contains("DrawRect 5 5 12 12 #A0A0A0"));
    EXPECT_TRUE(log.contains("DrawRect 82 82 13 13 #646464"));
    // Two frames for each of the 49 cells.
    EXPECT_EQ(g.callsNamed("DrawRect").size(), 98);
    QStringList ovals;
    for (const RecordingGraphics::Call &call : g.callsNamed("FillOval"))
        ovals << call.toString();
    // Cell (2, 6) starts at 4 + 2 * 13 = 30 across and 4 + 6 * 13 = 82 down, and the oval is set
    // in by 2. White is the computer and black the user; the order shows that columns are painted
    // from left to right.
    EXPECT_EQ(ovals, QStringList({"FillOval 32 84 11 11 #FFFFFF", "FillOval 45 84 11 11 #000000"}));
    EXPECT_TRUE(g.callsNamed("DrawLine").isEmpty());
}

// The item's state is worked out only when EnableMenuItems runs, so the test calls it again after
// each change. The window must be in front for the undo to reach it.
TEST_F(GameWindow, UndoIsEnabledFromTheFirstMoveOn)
{
    auto bar = std::make_shared<MenuBar>();
    auto edit = std::make_shared<MenuItem>(QStringLiteral("EditMenu"), QStringLiteral("Edit"));
    auto undo = std::make_shared<MenuItem>(QStringLiteral("EditUndo"), QStringLiteral("Undo"));
    edit->Append(undo);
    bar->Append(edit);
    Menus::setApplicationMenuBar(bar);
    window->Activate();
    ASSERT_EQ(Menus::frontWindow(), window);

    Menus::EnableMenuItems();
    EXPECT_FALSE(undo->Enabled());
    key("1");
    Menus::EnableMenuItems();
    EXPECT_TRUE(undo->Enabled());
    EXPECT_TRUE(Menus::choose(*undo));
    // One undo takes back two pieces, the user's and the reply.
    EXPECT_EQ(c4TurnCount, 0);
    Menus::EnableMenuItems();
    EXPECT_FALSE(undo->Enabled());
    // The menu bar is shared by the whole application and would otherwise stay for the tests that
    // follow.
    Menus::setApplicationMenuBar(nullptr);
}

// Undo leaves what playing the remaining user moves in a new game leaves.
TEST_F(GameWindow, UndoTakesBackTheUsersLastMoveWithTheReply)
{
    struct Case {
        const char *name;
        QList<int> moves; // the user's columns
        int undos;
    };
    const Case cases[] = {
        {"one move", {3}, 1},
        {"several moves", {3, 3, 4, 2, 1}, 3},
        {"all of them", {3, 3, 4}, 3},
        {"the user's winning move", {0, 3, 5, 4, 6}, 1},
        {"the computer's winning reply", {1, 3, 1, 1}, 1},
        {"two after a win", {0, 3, 5, 4, 6}, 2},
    };
    for (const Case &c : cases) {
        key("n");
        for (int column : c.moves)
            key(QString::number(column + 1));
        // The line of a finished game was recorded during the moves; from here on none may be
        // drawn.
        recording.clearCalls();
        for (int i = 0; i < c.undos; ++i)
            EXPECT_TRUE(window->_EditUndo_Action()) << c.name;
        // Taken before the new game below wipes the globals.
        const GameState undone = GameState::now();

        key("n");
        // Replays the moves that were not undone: "several moves" has five and takes back three,
        // leaving 3, 3. The replies come out the same because they follow from the board.
        for (int column : c.moves.mid(0, c.moves.size() - c.undos))
            key(QString::number(column + 1));
        EXPECT_EQ(undone, GameState::now()) << c.name;
        EXPECT_TRUE(undone.inProgress) << c.name;
        EXPECT_EQ(undone.turnColor, User) << c.name;
        EXPECT_TRUE(winLines().isEmpty()) << c.name;
    }
    key("n");
    EXPECT_FALSE(window->_EditUndo_Action()); // nothing to take back
    EXPECT_EQ(c4TurnCount, 0);
}

// An undo that took two pieces after any finished game would fail here, since the 49th move had no
// reply.
TEST_F(GameWindow, UndoOfTheDrawingMoveTakesOnlyThatMove)
{
    setBoard({"OOO.XOX", "XXOOXOO", "XOOXXOX", "XXXOOXO", "OOXXXOX", "XOOOXXX", "OXOXXOO"});
    // setBoard leaves the history Empty, so the column of the 48th move is entered by hand; it
    // must be one with a computer's piece on top.
    c4GameHistory[48] = 2; // the computer's last piece: (2, 0)
    const GameState before = GameState::now();
    {
        TestResponder responder;
        responder.press("OK");
        key("4");
    }
    ASSERT_FALSE(c4GameInProgress);
    EXPECT_TRUE(window->_EditUndo_Action());
    EXPECT_EQ(GameState::now(), before);
}

// Looks among the direct children only and gives null if no layer has been made for the widget.
ImmediateLayer *layerOf(QWidget *widget)
{
    for (QObject *child : widget->children()) {
        if (auto *layer = dynamic_cast<ImmediateLayer *>(child))
            return layer;
    }
    return nullptr;
}

TEST_F(GameWindow, TheWinningLineShowsOnTheCanvasUntilItIsRedrawn)
{
    // The fixture's recorder would take the line away from the canvas, and no pixels could be
    // tested.
    Control::setImmediateRecorder(nullptr); // the real layer
    playColumns({0, 3, 5, 4, 6});
    ASSERT_FALSE(c4GameInProgress);
    ImmediateLayer *layer = layerOf(window->GameCanvas->qtWidget());
    ASSERT_NE(layer, nullptr);
    // From the centre of (6, 6) at (88, 88) to that of (3, 6) at (49, 88).
    const QColor red(255, 0, 0);
    EXPECT_EQ(layer->image().pixelColor(88, 88), red);
    // One pixel below the centres: the pen is 2 high, so the line covers rows 88 and 89.
    EXPECT_EQ(layer->image().pixelColor(70, 89), red);
    EXPECT_EQ(layer->image().pixelColor(49, 88), red);
    // Transparent left of the end and above the line, so the layer holds the line alone and the
    // board shows through.
    EXPECT_EQ(layer->image().pixelColor(46, 88).alpha(), 0);
    EXPECT_EQ(layer->image().pixelColor(70, 80).alpha(), 0);

    window->GameCanvas->Refresh(); // any later repaint shows the board alone
    EXPECT_EQ(layer->image().pixelColor(70, 89).alpha(), 0);
}

// A window standing for the document window: a click on its background goes to the game.
class BackgroundWindow : public Window {
public:
    BackgroundWindow()
    {
        applyLayout({.Title = QStringLiteral("Untitled"), .Width = 300, .Height = 200, .Visible = true});
        open();
    }
    bool Event_MouseDown(int, int) override { return Game::backgroundMouseDown(); }
};

// Sends a press and a release to the middle of the 300 by 200 content. sendEvent delivers at once,
// so a game opened by the click runs its course before this returns.
void clickBackground(BackgroundWindow &w)
{
    QWidget *content = w.contentWidget();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(150, 100), QPointF(content->mapToGlobal(QPoint(150, 100))), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(content, &e);
    }
}

// The modifier keys and the sound player are set for the whole process, so they are put back after
// each test.
class OptionClick : public ::testing::Test {
protected:
    void TearDown() override
    {
        Keyboard::setTestModifiers(std::nullopt);
        Sound::setPlayer(nullptr);
        QCoreApplication::processEvents();
    }
    Application application;
};

// The game is opened twice to show that the second opening starts afresh, although the first was
// closed with two pieces on the board.
TEST_F(OptionClick, OnTheBackgroundOpensTheGameModallyAndAPlainClickDoesNot)
{
    Sound::setPlayer([](const QString &) {});
    BackgroundWindow document;
    TestResponder responder;
    // No modifier is forced, so keys held on the real keyboard cannot change the result.
    Keyboard::setTestModifiers(0);
    clickBackground(document);
    EXPECT_TRUE(responder.shown().isEmpty());

    Keyboard::setTestModifiers(Keyboard::Option);
    for (int opening = 0; opening < 2; ++opening) {
        GameState shown {};
        // The handler must be in place before the click, as the window is shown and closed within
        // it.
        responder.onWindow([&](Window &w) {
            ASSERT_NE(dynamic_cast<C4Window *>(&w), nullptr);
            // Read before the first move. An untouched value would be all zero and fail the checks
            // of board and progress below, so they also prove that the handler ran.
            shown = GameState::now();
            static_cast<C4Window &>(w).Event_KeyDown(QStringLiteral("4"));
            EXPECT_EQ(c4TurnCount, 2);
            EXPECT_EQ(TestResponder::pressWindowButton(w, QStringLiteral("X")), QString());
            EXPECT_TRUE(w.isClosed());
        });
        clickBackground(document);
        ASSERT_EQ(responder.messages().size(), opening + 1);
        EXPECT_EQ(responder.messages().last(), "C4");
        EXPECT_EQ(shown.turnCount, 0) << "opening " << opening;
        EXPECT_EQ(shown.turnColor, User);
        EXPECT_TRUE(shown.inProgress);
        // -5 is the value of an empty cell.
        for (const auto &column : shown.board)
            EXPECT_EQ(column, (std::array<int, 7> {-5, -5, -5, -5, -5, -5, -5}));
        EXPECT_EQ(C4Window::current(), nullptr);
        // Lets the closed window be deleted before the next opening.
        QCoreApplication::processEvents();
    }
    document.Close();
}

} // namespace
