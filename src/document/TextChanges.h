#pragma once

#include "platform/text/StyledText.h"

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

// The changes that turn one styled text into another, held compactly: for each changed span its
// place in the text before, the characters it lost and those it gained, and the style runs of
// those characters only, each style kept once. A change of a few words in a long text costs those
// words, however long the text and however many of its runs it touched.
class TextChanges {
public:
    // Characters in the style of a run, while the changes are played.
    struct Piece;

    struct Span {
        int position = 0; // in the text before the changes
        int removed = 0;  // characters
        int inserted = 0;
    };

    int count() const { return int(spans_.size()); }
    bool empty() const { return spans_.empty(); }
    Span span(int k) const
    {
        const Entry &e = spans_[size_t(k)];
        return {e.position, e.removed, e.inserted};
    }
    // The bytes the changes hold.
    qint64 bytes() const;

    // Adds a span after the last: the characters of before from position on, removed long, became
    // those of after from at on, inserted long.
    void append(const StyledText &before, int position, int removed, const StyledText &after, int at, int inserted);
    // Gives back the room taken while spans were added.
    void squeeze();

    // Plays the changes on current (the text before them when forward, else the text after them)
    // as a few replacements, from the last to the first so that each leaves the places before it
    // as they were: put(position, length, with) replaces length characters at position of the
    // text by the runs with. Spans close to each other go in one replacement.
    void play(const StyledText &current, bool forward,
              const std::function<void(int position, int length, std::vector<StyleRun> with)> &put) const;
    // Where the characters changed lie in the text the changes were played to: from the first
    // changed character to the end of the last; {-1, -1} when there are none.
    std::pair<int, int> changedRange(bool forward) const;

private:
    struct Entry {
        int position = 0;
        int removed = 0;
        int inserted = 0;
        int removedRuns = 0;
        int insertedRuns = 0;
    };
    // A stretch of a span's characters in one style of styles_.
    struct Part {
        int style = 0;
        int length = 0;
    };
    // Where each span's characters and parts start in the lists.
    struct Located {
        int removedAt = 0, insertedAt = 0, partsAt = 0;
    };
    std::vector<Located> locate() const;
    void appendSide(const StyledText &text, int position, int length, QString &chars, int &runs);
    void appendPieces(std::vector<Piece> &out, const QString &chars, int charsAt, int partsAt, int parts) const;
    int styleIndex(const StyleRun &run);

    std::vector<Entry> spans_;
    std::vector<Part> parts_;
    std::vector<StyleRun> styles_; // attributes only, without text
    QString removed_, inserted_;
    QHash<size_t, int> lookup_; // styles_ by their hash, while spans are added
    // While spans are added: the run last looked up on each side and its style.
    const StyleRun *lastRun_ = nullptr;
    int lastStyle_ = -1;
};

// The changes between two styled texts and the means to play them either way. A diff costs the
// runs of the two texts, not their characters, where the two share the runs they did not change
// (copies of a text area's runs do); within the runs that differ it finds the characters that
// stayed, so the changes hold only what changed.
namespace TextDiff {
TextChanges diff(const StyledText &before, const StyledText &after);
// Replaces length characters at position by with; runs cut at the two ends are joined again
// with what comes in when the styles agree.
void replace(StyledText &text, int position, int length, const StyledText &with);
void replace(StyledText &text, int position, int length, std::vector<StyleRun> with);
// Turns the text before the changes into the text after them, and back.
void redo(StyledText &text, const TextChanges &changes);
void undo(StyledText &text, const TextChanges &changes);
} // namespace TextDiff
