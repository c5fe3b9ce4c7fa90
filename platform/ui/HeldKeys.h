#pragma once

class Control;

// Keys typed before the window meant for them is there (while a launch's splash shows, with the
// document still to open): held, then given to that window's field as if typed into it.
namespace HeldKeys {

// From now on every key pressed in a window of the application is held instead of delivered.
void hold();
// The held keys go to the field, in the order typed, once its window has the keyboard (or at the
// latest a few seconds on); keys typed until then are held and follow them. Holding ends there.
// Text reaches the field; a shortcut among the keys does nothing.
void giveTo(Control &field);
// Holding ends and the held keys are dropped (no window took them).
void drop();

} // namespace HeldKeys
