#pragma once

#include <QString>

// The stylesheet palette's name and sort operations for code outside the palette (the style
// readers of the older document formats). Both act on the current document, gCurrentDoc.
namespace compatibilityModule {

// A style name that no style of the current document bears: name itself, else name followed by a
// blank and the first free number. name itself when there is no current document.
QString styleDialogReturnValidName(const QString &name);

// Sorts the current document's styles by name and reloads the palette's list.
void styleDialogSortStyles();

} // namespace compatibilityModule
