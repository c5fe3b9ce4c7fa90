#pragma once

#include "platform/core/Color.h"

#include <QString>

#include <memory>

class Picture;

// Small helpers shared by the text model, the completion code and the code editor control.
namespace EditFieldGlobals {

// The colour with `amount` component steps (0..255 scale, not a percentage) taken from, or added
// to, each of red, green and blue, held inside 0..255. A negative amount shades the other way.
Color DarkerColor(Color c, int amount);
Color LighterColor(Color c, int amount);

// How many leading characters (code points) the two texts share, letters compared without regard
// to case.
int LongestCommonPrefixIndex(const QString &a, const QString &b);

// A strip whose left half is an image and whose right half is its mask (dark opaque, light
// transparent) as one masked picture of half the width (the width halved downwards); nil for a
// nil strip or one narrower than 2 pixels.
std::shared_ptr<Picture> loadMaskedPicture(const Picture *strip);

// The picture drawn after the first line of a folded block: loadMaskedPicture of the application
// picture "blockFoldedTrailMarker", built on the first successful read and kept; nil while the
// resource cannot be read.
std::shared_ptr<Picture> BlockFoldedTrailImage();

} // namespace EditFieldGlobals
