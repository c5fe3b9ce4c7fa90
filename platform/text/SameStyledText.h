#pragma once

#include "platform/text/StyledText.h"

// True when a and b hold the same characters in the same styles, however their runs are cut:
// a run may come in several pieces of one style in either (as an EditField keeps a long run),
// and empty runs count for nothing. Costs the characters unless the two share their runs.
bool sameStyledText(const StyledText &a, const StyledText &b);
