#pragma once

#include "platform/text/StyleRun.h"

#include <QString>

#include <vector>

// A text held as a list of style runs, numbered from 0. A plain value: a copy owns its own runs,
// and changing one never changes the other.
//
// Offsets and lengths count QString (UTF-16) units, like every text position in the application.
// Invariant: starts_[i] is the offset of run i, the sum of the lengths of the runs before it, and
// length_ is the sum of all of them. Runs with empty text are kept and counted.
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

    // The plain text: the runs' texts joined.
    QString Text() const;
    int Length() const { return length_; }
    // Replaces the whole text by one run in the attributes of the first run (a new, unstyled run
    // when there is none). An empty text on a styled text without runs leaves it without runs.
    void setText(const QString &text);

    int StyleRunCount() const { return static_cast<int>(runs_.size()); }
    // Throws OutOfBoundsException for an index outside 0 .. StyleRunCount() - 1.
    const ::StyleRun &StyleRun(int index) const;
    Range StyleRunRange(int index) const;
    void AppendStyleRun(const ::StyleRun &run);

    // The run that holds the character at offset; the end of the text belongs to the last run.
    // Empty runs hold no character. -1 when there are no runs or offset is outside 0 .. Length().
    int StyleRunIndexAt(int offset) const;
    // The attributes at offset, with an empty Text; an unstyled run where there is no run.
    ::StyleRun StyleAt(int offset) const;

    // Attribute setters over a range (start, length). The range is clipped to the text, so a range
    // before, past or partly outside the text changes only what lies inside; runs are split at the
    // range's ends as needed.
    void setBold(int start, int length, bool value);
    void setItalic(int start, int length, bool value);
    void setUnderline(int start, int length, bool value);
    void setFont(int start, int length, const QString &value);
    void setSize(int start, int length, int value);
    void setTextColor(int start, int length, Color value);

    friend bool operator==(const StyledText &a, const StyledText &b) { return a.runs_ == b.runs_; }

private:
    template <typename Change>
    void changeRange(int start, int length, Change change);
    // Splits the run holding offset strictly inside it into two; nothing at a run boundary.
    void splitAt(int offset);
    void recountStarts();

    std::vector<::StyleRun> runs_;
    std::vector<int> starts_;
    int length_ = 0;
};
