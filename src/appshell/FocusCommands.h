#pragma once

class App;

// The keyboard's roads between the places a writer works in: the Window menu's Go to Text, Go to
// Section List, Go to Toolbar, Go to Stylesheet Palette and Go to Scripts Palette give the
// keyboard to the front document's text area, its section list, its toolbar's first item (the
// arrows go along the bar, Space presses, Escape comes back), or a palette's list (opening the
// palette first), where the arrows choose a row and Return applies the style or runs the script;
// Escape in a palette's list gives the keyboard back to the text.
namespace FocusCommands {

void addMenuHandlers(App &app);
void enableMenuItems(App &app);

} // namespace FocusCommands
