#pragma once

// While one stands, the zlib deflate streams begun on this thread with deflateInit compress at
// the given level (0 to 9) in place of the level their caller asked for.
//
// The framework's PDF writer compresses every page's content stream with zlib's default level and
// offers no setting for it; those streams are text-drawing commands, where the default level takes
// about half the time of writing a long document and the fast levels keep most of the gain in
// size. A print job holds one for as long as it writes.
class DeflateLevel {
public:
    explicit DeflateLevel(int level);
    ~DeflateLevel();

    DeflateLevel(const DeflateLevel &) = delete;
    DeflateLevel &operator=(const DeflateLevel &) = delete;

    // The level a PDF print job writes its page streams at.
    static constexpr int kPrintJob = 3;

private:
    int previous_;
};
