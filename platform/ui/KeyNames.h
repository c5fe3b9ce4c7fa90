#pragma once

#include <QString>

#include <span>

// The names of the modifier keys, one table for every text that names a key: the menus' shortcut
// texts, hover help, dialogs and the shipped documents. The keys keep their classic roles (Command
// is Ctrl, Option is Alt, Control is Meta: see KeyMapping.h); the texts say what is on the keyboard.
namespace KeyNames {

enum class Modifier { Command, Option, Shift, Control };

struct Entry {
    Modifier key;
    const char *classicWord; // as older texts and documents spell it ("Command")
    char16_t glyph;          // the classic keycap symbol
    const char *name;        // what the menus and texts show ("Ctrl")
};

std::span<const Entry> table();

// "Ctrl", "Alt", "Shift", "Meta".
QString name(Modifier key);

// A text naming keys written for this system: "{Option}+click", "{Command}+T", "Shift or
// {Command}". Each braced classic word becomes the key's name, and "{OptionClick}" the click that
// reaches a command's Option variant on every desktop (see Keyboard::AsyncOptionClick); other
// braces stay as they are.
QString text(const QString &withPlaceholders);
// "Shift+click": the click that asks for a command's Option variant.
QString optionClick();

// A text written the classic way ("Command-T", "Option-click", "⌘1", "Hold down Shift or
// Command", "Command-period") rewritten with the names and "+" the menus use ("Ctrl+T",
// "Alt+click", "Ctrl+1", "Hold down Shift or Ctrl", "Ctrl+."). Used to rewrite the shipped
// documents; a writer's own text is never rewritten.
QString fromClassic(const QString &classicText);

} // namespace KeyNames
