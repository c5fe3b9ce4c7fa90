#pragma once

#include <memory>
#include <string>

// The physical store behind a GapBuffer: a run of characters (code points) addressed from 0.
// The buffer writes whole contents after every resize, so Size assignment need not keep anything.
class IBufferStorage {
public:
    virtual ~IBufferStorage() = default;

    virtual void setSize(int n) = 0;
    // The characters from offset, cut at the end of the storage; "" from at or past the end.
    virtual std::u32string StringValue(int offset, int length) const = 0;
    // Writes text at offset; length is the length of text.
    virtual void setStringValue(int offset, int length, const std::u32string &text) = 0;
    virtual int Size() const = 0;
    // Copies count characters of source from sourceOffset to destOffset here, cut at the end of
    // either storage. The read completes before the write, so overlapping ranges are safe.
    virtual void Copy(const IBufferStorage &source, int sourceOffset, int destOffset, int count) = 0;
};
