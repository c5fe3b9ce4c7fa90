#include "src/code_editor_engine/text/MemoryBlockStorageWide.h"

#include <algorithm>
#include <cstring>

MemoryBlockStorageWide::MemoryBlockStorageWide(int size) : Storage(size_t(std::max(0, size)), U'\0') {}

std::u32string MemoryBlockStorageWide::StringValue(int offset, int length) const
{
    if (length <= 0 || offset < 0 || offset >= Size())
        return {};
    const int count = std::min(length, Size() - offset);
    return std::u32string(Storage.data() + offset, size_t(count));
}

void MemoryBlockStorageWide::setStringValue(int offset, int length, const std::u32string &text)
{
    if (length <= 0 || offset < 0 || offset >= Size())
        return;
    const int count = std::min({length, int(text.size()), Size() - offset});
    std::memcpy(Storage.data() + offset, text.data(), size_t(count) * sizeof(char32_t));
}

void MemoryBlockStorageWide::setSize(int n) { Storage.resize(size_t(std::max(0, n)), U'\0'); }

void MemoryBlockStorageWide::Copy(const IBufferStorage &source, int sourceOffset, int destOffset, int count)
{
    if (source.Size() == 0 || count <= 0 || sourceOffset < 0 || destOffset < 0)
        return;
    const int n = std::min({count, Size() - destOffset, source.Size() - sourceOffset});
    if (n <= 0)
        return;
    if (auto *wide = dynamic_cast<const MemoryBlockStorageWide *>(&source)) {
        // memmove: a copy within one storage may overlap.
        std::memmove(Storage.data() + destOffset, wide->Storage.data() + sourceOffset, size_t(n) * sizeof(char32_t));
        return;
    }
    const std::u32string run = source.StringValue(sourceOffset, n);
    std::memcpy(Storage.data() + destOffset, run.data(), run.size() * sizeof(char32_t));
}
