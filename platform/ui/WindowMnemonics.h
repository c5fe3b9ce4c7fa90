#pragma once

#include <QChar>
#include <QString>

class Control;
class StaticText;
class Window;

// The mnemonics of a window's controls: every button, check box, radio button and label of a
// field gets a letter of its caption that no control shown beside it holds, so that Alt with it
// reaches that one control. Controls on different pages of a tab panel never show together and
// may share a letter; the letters of the window's menu bar are left to it.
namespace WindowMnemonics {

// Binds each label that ends in ":" and has no field yet to the field it names, then gives the
// letters, in this order: those the window's maker set (TextControl::setMnemonic); the usual
// letters of the standard buttons ("OK", "Cancel", "Save", "Don't Save", ...); the letter a control
// already showed, so that letters stay put when a caption changes; then each other control in
// reading order (row by row from the top) its caption's first free word start, else its first
// free letter or digit. A control whose caption holds no free letter gets none. Runs when the
// window opens and whenever a caption changes afterwards.
void assign(Window &window);

// The field a label names: the nearest field (an edit field, a pop-up menu, a combo box or a list)
// that starts to its right on its row, else the nearest that starts just below it; nullptr when
// none does.
Control *fieldNamedBy(const Window &window, const StaticText &label);

// Whether a and b can show at the same time: not on different pages of one tab panel.
bool showTogether(const Control &a, const Control &b);

} // namespace WindowMnemonics
