#include "platform/print/DeflateLevel.h"

#include <dlfcn.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kCallersLevel = -100;
thread_local int tLevel = kCallersLevel;
thread_local DeflateLevel::Streams tStreams = DeflateLevel::ByZlib;

// A whole stream under way: its bytes as they come in, then compressed, handed out as the caller
// asks for them. The stream's own zlib state is never made: zlib's functions refuse it.
struct WholeStream {
    z_streamp stream = nullptr;
    int level = 1;
    std::vector<unsigned char> in;
    std::vector<unsigned char> out;
    size_t handedOut = 0;
    bool compressed = false;
};

thread_local std::vector<std::unique_ptr<WholeStream>> tWholeStreams;

WholeStream *wholeStreamOf(z_streamp stream)
{
    for (const std::unique_ptr<WholeStream> &w : tWholeStreams) {
        if (w->stream == stream)
            return w.get();
    }
    return nullptr;
}

struct Compressors {
    libdeflate_compressor *byLevel[13] = {};
    ~Compressors()
    {
        for (libdeflate_compressor *c : byLevel) {
            if (c)
                libdeflate_free_compressor(c);
        }
    }
};

libdeflate_compressor *compressorAt(int level)
{
    static thread_local Compressors compressors;
    level = std::clamp(level, 1, 12);
    libdeflate_compressor *&c = compressors.byLevel[level];
    if (!c)
        c = libdeflate_alloc_compressor(level);
    return c;
}

bool compressWhole(const unsigned char *data, size_t size, int level, std::vector<unsigned char> &out)
{
    libdeflate_compressor *c = compressorAt(level);
    if (!c)
        return false;
    out.resize(libdeflate_zlib_compress_bound(c, size));
    const size_t made = libdeflate_zlib_compress(c, data, size, out.data(), out.size());
    out.resize(made);
    return made > 0;
}

using DeflateFunction = int (*)(z_streamp, int);
using DeflateEndFunction = int (*)(z_streamp);

// zlib's own, after this program's in the order the dynamic linker searches.
template <typename F>
F zlibs(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

DeflateLevel::DeflateLevel(int level, Streams streams) : previousLevel_(tLevel), previousStreams_(tStreams)
{
    const int most = streams == Whole ? 12 : Z_BEST_COMPRESSION;
    tLevel = level < Z_NO_COMPRESSION || level > most || (streams == Whole && level < 1) ? kCallersLevel : level;
    tStreams = streams;
}

DeflateLevel::~DeflateLevel()
{
    tLevel = previousLevel_;
    tStreams = previousStreams_;
}

QByteArray DeflateLevel::wholeStream(const QByteArray &data, int level)
{
    std::vector<unsigned char> out;
    if (!compressWhole(reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()), level, out))
        return {};
    return QByteArray(reinterpret_cast<const char *>(out.data()), qsizetype(out.size()));
}

// This program's deflateInit, deflate and deflateEnd stand in for zlib's own everywhere in the
// process (the framework's PDF writer calls them through the dynamic linker, which finds the
// program's definitions first; the link exports them for that).

// zlib's deflateInit exactly, with zlib's own default window and memory level, but for the level;
// or a whole stream of this program's.
extern "C" __attribute__((visibility("default"))) int deflateInit_(z_streamp stream, int level, const char *version,
                                                                  int streamSize)
{
    if (tLevel != kCallersLevel && tStreams == DeflateLevel::Whole && stream && streamSize == int(sizeof(z_stream))) {
        auto whole = std::make_unique<WholeStream>();
        whole->stream = stream;
        whole->level = tLevel;
        stream->state = nullptr;
        stream->total_in = stream->total_out = 0;
        stream->msg = nullptr;
        stream->adler = 1;
        // A stream its caller dropped without ending it goes when another takes its place.
        std::erase_if(tWholeStreams, [&](const std::unique_ptr<WholeStream> &w) { return w->stream == stream; });
        tWholeStreams.push_back(std::move(whole));
        return Z_OK;
    }
    constexpr int kDefaultMemoryLevel = 8;
    const int at = tLevel == kCallersLevel || tStreams == DeflateLevel::Whole ? level : tLevel;
    return deflateInit2_(stream, at, Z_DEFLATED, MAX_WBITS, kDefaultMemoryLevel, Z_DEFAULT_STRATEGY, version,
                         streamSize);
}

extern "C" __attribute__((visibility("default"))) int deflate(z_streamp stream, int flush)
{
    WholeStream *whole = wholeStreamOf(stream);
    if (!whole) {
        static const DeflateFunction own = zlibs<DeflateFunction>("deflate");
        return own ? own(stream, flush) : Z_STREAM_ERROR;
    }
    if (stream->avail_in > 0) {
        if (whole->compressed || !stream->next_in)
            return Z_STREAM_ERROR;
        whole->in.insert(whole->in.end(), stream->next_in, stream->next_in + stream->avail_in);
        stream->next_in += stream->avail_in;
        stream->total_in += stream->avail_in;
        stream->avail_in = 0;
    }
    if (flush != Z_FINISH)
        return Z_OK;
    if (!whole->compressed) {
        if (!compressWhole(whole->in.data(), whole->in.size(), whole->level, whole->out))
            return Z_MEM_ERROR;
        whole->compressed = true;
        whole->in = std::vector<unsigned char>();
    }
    const size_t left = whole->out.size() - whole->handedOut;
    const size_t now = std::min<size_t>(left, stream->avail_out);
    if (now > 0) {
        if (!stream->next_out)
            return Z_STREAM_ERROR;
        std::memcpy(stream->next_out, whole->out.data() + whole->handedOut, now);
        stream->next_out += now;
        stream->avail_out -= uInt(now);
        stream->total_out += now;
        whole->handedOut += now;
    }
    if (whole->handedOut == whole->out.size())
        return Z_STREAM_END;
    return now > 0 ? Z_OK : Z_BUF_ERROR;
}

extern "C" __attribute__((visibility("default"))) int deflateEnd(z_streamp stream)
{
    const auto before = tWholeStreams.size();
    std::erase_if(tWholeStreams, [&](const std::unique_ptr<WholeStream> &w) { return w->stream == stream; });
    if (tWholeStreams.size() != before)
        return Z_OK;
    static const DeflateEndFunction own = zlibs<DeflateEndFunction>("deflateEnd");
    return own ? own(stream) : Z_STREAM_ERROR;
}
