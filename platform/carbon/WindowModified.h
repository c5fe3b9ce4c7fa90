#pragma once

#include "platform/carbon/CarbonTypes.h"

class Window;

namespace Carbon {

// Shows or hides the window's modified mark. A nil window gives errInvalidWindowRef.
OSStatus SetWindowModified(Window *window, bool modified);

} // namespace Carbon
