#include "platform/print/DeflateLevel.h"

#include <zlib.h>

namespace {

constexpr int kCallersLevel = -100;
thread_local int tLevel = kCallersLevel;

} // namespace

DeflateLevel::DeflateLevel(int level) : previous_(tLevel)
{
    tLevel = level < Z_NO_COMPRESSION || level > Z_BEST_COMPRESSION ? kCallersLevel : level;
}

DeflateLevel::~DeflateLevel()
{
    tLevel = previous_;
}

// This program's deflateInit, which stands in for zlib's own everywhere in the process (the
// framework's PDF writer calls it through the dynamic linker, which finds the program's definition
// first; the link exports it for that). It is zlib's deflateInit exactly, with zlib's own default
// window and memory level, but for the level.
extern "C" __attribute__((visibility("default"))) int deflateInit_(z_streamp stream, int level, const char *version,
                                                                  int streamSize)
{
    constexpr int kDefaultMemoryLevel = 8;
    return deflateInit2_(stream, tLevel == kCallersLevel ? level : tLevel, Z_DEFLATED, MAX_WBITS, kDefaultMemoryLevel,
                         Z_DEFAULT_STRATEGY, version, streamSize);
}
