#pragma once

#include "src/code_editor_engine/text/IBufferStorage.h"

#include <vector>

// Storage of four bytes per character: each element holds one code point. New room is zero.
// Characters with code 0 are kept like any other: reads copy by length, not up to a terminator.
//
// Invariant: Size() is the number of elements, one character each.
class MemoryBlockStorageWide : public IBufferStorage {
public:
    explicit MemoryBlockStorageWide(int size = 0);

    std::u32string StringValue(int offset, int length) const override;
    void setStringValue(int offset, int length, const std::u32string &text) override;
    int Size() const override { return int(Storage.size()); }
    void setSize(int n) override;
    void Copy(const IBufferStorage &source, int sourceOffset, int destOffset, int count) override;

    // Direct reads for the buffer's one-character access.
    char32_t at(int index) const { return Storage[size_t(index)]; }

private:
    std::vector<char32_t> Storage;
};
