#pragma once

#include <QChar>
#include <QString>

class MenuItem;

// Alt mnemonics of menus: the letter of a title that Alt (or, in an open menu, the letter alone)
// picks. Within one menu no two visible items share a letter.
namespace Mnemonics {

// Gives every visible, titled child of menu that has no mnemonic yet a letter no sibling holds:
// the first free word start of its title, else its first free letter or digit, else none. Given
// letters are kept (a later duplicate of a given letter loses it and is chosen again). Goes on
// into every sub-menu, and with a bar into each of its menus.
void assign(MenuItem &menu);

// Where the mnemonic shows in text: its first place at a word start, else its first place at all
// (letter case ignored); -1 when the text does not hold it.
int positionIn(const QString &text, QChar mnemonic);

} // namespace Mnemonics
