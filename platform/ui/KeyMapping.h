#pragma once

#include <QString>

class QKeyEvent;

// The key mapping, decided once for the whole layer: Command is Ctrl, Option is Alt, Control is
// Meta (Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier on Linux).
//
// A KeyDown event's key is a one-character string: the character typed, or for special keys the
// classic code below. A key that gives neither (a lone modifier, a function key) raises no
// KeyDown.
namespace KeyCode {
constexpr char16_t Home = 1;
constexpr char16_t Enter = 3; // the keypad's Enter
constexpr char16_t End = 4;
constexpr char16_t Help = 5;
constexpr char16_t Backspace = 8;
constexpr char16_t Tab = 9;
constexpr char16_t PageUp = 11;
constexpr char16_t PageDown = 12;
constexpr char16_t Return = 13;
constexpr char16_t Escape = 27;
constexpr char16_t Left = 28;
constexpr char16_t Right = 29;
constexpr char16_t Up = 30;
constexpr char16_t Down = 31;
constexpr char16_t ForwardDelete = 127;
} // namespace KeyCode

// The KeyDown string for a Qt key event; empty when the key raises no KeyDown.
QString keyDownText(const QKeyEvent &event);
// The same for a Qt key code, modifiers and text.
QString keyDownText(int qtKey, int qtModifiers, const QString &text);
// Whether the event is Command-period (Ctrl+.), the framework's "cancel".
bool isCommandPeriod(const QKeyEvent &event);
