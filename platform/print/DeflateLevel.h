#pragma once

#include <QByteArray>

// While one stands, the zlib deflate streams begun on this thread with deflateInit compress at
// the given level (0 to 9) in place of the level their caller asked for; in whole streams, at a
// level of libdeflate's (1 to 12), which compresses a stream it is given whole several times faster
// than zlib at the same size.
//
// The framework's PDF writer compresses every page's content stream with zlib's default level and
// offers no setting for it; those streams are text-drawing commands, where the default level takes
// about half the time of writing a long document and the fast levels keep most of the gain in
// size. It gives each page's stream to zlib whole, then asks for the end. A print job holds one for
// as long as it writes.
class DeflateLevel {
public:
    enum Streams { ByZlib, Whole };

    explicit DeflateLevel(int level, Streams streams = ByZlib);
    ~DeflateLevel();

    DeflateLevel(const DeflateLevel &) = delete;
    DeflateLevel &operator=(const DeflateLevel &) = delete;

    // The level (libdeflate's) and kind of streams a PDF print job writes its pages at.
    static constexpr int kPrintJob = 1;
    static constexpr Streams kPrintJobStreams = Whole;

    // data as a whole stream at a level of libdeflate's comes out, in zlib's format.
    static QByteArray wholeStream(const QByteArray &data, int level);

private:
    int previousLevel_;
    Streams previousStreams_;
};
