#pragma once

#include "src/game/C4Module.h"
#include "src/game/C4Window.h"

#include "platform/core/Ticks.h"
#include "platform/system/Sound.h"
#include "platform/testing/RecordingGraphics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Canvas.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <ostream>

// Everything the game keeps, for comparing one moment of a game with another.
struct GameState {
    std::array<std::array<int, 7>, 7> board;
    std::array<int, 51> history;
    int turnCount;
    int turnColor;
    bool inProgress;

    static GameState now()
    {
        using namespace C4Module;
        return {c4Board, c4GameHistory, c4TurnCount, c4TurnColor, c4GameInProgress};
    }
    bool operator==(const GameState &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const GameState &s)
{
    out << "moves " << s.turnCount << ", to move " << s.turnColor << (s.inProgress ? ", in progress" : ", over")
        << "\n";
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 7; ++c)
            out << (s.board[c][r] == 1 ? 'X' : s.board[c][r] == 0 ? 'O' : '.');
        out << "\n";
    }
    out << "history";
    for (int i = 1; i <= s.turnCount; ++i)
        out << " " << s.history[i];
    return out;
}

// Sets the board from seven rows, top first: 'X' the user's pieces, 'O' the computer's, '.' empty.
// The counter becomes the number of pieces, the user is to move and the game is in progress.
inline void setBoard(const std::array<const char *, 7> &rows)
{
    using namespace C4Module;
    c4TurnCount = 0;
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 7; ++c) {
            const char ch = rows[r][c];
            c4Board[c][r] = ch == 'X' ? User : ch == 'O' ? Computer : Empty;
            if (ch != '.')
                ++c4TurnCount;
        }
    }
    c4GameHistory.fill(Empty);
    c4TurnColor = User;
    c4GameInProgress = true;
}

// The game window open (not modally) with the test's seams in place: a stopped tick clock that a
// zero-interval timer moves on by one tick each time the event loop runs, the sounds and the
// drawing outside Paint recorded.
class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TickClock::instance().set(1000);
        QObject::connect(&tickDriver, &QTimer::timeout, [this] {
            TickClock::instance().advance(1);
            if (onTick)
                onTick();
        });
        tickDriver.start(0);
        Sound::setPlayer([this](const QString &name) { sounds << name; });
        Control::setImmediateRecorder([this](Control &) { return recording.Clip(0, 0, 100, 100); });
        window = &C4Window::get();
        window->Show();
    }
    void TearDown() override
    {
        onTick = nullptr; // it may see the test's locals
        if (C4Window *open = C4Window::current())
            open->Close();
        QCoreApplication::processEvents(); // the layer deletes the closed window
        Control::setImmediateRecorder(nullptr);
        Sound::setPlayer(nullptr);
        tickDriver.stop();
        TickClock::instance().resume();
    }

    void key(const QString &k) { window->Event_KeyDown(k); }
    // Keys "1" to "7" for each column (0-based) in turn.
    void playColumns(std::initializer_list<int> columns)
    {
        for (int c : columns)
            key(QString::number(c + 1));
    }
    void click(int x, int y) { window->GameCanvas->Event_MouseDown(x, y); }
    QStringList winLines() const
    {
        QStringList lines;
        for (const RecordingGraphics::Call &call : recording.callsNamed(QStringLiteral("DrawLine")))
            lines << call.toString() + QStringLiteral(" pen %1x%2").arg(call.penWidth).arg(call.penHeight);
        return lines;
    }
    // The line drawn from the centre of one cell to the centre of another at the initial geometry.
    static QString lineBetween(int c1, int r1, int c2, int r2)
    {
        auto centre = [](int i) { return i * 13 + 4 + 6; };
        return QStringLiteral("DrawLine %1 %2 %3 %4 #FF0000 pen 2x2")
            .arg(centre(c1))
            .arg(centre(r1))
            .arg(centre(c2))
            .arg(centre(r2));
    }

    Application application;
    QTimer tickDriver;
    std::function<void()> onTick;
    QStringList sounds;
    RecordingGraphics recording {100, 100};
    C4Window *window = nullptr;
};
