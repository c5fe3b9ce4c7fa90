#pragma once

class App;

// The keyboard's roads between the places a writer works in: the Window menu's Go to Text, Go to
// Section List, Go to Stylesheet Palette and Go to Scripts Palette give the keyboard to the front
// document's text area, its section list, or a palette's list (opening the palette first), where
// the arrows choose a row and Return applies the style or runs the script; Escape in a palette's
// list gives the keyboard back to the text.
namespace FocusCommands {

void addMenuHandlers(App &app);
void enableMenuItems(App &app);

} // namespace FocusCommands
