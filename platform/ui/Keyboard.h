#pragma once

#include <optional>

// The modifier keys as they are down at this moment (not at the time of the event being handled),
// in the key mapping of KeyMapping.h: Command is Ctrl, Option is Alt, Control is Meta.
namespace Keyboard {

enum Modifier { Shift = 1, Command = 2, Option = 4, Control = 8 };

bool AsyncShiftKey();
bool AsyncCommandKey();
bool AsyncOptionKey();
bool AsyncControlKey();
// All four as Modifier bits.
int asyncModifiers();

// Test seam: while set, the Async queries report these Modifier bits instead of the keyboard's.
void setTestModifiers(std::optional<int> modifiers);

} // namespace Keyboard
