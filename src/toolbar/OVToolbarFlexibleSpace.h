#pragma once

#include "src/toolbar/OVToolbarItem.h"

// An item with no behaviour of its own. The overflow rebuild gives the first flexible space of the
// bar the width the items after it leave free, so that they sit against the bar's right end. Its
// events go to the window's handlers; it draws nothing itself and has no overflow entry.
class OVToolbarFlexibleSpace : public OVToolbarItem {
};
