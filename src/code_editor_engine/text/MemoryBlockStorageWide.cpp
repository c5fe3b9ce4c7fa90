/*
 * Reads, writes and copies clip their range to the elements held, and a range with none left
 * yields nothing; only setSize changes how many there are.
 */
#include "src/code_editor_engine/text/MemoryBlockStorageWide.h"

#include <algorithm>
#include <cstring>

MemoryBlockStorageWide::MemoryBlockStorageWide(int size) { setSize(size); }

std::u32string MemoryBlockStorageWide::StringValue(int offset, int length) const
{
    if (length <= 0 || offset < 0 || offset >= Size())
        return {};
    // Subtracting cannot overflow as offset + length could: of 10 elements, offset 7 and length 5
    // give 3.
    const int count = std::min(length, Size() - offset);
    return std::u32string(Storage.get() + offset, size_t(count));
}

void MemoryBlockStorageWide::setStringValue(int offset, int length, const std::u32string &text)
{
    if (length <= 0 || offset < 0 || offset >= Size())
        return;
    const int count = std::min({length, int(text.size()), Size() - offset});
    std::memcpy(Storage.get() + offset, text.data(), size_t(count) * sizeof(char32_t));
}

void MemoryBlockStorageWide::setSize(int n)
{
    n = std::max(0, n);
    // A new object has mSize 0 but no array, so asking for 0 elements must still allocate.
    if (n == mSize && Storage)
        return;
    // Nothing is kept: the buffer rewrites the whole content after a resize.
    Storage = std::make_unique_for_overwrite<char32_t[]>(size_t(n));
    mSize = n;
}

void MemoryBlockStorageWide::Copy(const IBufferStorage &source, int sourceOffset, int destOffset, int count)
{
    if (source.Size() == 0 || count <= 0 || sourceOffset < 0 || destOffset < 0)
        return;
    // An offset past either end makes n negative, caught below before the cast to size_t.
    const int n = std::min({count, Size() - destOffset, source.Size() - sourceOffset});
    if (n <= 0)
        return;
    if (auto *wide = dynamic_cast<const MemoryBlockStorageWide *>(&source)) {
        // memmove: a copy within one storage may overlap.
        std::memmove(Storage.get() + destOffset, wide->Storage.get() + sourceOffset, size_t(n) * sizeof(char32_t));
        return;
    }
    // The run's own size bounds the copy, in case the source returns fewer than n characters.
    const std::u32string run = source.StringValue(sourceOffset, n);
    std::memcpy(Storage.get() + destOffset, run.data(), run.size() * sizeof(char32_t));
}
