#pragma once

#include <QString>

class QKeyEvent;

// A menu item's keyboard shortcut, parsed from its text: modifier words, each followed by "+",
// then the key ("Cmd+N", "Cmd+Shift+O", "Cmd+Option+P", "Cmd+?", "Cmd++"). Cmd (or Command) is
// Ctrl, Option (or Alt) is Alt, Control (or Ctrl) is Meta. A text with no modifier word means Cmd
// with that key, except a function key ("F1" .. "F35"), which stands alone.
//
// Keys are compared on a US layout: a shifted symbol is its base key with Shift, so "Cmd+?" is
// Ctrl+Shift+/ and "Cmd+Shift+`" is Ctrl+Shift+` (which the keyboard reports as "~"). Letters
// compare without regard to case.
class KeyShortcut {
public:
    KeyShortcut() = default;
    static KeyShortcut parse(const QString &text);
    // The key event as a shortcut; an invalid one for keys that are only modifiers.
    static KeyShortcut fromKeyEvent(const QKeyEvent &event);

    bool isValid() const { return key_ != 0; }
    bool command() const { return command_; }
    bool shift() const { return shift_; }
    bool option() const { return option_; }
    bool control() const { return control_; }
    // The base key: an upper-case letter, a digit, an unshifted symbol, or a Qt key code for
    // named keys (F1, Tab, ...).
    int key() const { return key_; }

    // "Ctrl+Shift+Alt+S" as the menu shows it, the symbol as it was written.
    QString displayText() const;

    friend bool operator==(const KeyShortcut &a, const KeyShortcut &b)
    {
        return a.key_ == b.key_ && a.command_ == b.command_ && a.shift_ == b.shift_
            && a.option_ == b.option_ && a.control_ == b.control_;
    }

private:
    int key_ = 0;
    bool command_ = false;
    bool shift_ = false;
    bool option_ = false;
    bool control_ = false;
    QString written_; // the key as written, for display
};
