#pragma once

#include "platform/core/Color.h"

// The system's colours, read from the application's palette each time (so they follow a change
// of theme): the dark and the light edge of a bevel or groove (the palette's mid and light
// colours) and the colour of selected text's background (the palette's highlight), all of the
// active state.
Color DarkBevelColor();
Color LightBevelColor();
Color HighlightColor();
// The colour of a window's own text (the palette's window text), kept legible on the window's
// background: at least 4.5:1 (Accessible::legibleOn).
Color WindowTextColor();
// The window's background (the palette's window colour).
Color WindowBackgroundColor();
