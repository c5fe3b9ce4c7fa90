#pragma once

#include "platform/core/Color.h"

// The system's colours, read from the application's palette each time (so they follow a change
// of theme): the dark and the light edge of a bevel or groove (the palette's mid and light
// colours) and the colour of selected text's background (the palette's highlight), all of the
// active state.
Color DarkBevelColor();
Color LightBevelColor();
Color HighlightColor();
