#pragma once

#include <QSet>

#include <optional>

// The modifier keys as the input events handled so far leave them (in the order they came, so a
// key is handled with the modifiers it was pressed with; the window system's state when none came),
// in the key mapping of KeyMapping.h: Command is Ctrl, Option is Alt, Control is Meta.
namespace Keyboard {

enum Modifier { Shift = 1, Command = 2, Option = 4, Control = 8 };

bool AsyncShiftKey();
bool AsyncCommandKey();
bool AsyncOptionKey();
bool AsyncControlKey();
// All four as Modifier bits.
int asyncModifiers();
// Whether a click (on a button, a list row, a display, the window's background) asks for its
// command's Option variant: Alt held, where the window manager lets an Alt+click through, or
// Shift, which window managers leave to the application (most take Alt+click to move the window).
// Keys and menu choices keep AsyncOptionKey: Alt with a key reaches the application.
bool AsyncOptionClick();

// Test seam: while set, the Async queries report these Modifier bits instead of the keyboard's.
void setTestModifiers(std::optional<int> modifiers);

// Keys by their classic virtual key code (the code a key has whatever the layout):
enum KeyCode {
    KeyReturn = 36, KeyTab = 48, KeySpace = 49, KeyDelete = 51, KeyEscape = 53,
    KeyCommand = 55, KeyShift = 56, KeyCapsLock = 57, KeyOption = 58, KeyControl = 59,
    KeyEnter = 76, KeyHelp = 114, KeyHome = 115, KeyPageUp = 116, KeyForwardDelete = 117,
    KeyEnd = 119, KeyPageDown = 121, KeyLeft = 123, KeyRight = 124, KeyDown = 125, KeyUp = 126,
};

// Whether the key with that code is down at this moment. The layer follows the key presses and
// releases the application receives (from its start; keys held while another application had
// the keyboard count as up); the modifier keys answer as the modifier queries above do.
bool AsyncKeyDown(int keyCode);
// The classic code of a Qt key (Qt::Key; keypad keys as the keypad has them); -1 for a key
// without one.
int keyCodeOf(int qtKey, bool keypad = false);

// Test seam: while set, AsyncKeyDown reports exactly these codes down (modifier codes included).
void setTestKeysDown(std::optional<QSet<int>> keyCodes);
// Forgets the keys and modifiers seen down so far, as when the application loses the keyboard.
void forgetKeysDown();

} // namespace Keyboard
