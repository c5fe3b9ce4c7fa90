#pragma once

#include <QChar>
#include <QSet>
#include <QString>
#include <QStringList>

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

// The form letters are compared in (letter case ignored).
QChar key(QChar c);

// The letter of text that taken (keys, see key) does not hold: its first free word start, else its
// first free letter or digit; null when none is free.
QChar choose(const QString &text, const QSet<QChar> &taken);

// The usual letter of a standard button's caption ("OK": O, "Cancel": C, "Don't Save": D, ...);
// null for any other caption.
QChar standardLetter(const QString &caption);

// The captions of buttons that show together, as the toolkit shows them, each marked with a
// letter of its own: the standard buttons' usual letters first, then each other caption's first
// free word start, else its first free letter or digit.
QStringList markedTogether(const QStringList &captions);

// text as the toolkit shows it: every "&" doubled, so it shows as it stands, and the marker
// before the mnemonic's place (none when the text does not hold it).
QString marked(const QString &text, QChar mnemonic);

} // namespace Mnemonics
