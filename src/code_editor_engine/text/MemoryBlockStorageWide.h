#pragma once

#include "src/code_editor_engine/text/IBufferStorage.h"

#include <memory>

// Storage of four bytes per character: each element holds one code point. New room is left
// uninitialised (the buffer writes every character before it reads it, and never reads its gap),
// so that growing a large buffer costs one copy and no zero fill.
// Characters with code 0 are kept like any other: reads copy by length, not up to a terminator.
//
// Invariant: Size() is the number of elements, one character each.
class MemoryBlockStorageWide : public IBufferStorage {
public:
    explicit MemoryBlockStorageWide(int size = 0);

    std::u32string StringValue(int offset, int length) const override;
    void setStringValue(int offset, int length, const std::u32string &text) override;
    int Size() const override { return mSize; }
    void setSize(int n) override;
    void Copy(const IBufferStorage &source, int sourceOffset, int destOffset, int count) override;

    // Direct reads for the buffer's one-character access.
    char32_t at(int index) const { return Storage[size_t(index)]; }
    // The elements themselves, for filling or reading a whole run at once.
    char32_t *data() { return Storage.get(); }
    const char32_t *data() const { return Storage.get(); }

private:
    std::unique_ptr<char32_t[]> Storage;
    int mSize = 0;
};
