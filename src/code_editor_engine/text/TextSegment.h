#pragma once


#include "src/code_editor_engine/text/DataRange.h"

#include "platform/core/Color.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Where the blocks of a long text word start: starts[k] is the x of the word's code point
// k * kBlock as drawing the whole word places it (starts[0] is 0), total the whole word's width,
// in the font settings named here. Painting and position mapping use it to reach any column of
// the word while measuring at most one block.
struct WordAdvances {
    static constexpr int kBlock = 64;
    QString font;
    double size = 0;
    bool bold = false;
    bool italic = false;
    int length = 0; // the word's length when measured
    std::vector<double> starts;
    double total = 0;

private:
    friend class SharedAdvances;
    mutable std::atomic<int> holds{0};
};

// A shared hold on a word's block starts, one pointer wide: a long line holds millions of words,
// few of them long. The count of holds is kept in the block starts (words are let go of on
// another thread too).
class SharedAdvances {
public:
    SharedAdvances() = default;
    // Takes over a block starts just made.
    explicit SharedAdvances(std::unique_ptr<WordAdvances> made) : held(made.release()) { hold(); }
    SharedAdvances(const SharedAdvances &other) : held(other.held) { hold(); }
    SharedAdvances(SharedAdvances &&other) noexcept : held(other.held) { other.held = nullptr; }
    SharedAdvances &operator=(const SharedAdvances &other)
    {
        if (held != other.held) {
            SharedAdvances copy(other);
            std::swap(held, copy.held);
        }
        return *this;
    }
    SharedAdvances &operator=(SharedAdvances &&other) noexcept
    {
        std::swap(held, other.held);
        return *this;
    }
    ~SharedAdvances() { reset(); }
    void reset()
    {
        if (held && held->holds.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete held;
        held = nullptr;
    }
    const WordAdvances *get() const { return held; }
    explicit operator bool() const { return held != nullptr; }

private:
    void hold()
    {
        if (held)
            held->holds.fetch_add(1, std::memory_order_relaxed);
    }
    const WordAdvances *held = nullptr;
};

// The font settings a width was measured in (a font name and a size) as a small number: equal
// settings have equal numbers, for as long as the program runs. 0 stands for none. A word keeps
// the number, not the name, so a line of millions of words holds no string per word.
class MeasuredFont {
public:
    static constexpr uint16_t kNone = 0;
    // The number of these settings, given out at their first use; kFull once every number is in
    // use (settings so numbered are never taken for measured).
    static uint16_t of(const QString &font, double size);
    static constexpr uint16_t kFull = UINT16_MAX;
    // The settings of a number ("" and 0 for kNone or kFull).
    static QString font(uint16_t id);
    static double size(uint16_t id);
};

// One styled run inside a line: a word, one space, one tab or the line end. Its offset is
// relative to the line. It caches its measured width with the font settings it was measured in.
// A long line holds millions of these, so the record is kept small: no virtual table, the font
// settings as a number, the kind and the style in bytes.
//
// Invariant: width is -1 (not measured) or the width of the segment's display text in the font
// settings measuredIn names; hasBackgroundColor is set exactly when the constructor got a
// non-black background.
class TextSegment : public DataRange {
public:
    enum SegmentType : uint8_t { Text = 0, Space = 1, Tab = 2, LineEnd = 3 };

    TextSegment() : TextSegment(0, 0, Text, Color(), Color(), false, false, false) {}
    TextSegment(int offset, int length, int type, Color textColor, Color backgroundColor, bool bold,
                bool italic, bool underline);

    // A plain segment with every field of this one (a line's own fields are not copied).
    TextSegment Clone() const;
    // Drops the measured width and what goes with it.
    void forgetWidth()
    {
        width = -1;
        advances.reset();
    }
    // Cuts this segment after `length` characters and returns the rest; both become unmeasured.
    // The caller passes 0..length().
    TextSegment SplitAtLength(int length);
    // Whether the width was measured in these font settings (MeasuredFont::of).
    bool measuredIn(uint16_t font) const { return measuredFont == font && font != MeasuredFont::kFull; }

    double width = -1;
    // Set for a long text word once it was measured by blocks (TextLine::blockStarts); shared
    // by copies, dropped with the width.
    SharedAdvances advances;
    uint16_t measuredFont = MeasuredFont::kNone;
    uint8_t Type = Text;
    Color textColor;
    Color backgroundColor;
    bool hasBackgroundColor = false;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
