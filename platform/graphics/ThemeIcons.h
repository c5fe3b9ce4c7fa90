#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class Picture;

// Icons of the desktop's icon theme, by their freedesktop names ("document-save",
// "format-text-bold"), as pictures the application's controls draw like their own.
namespace ThemeIcons {

struct Icon {
    std::shared_ptr<Picture> picture; // the icon on white
    std::shared_ptr<Picture> mask;    // black where the icon shows, white where it is transparent
    std::shared_ptr<Picture> masked;  // the icon as one picture, its transparency as its mask
};

// The icon of that name drawn width by height (device-independent pixels) at the ratio given,
// with the mask its transparency makes; the theme's one-colour form ("<name>-symbolic") where it
// has only that; none when the theme has neither.
std::optional<Icon> find(const QString &name, int width, int height, double ratio);

// Whether the theme has an icon (or its one-colour form) for every name: what findAll needs,
// without drawing them.
bool hasAll(const QStringList &names);

// The icons of a row of buttons that stand side by side: all of them from the theme, or none when
// it lacks one, so that one row never mixes the theme's look with the application's own.
std::optional<std::vector<Icon>> findAll(const QStringList &names, int width, int height, double ratio);

} // namespace ThemeIcons
