#pragma once

#include "platform/text/StyleRun.h"

#include <QString>

#include <memory>
#include <vector>

// A text held as a list of style runs, numbered from 0. A plain value: changing a copy never
// changes the other. The runs are kept in blocks that copies share until one of them changes a
// block, so a copy of a text of a hundred thousand runs costs its few hundred blocks, and a change
// after it the blocks it touches.
//
// Offsets and lengths count QString (UTF-16) units, like every text position in the application.
// Runs with empty text are kept and counted.
class StyledText {
public:
    struct Range {
        int StartPos = 0;
        int Length = 0;
        int EndPos() const { return StartPos + Length; }
        friend bool operator==(const Range &, const Range &) = default;
    };

    StyledText() = default;
    // Takes the runs as they are, empty ones included.
    explicit StyledText(std::vector<::StyleRun> runs);

    // The plain text: the runs' texts joined, with room for roomAfter more characters (appended
    // without copying the text).
    QString Text(qsizetype roomAfter = 0) const;
    int Length() const { return length_; }
    // Replaces the whole text by one run in the attributes of the first run (a new, unstyled run
    // when there is none). An empty text on a styled text without runs leaves it without runs.
    void setText(const QString &text);

    int StyleRunCount() const { return count_; }
    // Throws OutOfBoundsException for an index outside 0 .. StyleRunCount() - 1.
    const ::StyleRun &StyleRun(int index) const;
    Range StyleRunRange(int index) const;
    void AppendStyleRun(const ::StyleRun &run);

    // The run that holds the character at offset; the end of the text belongs to the last run.
    // Empty runs hold no character. -1 when there are no runs or offset is outside 0 .. Length().
    int StyleRunIndexAt(int offset) const;
    // The attributes at offset, with an empty Text; an unstyled run where there is no run.
    ::StyleRun StyleAt(int offset) const;
    // The runs from start to end (clipped to the text), those at the ends cut to it; the whole
    // text shares its blocks.
    StyledText Between(int start, int end) const;

    // Attribute setters over a range (start, length). The range is clipped to the text, so a range
    // before, past or partly outside the text changes only what lies inside; runs are split at the
    // range's ends as needed. Each ends the range's style (StyleRun::Style); setStyle names it.
    void setBold(int start, int length, bool value);
    void setItalic(int start, int length, bool value);
    void setUnderline(int start, int length, bool value);
    void setFont(int start, int length, const QString &value);
    void setSize(int start, int length, int value);
    void setTextColor(int start, int length, Color value);
    void setStyle(int start, int length, const QString &name);

    // Replaces the runs from..to - 1 (clamped) by runs, taken as they are.
    void replaceRuns(int from, int to, std::vector<::StyleRun> runs);
    // Replaces length characters at offset (inside the run, clamped to it) of the run's text by
    // text: the run keeps its style.
    void replaceInRun(int index, int offset, int length, const QString &text);

    friend bool operator==(const StyledText &a, const StyledText &b);

    // The runs this text and other share untouched at their starts, and at their ends: the same
    // attributes and the very same (shared) characters, as a copy keeps the runs its original did
    // not change since. Whole blocks shared are counted without looking at their runs.
    int sharedRunsAtStart(const StyledText &other) const;
    int sharedRunsAtEnd(const StyledText &other) const;

private:
    // Runs one after the other; starts are the runs' offsets from the block's first character.
    struct Block {
        std::vector<::StyleRun> runs;
        std::vector<int> starts;
        int length = 0;
        void recount(size_t from);
    };

    template <typename Change>
    void changeRange(int start, int length, Change change);
    // Splits the run holding offset strictly inside it into two; nothing at a run boundary.
    void splitAt(int offset);
    // The block holding run index, and the run's place in it.
    std::pair<size_t, size_t> locate(int index) const;
    // The block, not shared with any copy.
    Block &own(size_t block);
    // The first run and the first character of every block from `from` on.
    void recountBlocks(size_t from);
    void takeRuns(std::vector<::StyleRun> runs);

    std::vector<std::shared_ptr<Block>> blocks_;
    std::vector<int> firstRun_;   // of each block
    std::vector<int> blockStart_; // the offset of each block's first character
    int count_ = 0;
    int length_ = 0;
};
