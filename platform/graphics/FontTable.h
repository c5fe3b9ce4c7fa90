#pragma once

#include <QFont>
#include <QString>

// The one table that turns the font names the application uses — the classic names of its
// original platform as well as installed family names — into fonts this system has.
//
//   "System"              the platform's general UI font family, default 12
//   "SmallSystem"         the platform's smallest readable UI font family, default 10
//   an installed family   itself
//   any other name        the family fontconfig draws for it: its own substitution rules (the
//                         metric-compatible aliases such as Times -> Liberation Serif first), then,
//                         for a classic name, its kind: "Monaco", "Courier", "Menlo" ... monospace;
//                         "Geneva", "Helvetica", "Chicago" ... sans-serif; "Times", "New York",
//                         "Palatino" ... serif; else fontconfig's default (sans-serif)
//
// Names compare without regard to ASCII case. Sizes are in points with 1 point = 1 pixel, so a
// font is set by pixel size and measures the same in a picture, on screen and on the printer.
// A size of 0 means the default size of that name (12, or 10 for "SmallSystem"); sizes are
// rounded to whole pixels and kept within 1 .. 4096 (a negative size draws at 1).
namespace FontTable {

// The installed family a font name stands for: the family that is drawn.
QString family(const QString &name);

// The size in pixels a requested size stands for.
int pixelSize(const QString &name, double size);

// The default size of a name in points (= pixels).
int defaultSize(const QString &name);

// A QFont for the name, size and styles, with the pixel size set.
QFont font(const QString &name, double size, bool bold = false, bool italic = false,
           bool underline = false);

// Test seam: while set, the families come from the fontconfig configuration in this file (a
// fonts.conf naming its own font folders) instead of the system's; an empty path goes back to the
// system's. False, with the system's kept, when the file cannot be loaded.
bool setTestConfiguration(const QString &fontsConf);
// Counts the changes of the configuration: fonts made before a change may stand for other
// families.
int configurationChanges();

} // namespace FontTable
