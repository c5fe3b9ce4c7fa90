#pragma once

#include "src/document/DocumentParts.h"
#include "src/shared/StatsClass.h"

#include "platform/core/Color.h"
#include "platform/text/ChunkedText.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

class DocumentCommands;
class docWindow;

// Counting text, the counts kept in each section's information record, the info line's status,
// and gathering the rows of the statistics window.
namespace Statistics {

// --- Counting

// The line and paragraph break of section text.
inline constexpr char16_t kEOL = 13;

// The four counts of one text that depend on its trimmed form, taken in one pass. Trimming drops
// blanks, tabs, returns and line feeds at both ends. Characters are code points.
struct TextCounts {
    int chars = 0;      // "C": characters of the trimmed text
    int allChars = 0;   // the characters of the text as it stands, untrimmed
    int paragraphs = 0; // "L": return-separated fields
    int words = 0;      // "W": blank- and return-separated fields, runs of blanks and returns thinned
    int sentences = 0;  // "S": fields separated by stops, ellipses thinned
};
TextCounts countAll(QStringView text);
// The same characters, paragraphs and words, without the sentences (0): a quicker pass.
TextCounts countCharactersAndWords(QStringView text);

// The counts of a piece of text before the "+ 1"s of the whole, for a piece that starts where every
// run of blanks, returns and stops is closed (the text's start, or right after a letter): the
// counts of such pieces add up to those of the whole.
struct PieceCounts {
    int chars = 0;
    int allChars = 0; // untrimmed
    int returns = 0;
    int blankRuns = 0;
    int hyphenMatches = 0;
    int returnsLeft = 0;
    int stopsLeft = 0;
    bool empty = true; // nothing left of the piece once trimmed

    void add(const PieceCounts &other);
    TextCounts total(bool withSentences) const;
};

// The characters, paragraphs and words of a text that changes a little at a time, exactly as
// countCharactersAndWords gives them: kept per piece of the text and brought up to date from the
// text's own record of its changes, so that asking again costs nothing while the text stands and
// an edit costs the pieces it touched. A text it cannot follow (another one, or one changed more
// often than it keeps) is counted whole.
class TextCounter {
public:
    TextCounts counts(const ChunkedText &text);
    // The same, counting at most about budget characters (a few more to end at a cut): false,
    // leaving counts alone, while characters are left to count, which later calls go on with.
    bool countsWithin(const ChunkedText &text, int budget, TextCounts &counts);
    // The serial of the text counted last (0: none yet).
    std::uint64_t serial() const { return serial_; }
    // The characters the last call counted: what it cost.
    int countedLast() const { return countedLast_; }

private:
    struct Piece {
        int start;
        int length;
        PieceCounts counts;
        bool dirty;
    };
    void markChanged(const ChunkedText::Change &change);
    // Counts the dirty piece at index again, cut into pieces of its own, as far as budget
    // characters (what is left after them stays one dirty piece); the index of the last counted.
    size_t recount(const ChunkedText &text, size_t index, int budget);

    std::uint64_t serial_ = 0;
    std::uint64_t revision_ = 0;
    std::vector<Piece> pieces_; // in order, covering the text
    TextCounts total_;
    bool totalValid_ = false;
    int countedLast_ = 0;
};

// The characters of the text as it stands (untrimmed), in code points.
int characterCount(QStringView text);

// One count by its kind code, compared without regard to letter case: "C" characters, "L"
// paragraphs, "QW" the quick word estimate (untrimmed characters divided by 6), "W" words, "S"
// sentences. Any other kind gives 0; the empty text gives 0 for every kind. The results, including
// their over- and under-counts, are stored in documents: they must not change.
int countEm(const QString &kind, QStringView text);

// The words per page of every page count: gWordsPerPage, or 250 when that is 0 or less.
int wordsPerPage();
// Pages for a word count: rounded up, or with the fraction dropped.
int pagesUp(int words);
int pagesDown(int words);

// --- Section information counts

// Brings the information record of section index (1-based) up to date from its stored text:
// makes the record when it has none, recounts words, paragraphs and sentences unless the text is
// the one they were last counted from in this run (so a record read from a file is recounted at
// its first update, and an edit that keeps the length is recounted too), and sets the character
// count and, in every case, the page count. An index naming no section does nothing.
void loadInfo(docWindow &doc, int index);
// The same for every section, in order.
void loadInfo(docWindow &doc);

// --- The info line

// What the text area reports of the selection's character style.
struct SelectionStyle {
    QString font;   // empty: several fonts
    int size = 0;   // negative: several sizes
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString colorName;
};
// The style summary in front of the counts ("Monaco, 12 pt, Bold, Black").
QString styleSummary(const SelectionStyle &style);
// The counts part of the status: "     Chars: " whole (selected) "  Words: " whole (selected), the
// selected pieces only when selected is not empty; the counts are those of countAll, as the
// statistics window shows them (countCharactersAndWords).
QString countsInfo(QStringView whole, QStringView selected);
// The same with the whole text's counts given.
QString countsInfo(const TextCounts &all, QStringView selected);
// The counts of a text area's whole text as countCharactersAndWords gives them, kept for the last
// few texts counted, so that a caret move or a selection costs no pass over the text and an edit
// only the pieces it touched.
TextCounts keptCounts(const ChunkedText &text);
// The same, counting at most about budget characters now: false while the count is not done.
bool keptCountsWithin(const ChunkedText &text, int budget, TextCounts &counts);
// The characters the info line counts at once; a longer count goes on from the event loop, a
// slice of about kSliceMs at a time (pieces of kCountedInSlice characters) with a pause between,
// so that keys and paints come first, the status drawn without its counts until it is done.
inline constexpr int kCountedAtOnce = 2000000;
inline constexpr int kCountedInSlice = 100000;
inline constexpr int kSliceMs = 2;
inline constexpr int kPauseBetweenSlicesMs = 10;
// The selection's style as the text area of the window reports it.
SelectionStyle selectionStyle(const docWindow &doc);

// Composes the status and draws it into the info line when a section is shown, the info display
// is on and a refresh has been asked for (OkayToDrawInfo); then clears the request and the text
// area's changed flag. A count longer than kCountedAtOnce draws the style summary alone and goes
// on from the event loop, drawing the status when it is done.
void updateStats(docWindow &doc);
// Ticks a typing pause must exceed before the timer redraws the status.
inline constexpr int kTypingPause = 120;

// --- Gathering and the statistics commands

// Fills gStats for the window: the "Selection" row, the current section's row (every section's
// with allSections) and the "All Sections" row; makes the window current and titles, shows and
// refreshes the statistics window.
void gatherStats(docWindow &doc, bool allSections);
// The Info (Statistics) command and the toolbar's Statistics button: closes an open statistics
// window when it is not to stay open (gInfoWindowToggle off), otherwise gathers and shows it.
void toggleStatistics(docWindow &doc, bool allSections);


// This subsystem's part of every document window: the info line's counts, its click, its timer
// and the toolbar's Statistics item (DocumentParts.h).
class WindowEvents final : public StatisticsEvents {
public:
    void updateStats(docWindow &doc) override;
    bool infoDisplay_MouseDown(docWindow &doc, int x, int y) override;
    void statsTimer_Action(docWindow &doc) override;
    void infoButton_Action(docWindow &doc) override;
};

// The one part, handed to the document window at launch.
WindowEvents &windowEvents();

// Registers the menu handlers and enabling steps of this subsystem with the document
// window; once per run.
void registerCommands(DocumentCommands &commands);

} // namespace Statistics
