#pragma once

#include "src/code_editor_engine/text/IBufferStorage.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>

// The text of one code editor field: characters (code points) with a movable gap, so that edits
// at one place only move the characters between the old and the new place of the gap. It knows
// nothing of lines. Offsets and lengths count characters from 0.
//
// Invariant: 0 <= gapStart <= gapEnd <= buffer->Size(); logical offset i is stored at physical
// index i when i < gapStart, else at i + GapLength(); characters inside the gap are never read.
//
// Out-of-range use, on purpose:
// - replace/insert with an offset outside 0..Length(), or getText with one (for a positive length
//   on a non-empty buffer), and any negative length in replace/remove, raise OutOfBoundsException
//   before anything changes;
// - remove answers false for an offset outside the text or on an empty buffer;
// - ranges running past the end are cut at the end; getCharAt outside the text gives "".
class GapBuffer {
public:
    GapBuffer();
    virtual ~GapBuffer() = default;

    GapBuffer(const GapBuffer &) = delete;
    GapBuffer &operator=(const GapBuffer &) = delete;

    void insert(int offset, const std::u32string &text) { replace(offset, 0, text); }
    void replace(int offset, int length, const std::u32string &text);
    // The same for a text in UTF-16 units, decoded straight into the gap (no copy between); the
    // number of characters put in.
    int replace(int offset, int length, const QString &text);
    bool remove(int offset, int length);
    std::u32string getText(int offset, int length) const;
    // A one-character text, "" outside the text.
    std::u32string getCharAt(int offset) const;
    // The character itself, U+0000 outside the text (for scanners that look at one character).
    char32_t charAt(int offset) const;
    void setText(const std::u32string &text);
    // The same for a text in UTF-16 units, decoded straight into the storage (no copy between).
    void setText(const QString &text);
    // The whole text as one run, valid until the next change; moves the gap to the end. With a
    // storage other than the four-byte one the run is a copy kept here.
    std::u32string_view wholeText();
    // The characters offset..offset+length-1 (cut at the end) as one run, valid until the next
    // change: the gap moves past them when it lies inside them. A copy with another storage.
    std::u32string_view textRun(int offset, int length);

    int gapEnd() const { return mgapEnd; }
    int GapLength() const { return mgapEnd - gapStart; }
    int Length() const { return storage().Size() - GapLength(); }
    // Physical capacity in characters.
    int Capacity() const { return storage().Size(); }
    int GapStart() const { return gapStart; }
    QString Stats() const;

    // Moves the gap to a logical offset; used by replace.
    void placeGap(int position);
    // Makes the gap hold at least n characters (growing or giving back room); used by replace.
    void ensureBufferSize(int n);
    void checkBounds(int offset) const;

protected:
    // Factory for every storage the buffer makes (growth, shrink and scratch copies).
    virtual std::unique_ptr<IBufferStorage> getBufferStorage(int size) const;

private:
    void setGapEnd(int value);
    IBufferStorage &storage() const;
    void adopt(std::unique_ptr<IBufferStorage> storage) const;

    mutable std::unique_ptr<IBufferStorage> buffer; // made on first use, through getBufferStorage
    mutable const class MemoryBlockStorageWide *wide = nullptr; // buffer, when it is of that kind
    int gapStart = 0;
    int mgapEnd = 0;
    std::u32string wholeCopy; // wholeText's run for another storage
    double lastOpMicros = 0; // shown by Stats; nothing measures it yet
};
