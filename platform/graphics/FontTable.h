#pragma once

#include <QFont>
#include <QString>

// The one table that turns the font names the application uses — the classic names of its
// original platform as well as installed family names — into fonts this system has.
//
//   "System"                                  the platform's general UI font family, default 12
//   "SmallSystem"                             the platform's smallest readable UI font family, default 10
//   "Monaco", "Courier", "Courier New", "Menlo", "Andale Mono", "Lucida Console"
//                                             DejaVu Sans Mono
//   "Geneva", "Helvetica", "Helvetica Neue", "Arial", "Lucida Grande", "Chicago", "Charcoal",
//   "Verdana", "Tahoma", "Trebuchet MS"       DejaVu Sans
//   "Times", "Times New Roman", "New York", "Palatino", "Georgia", "Book Antiqua"
//                                             DejaVu Serif
//   anything else                             itself (the font system substitutes when missing)
//
// Names compare without regard to ASCII case. Sizes are in points with 1 point = 1 pixel, so a
// font is set by pixel size and measures the same in a picture, on screen and on the printer.
// A size of 0 means the default size of that name (12, or 10 for "SmallSystem"); sizes are
// rounded to whole pixels and kept within 1 .. 4096 (a negative size draws at 1).
namespace FontTable {

// The installed family a font name stands for.
QString family(const QString &name);

// The size in pixels a requested size stands for.
int pixelSize(const QString &name, double size);

// The default size of a name in points (= pixels).
int defaultSize(const QString &name);

// A QFont for the name, size and styles, with the pixel size set.
QFont font(const QString &name, double size, bool bold = false, bool italic = false,
           bool underline = false);

} // namespace FontTable
