#pragma once

#include <QString>

#include <memory>
#include <optional>

class Picture;

// Icons of the desktop's icon theme, by their freedesktop names ("document-save",
// "format-text-bold"), as pictures the application's controls draw like their own.
namespace ThemeIcons {

struct Icon {
    std::shared_ptr<Picture> picture; // the icon on white
    std::shared_ptr<Picture> mask;    // black where the icon shows, white where it is transparent
};

// The icon of that name drawn width by height (device-independent pixels) at the ratio given,
// with the mask its transparency makes; none when the theme has no icon of the name.
std::optional<Icon> find(const QString &name, int width, int height, double ratio);

} // namespace ThemeIcons
