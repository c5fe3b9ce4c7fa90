#pragma once

class EditField;
class MenuItem;

// The spelling rows at the top of a text area's contextual menu, for the word at the insertion
// point, and what choosing one of them does. The text area calls addSpellingItems while its menu
// is built, before its owner adds its own items, and handleSpellingItem first when an item is
// chosen.
namespace SpellingMenu {

// Collapses the selection to its start and selects the word there. With the dictionaries loaded,
// appends for a misspelled word one "guess" item per suggestion ("No suggestions found."
// disabled), a separator, "learn" ("Learn ‘word’") and "ignore" ("Ignore ‘word’"); for a
// correctly spelled word "lookup" ("Lookup in Dictionary"); then a final separator. Nothing is
// added for an empty word or while the dictionaries are not loaded. Returns whether it added any.
bool addSpellingItems(EditField &field, MenuItem &base);

// Performs the item when it is one of the spelling rows and answers true: "learn" learns and
// "ignore" accepts the word between the title's first ‘ and last ’, "lookup" opens the selected
// word's "dict:///" address through the desktop's dictionary opener, "guess" replaces the
// selection by the item's text (an ordinary text change). False for any other item.
bool handleSpellingItem(EditField &field, const MenuItem &hitItem);

} // namespace SpellingMenu
