/*
 * Builds and moves 16-bit rectangles, working in int and clamping each edge separately.
 */
#include "platform/carbon/CarbonTypes.h"

namespace Carbon {

namespace {

qint16 clamp16(int v)
{
    return qint16(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

} // namespace

void SetRect(Rect &r, int left, int top, int right, int bottom)
{
    r.left = clamp16(left);
    r.top = clamp16(top);
    r.right = clamp16(right);
    r.bottom = clamp16(bottom);
}

void OffsetRect(Rect &r, int dh, int dv)
{
    // A rectangle pushed past the range shrinks: edges 32760 and 32780 both become 32767.
    SetRect(r, r.left + dh, r.top + dv, r.right + dh, r.bottom + dv);
}

} // namespace Carbon
