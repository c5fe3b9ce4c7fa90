#pragma once

#include "platform/carbon/CarbonTypes.h"

#include <memory>

class Graphics;
class Picture;

// Colour patterns: a pattern is a picture tiled from the rectangle's top-left corner.
namespace Carbon {

using PixPatHandle = std::shared_ptr<Picture>;

// The colour pattern resource of that number, ":/patterns/<id>.png" (under Picture's resource
// root); nullptr when there is none.
PixPatHandle GetPixPat(qint16 id);
// Tiles the pattern over the rectangle (coordinates of the context). A nil pattern draws nothing.
void FillCRect(Graphics &g, const Rect &r, const PixPatHandle &pattern);
inline void DisposePixPat(PixPatHandle &pattern) { pattern.reset(); }

} // namespace Carbon
