#pragma once

#include "src/document/StyleOrder.h"

#include <QString>

class DocumentCommands;
class docWindow;
class styleClass;

// The stylesheet palette, the style lists and the font-size dialog.
namespace Stylesheets {

// The font-size dialog, seeded with gFontSize; true after OK, with the size in gFontSize.
bool showFontSizeDialog();

// The Window menu's palette item: while gStylePaletteOpen, forgets the current document and
// closes the palette; otherwise makes doc the current document, fills the palette and shows it.
void toggleStylePalette(docWindow &doc);

// Opens the palette when it is closed, places it at gStylePalettePosition (a default rectangle at
// the main screen's lower right first when that is empty or Option is held) and shows it.
void showStylePalette();

// Whether two styles give text the same font (letter case ignored), size, colour and flags.
bool sameAttributes(const styleClass &a, const styleClass &b);

// The text in a style (the runs that carry its name, letter case ignored): its stretches, runs
// in that style one after the other counting once, and the sections that hold any. The shown
// section counts as the text area holds it.
struct TextInStyle {
    int runs = 0;
    int sections = 0;
};
TextInStyle textInStyle(const docWindow &doc, const QString &name);
// Every style run of every section's record in the style named name takes to's name, and with
// withAttributes to's font, size, colour and flags; the runs' text and other attributes stay.
// The shown section is changed only in its record: the caller stores it first and shows it again
// after. Returns the number of runs changed.
int restyleRuns(docWindow &doc, const QString &name, const styleClass &to, bool withAttributes);
// The same runs keep their attributes and are in no style any more.
int dropStyle(docWindow &doc, const QString &name);

// Registers the menu handlers, enabling steps and hooks of this subsystem with the document
// window; once per run.
void registerCommands(DocumentCommands &commands);

} // namespace Stylesheets
