#include "src/code_editor_engine/text/GapBuffer.h"

#include "src/code_editor_engine/text/CodePoints.h"
#include "src/code_editor_engine/text/MemoryBlockStorageWide.h"

#include "platform/core/RuntimeException.h"

#include <algorithm>

namespace {

// A gap below the minimum grows by at least half the capacity (never less than the step), so
// typing copies the text a logarithmic number of times; a long insertion leaves room after it. A gap above the step that is more than
// three quarters of the capacity is given back down to half the text (at least the step).
constexpr int kGrowStep = 256;
constexpr int kMinimumGap = 32;

} // namespace

GapBuffer::GapBuffer() = default;

std::unique_ptr<IBufferStorage> GapBuffer::getBufferStorage(int size) const
{
    return std::make_unique<MemoryBlockStorageWide>(size);
}

IBufferStorage &GapBuffer::storage() const
{
    // Made lazily so that a derived buffer's factory serves from the first storage on.
    if (!buffer)
        adopt(getBufferStorage(0));
    return *buffer;
}

void GapBuffer::adopt(std::unique_ptr<IBufferStorage> storage) const
{
    buffer = std::move(storage);
    wide = dynamic_cast<const MemoryBlockStorageWide *>(buffer.get());
}

void GapBuffer::setGapEnd(int value) { mgapEnd = std::min(value, storage().Size()); }

QString GapBuffer::Stats() const
{
    return QStringLiteral("buffer physical: %1, logical: %2, gap: %3, lastOp µs: %4")
        .arg(storage().Size())
        .arg(Length())
        .arg(GapLength())
        .arg(lastOpMicros);
}

void GapBuffer::checkBounds(int offset) const
{
    if (offset < 0 || offset > Length())
        throw OutOfBoundsException(QStringLiteral("Tried to access the buffer at invalid index.\n"
                                                  "Logic length = %1, index = %2")
                                       .arg(Length())
                                       .arg(offset));
}

void GapBuffer::replace(int offset, int length, const std::u32string &text)
{
    checkBounds(offset);
    if (length < 0)
        throw OutOfBoundsException(QStringLiteral("Tried to access the buffer with a negative length.\n"
                                                  "Logic length = %1, length = %2")
                                       .arg(Length())
                                       .arg(length));
    const int n = int(text.size());
    placeGap(offset);
    ensureBufferSize(n);
    // The characters after the gap join it, which removes them; the clamp cuts at the end.
    setGapEnd(mgapEnd + length);
    storage().setStringValue(offset, n, text);
    gapStart += n;
}

int GapBuffer::replace(int offset, int length, const QString &text)
{
    checkBounds(offset);
    storage();
    if (!wide || length < 0) {
        const std::u32string decoded = CodePoints::fromQString(text);
        replace(offset, length, decoded);
        return int(decoded.size());
    }
    // Room for every unit; a surrogate pair needs one character, so what is left over stays gap.
    placeGap(offset);
    ensureBufferSize(int(text.size()));
    setGapEnd(mgapEnd + length);
    const int n = CodePoints::decodeInto(text, const_cast<MemoryBlockStorageWide *>(wide)->data() + gapStart);
    gapStart += n;
    return n;
}

bool GapBuffer::remove(int offset, int length)
{
    if (offset < 0 || offset > Length() || Length() == 0)
        return false;
    replace(offset, length, std::u32string());
    return true;
}

void GapBuffer::placeGap(int position)
{
    IBufferStorage &s = storage();
    if ((position == gapStart && GapLength() > 0) || s.Size() == 0)
        return;
    const int gap = GapLength();
    if (gap == 0) {
        // Nothing lies between: only the indices move.
        gapStart = mgapEnd = position;
        return;
    }
    if (position < gapStart) {
        const int k = gapStart - position;
        s.Copy(s, position, position + gap, k);
        gapStart -= k;
        mgapEnd -= k;
    } else {
        const int k = position - gapStart;
        s.Copy(s, mgapEnd, gapStart, k);
        gapStart += k;
        mgapEnd += k;
    }
}

void GapBuffer::ensureBufferSize(int n)
{
    const int g = GapLength();
    const int capacity = storage().Size();
    int delta = 0;
    if (g < n || g < kMinimumGap)
        // A long insertion leaves a quarter of the new length as gap, so that the key after a
        // long paste does not copy the whole text again (room never written costs no memory).
        delta = std::max({n - g + (n > kGrowStep ? (Length() + n) / 4 : 0), capacity / 2, kGrowStep - g});
    else if (g > kGrowStep && qint64(g) * 4 > qint64(capacity) * 3)
        delta = std::max({n, kGrowStep, Length() / 2}) - g;
    if (delta == 0)
        return;

    IBufferStorage &old = storage();
    const int newSize = old.Size() + delta;
    const int tail = old.Size() - mgapEnd;
    std::unique_ptr<IBufferStorage> fresh = getBufferStorage(newSize);
    fresh->Copy(old, 0, 0, gapStart);
    fresh->Copy(old, mgapEnd, newSize - tail, tail);
    adopt(std::move(fresh));
    mgapEnd += delta;
}

std::u32string GapBuffer::getText(int offset, int length) const
{
    if (length <= 0 || Length() == 0)
        return {};
    checkBounds(offset);
    length = std::min(length, Length() - offset);
    const int end = offset + length;
    const IBufferStorage &s = storage();
    if (end < gapStart)
        return s.StringValue(offset, length);
    if (gapStart < offset)
        return s.StringValue(offset + GapLength(), length);
    std::unique_ptr<IBufferStorage> scratch = getBufferStorage(length);
    scratch->Copy(s, offset, 0, gapStart - offset);
    scratch->Copy(s, mgapEnd, gapStart - offset, end - gapStart);
    return scratch->StringValue(0, scratch->Size());
}

char32_t GapBuffer::charAt(int offset) const
{
    if (offset < 0 || offset >= Length())
        return U'\0';
    const int physical = offset < gapStart ? offset : offset + GapLength();
    if (wide)
        return wide->at(physical);
    return storage().StringValue(physical, 1)[0];
}

std::u32string GapBuffer::getCharAt(int offset) const
{
    if (offset < 0 || offset >= Length())
        return {};
    return std::u32string(1, charAt(offset));
}

void GapBuffer::setText(const QString &text)
{
    IBufferStorage &s = storage();
    if (!wide) {
        setText(CodePoints::fromQString(text));
        return;
    }
    // Room for every unit; a surrogate pair needs one character, so what is left over is the gap.
    // A long text gets a quarter of its length more, so that the first key after it does not
    // copy it whole (room never written costs no memory).
    const int units = int(text.size());
    s.setSize(units > kGrowStep ? units + units / 4 : units);
    const int n = CodePoints::decodeInto(text, const_cast<MemoryBlockStorageWide *>(wide)->data());
    gapStart = n;
    mgapEnd = s.Size();
}

std::u32string_view GapBuffer::wholeText()
{
    placeGap(Length());
    if (wide)
        return std::u32string_view(wide->data(), size_t(Length()));
    wholeCopy = getText(0, Length());
    return wholeCopy;
}

std::u32string_view GapBuffer::textRun(int offset, int length)
{
    if (length <= 0 || Length() == 0)
        return {};
    checkBounds(offset);
    length = std::min(length, Length() - offset);
    if (!wide) {
        wholeCopy = getText(offset, length);
        return wholeCopy;
    }
    if (offset < gapStart && gapStart < offset + length)
        placeGap(offset + length);
    const int physical = offset < gapStart ? offset : offset + GapLength();
    return std::u32string_view(wide->data() + physical, size_t(length));
}

void GapBuffer::setText(const std::u32string &text)
{
    const int n = int(text.size());
    IBufferStorage &s = storage();
    s.setSize(n);
    s.setStringValue(0, n, text);
    gapStart = mgapEnd = n / 2;
}
