#pragma once

#include <QStringList>

// The desktop icon theme's names of the icons of each row of buttons the application shows. A row
// takes the theme's icons only when the theme has every one of them, so that it never mixes the
// theme's look with the application's own.
namespace ThemeRows {

// The document window's toolbar, from Save to Color.
const QStringList &toolbar();
// The section buttons under the section list: add, rename, duplicate, merge, rearrange, remove.
const QStringList &sectionButtons();
// The Scripts palette's buttons: New, Edit, Duplicate, Hide, Run.
const QStringList &scriptButtons();

} // namespace ThemeRows
