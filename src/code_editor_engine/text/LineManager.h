#pragma once

#include "src/code_editor_engine/messages/Message.h"
#include "src/code_editor_engine/text/TextLine.h"

#include <QHash>
#include <QMetaType>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GapBuffer;

using TextLinePtr = std::shared_ptr<TextLine>;
Q_DECLARE_METATYPE(TextLinePtr)

// The line table of one field: divides the buffer's text into lines and keeps that division in
// step with every edit, which the field reports after it changed the buffer. It also keeps the
// folding state (on the lines) and maps lines to visible rows. It announces every change through
// the hub, with itself as type (the catalogue is in MessageKinds.h).
//
// Invariants after setText and after every replace:
// - the lines cover the text without gap or overlap, and equal what a fresh scan of the buffer
//   gives (line ends: LF, CR LF, or CR alone; LF then CR is two line ends);
// - every line but the last ends with its line end (delimiterLength 1 or 2); the last has
//   delimiterLength 0 and may be empty; an empty text has one empty line;
// - lines(longestLineIndex) is a longest line (line end included), -1 only without lines;
// - no hidden line is left without a folded line above it that hides it.
// Nothing yields and no announcement goes out until an edit is complete, so a receiver always
// sees a consistent table.
//
// A long text's line objects are made as they are needed: setText (and an edit that adds more
// lines than setText makes at once, a long paste) records where every line lies and makes the
// first lines, then the rest in slices from the event loop; asking for a line makes it at once,
// and an edit makes the lines it touches (those after it move with it, made or not). Count, the
// offset look-ups and the longest line are right from the start; a line made late is the same
// as one made at once (dirty unless clearDirtyLines ran since, visible, unfolded, with the
// table's tab width). The lines of a long text that a new text replaces are let go of in slices
// as well.
//
// Lines handed out stay the table's; after a later edit one may no longer be in the table.
//
// Out-of-range use, on purpose: getLine answers nil outside 0..Count-1; the offset look-ups
// accept any offset; the folding and row operations accept any index (no line: -1, or the index
// itself where there are no hidden lines); replace refuses a negative offset or length, or an
// offset past the text, with OutOfBoundsException, and cuts a length that runs past the end; a
// replace before the first setText builds the lines from the whole buffer.
class LineManager : public MessageSender {
public:
    LineManager(GapBuffer &buffer, int tabWidth);
    ~LineManager() override;
    LineManager(const LineManager &) = delete;
    LineManager &operator=(const LineManager &) = delete;

    QString messageTypeName() const override { return QStringLiteral("LineManager"); }

    int Count() const { return int(lines.size()); }
    // How many lines of the last setText are still to be made (0 once all are).
    int linesToMake() const { return unmade; }
    // Makes every line still to be made.
    void makeAllLines() const;
    int TextLength() const;
    int TabWidth() const { return mTabwidth; }
    void setTabWidth(int tabWidth);
    // The line end that a scan found last (CR until one was found): what a typed Return inserts.
    const std::u32string &lineEnding() const { return mLineEnding; }

    void setText(std::u32string_view text);
    // After the buffer's `length` characters at `offset` were replaced by `text`. The text may
    // be the buffer's own run of those characters.
    void replace(int offset, int length, std::u32string_view text);
    void insert(int offset, std::u32string_view text) { replace(offset, 0, text); }
    void remove(int offset, int length) { replace(offset, length, std::u32string_view()); }
    void clear();

    TextLinePtr getLine(int index) const;
    // The line holding offset; 0 for offset 0; see the cases for the end of the text.
    int getLineNumberForOffset(int offset, int removedLength) const;
    // The last line starting at or before offset; -1 for a negative offset or without lines.
    int findLineNumberForOffset(int offset) const;
    // How many lines, from lineIndex on, an edit of `length` characters at offset touches.
    int getNumberOfAffectedLines(int lineIndex, int offset, int length) const;
    TextLinePtr getLongestLine() const { return getLine(longestLineIndex); }
    int longestLine() const { return longestLineIndex; }
    int longestLength() const { return longestLineLength; }

    // Announces every line as changed (one AllLinesChanged).
    void MarkAllLinesAsChanged();
    void clearDirtyLines();

    // Folding. A block runs from a line with isBlockStart to its matching isBlockEnd line.
    // Folds or unfolds the block the line opens or closes; the opening line's index, or -1.
    int toggleLineFolding(int lineIndex);
    void foldAll();
    void unfoldAll();
    void revealLine(int lineIndex);
    int nextVisibleLine(int lineIndex);
    int previousVisibleLine(int lineIndex);
    // Visible row -> line index, and line index -> visible row (a hidden line gets the row of the
    // nearest visible line above it).
    int getNumberOfLinesNeededToView(int row);
    int getNumberOfVisibleLinesUpToLine(int lineIndex);
    int nextBlockEndLine(int lineIndex, bool fromAnyLine) const;
    int previousBlockStartLine(int lineIndex, bool fromAnyLine) const;
    int calcInvisibleLines();
    int invisibleLines();

private:
    struct Announcement {
        Message message;
        bool queued;
    };
    // Where a line not yet made lies.
    struct LineShape {
        int offset;
        int length;
        int delimiterLength;
    };
    class EditScope;
    class LineMaker;

    // The line at index, made first when it was still to be made; index in 0..Count-1.
    const TextLinePtr &at(int index) const
    {
        const TextLinePtr &line = lines[size_t(index)];
        return line ? line : makeLine(index);
    }
    const TextLinePtr &makeLine(int index) const;
    bool isMade(int index) const { return bool(lines[size_t(index)]); }
    int startOf(int index) const { return isMade(index) ? lines[size_t(index)]->offset : shapes[size_t(index)].offset; }
    int lengthOf(int index) const { return isMade(index) ? lines[size_t(index)]->length() : shapes[size_t(index)].length; }
    int endOf(int index) const { return startOf(index) + lengthOf(index); }
    int delimiterOf(int index) const
    {
        return isMade(index) ? lines[size_t(index)]->delimiterLength : shapes[size_t(index)].delimiterLength;
    }
    // Puts the lines an edit found into the table as lines still to be made; their count.
    int leaveLinesToMake(const std::vector<LineShape> &found, int startLine);
    // The LinesChanged and longest-line announcements of many new lines put in at startLine.
    void announceNewLines(const std::vector<LineShape> &found, int startLine);
    void dropUnmade() const;
    void runMaker();
    // Makes up to count lines still to be made, from the lowest index on; whether any is left.
    bool makeSomeLines(int count) const;

    // An edit that makes more lines than this announces them in one LinesChanged.
    static constexpr int kLinesAnnouncedOneByOne = 16;
    int createLines(std::u32string_view text, int startLine, int startOffset);
    const TextSegment *nextEOL(std::u32string_view text, bool first);
    void fixOffsets(int startLine, int startOffset);
    void appendLine(const TextLinePtr &line);
    void insertLine(int index, const TextLinePtr &line);
    void removeLine(int index);
    void RemoveLineSlice(int fromIndex, int toIndex);
    // Takes lines fromIndex..toIndex-1 out of the table, made or not.
    void eraseLines(int fromIndex, int toIndex);
    void rescanLenghts();
    void RemoveLineSymbols(int fromLine, int toLine);
    void NotifyLineCountChanged();
    void NotifyLineChanged(int index, const TextLinePtr &line);
    void NotifyAllLinesChanged(bool newLines);
    void NotifyMaxLineLengthChanged(int index);
    void noteLongerLine(int index, const TextLine &line);

    bool joinsLoneCR(int lineIndex) const;
    int matchingBlockLine(int lineIndex, bool fromAnyLine, int step) const;
    bool revealFoldsIn(int fromLine, int toLine);
    bool revealHidden(int lineIndex);
    bool isOpening(const TextLine &line) const { return line.isBlockStart && !line.isBlockEnd; }
    bool isClosing(const TextLine &line) const { return line.isBlockEnd && !line.isBlockStart; }

    void announce(Message m, bool queued = false);
    void flushAnnouncements();

    // Every line in order; nullptr for a line of the last setText still to be made, whose place
    // is in shapes (which is empty once every line is made).
    mutable std::vector<TextLinePtr> lines;
    mutable std::vector<LineShape> shapes;
    mutable int unmade = 0;
    mutable int makeFrom = 0;     // no line before this index is still to be made
    bool madeLinesDirty = true;   // what a line made late gets as isDirty
    mutable std::vector<TextLinePtr> released; // lines of an earlier text, let go between events
    std::unique_ptr<LineMaker> maker;          // made with the first long text
    TextSegment EOLSegment;
    int eolScanFrom = 0;
    GapBuffer &TextStorage;
    int longestLineIndex = -1;
    int longestLineLength = 0;
    bool needsLongestRescan = false;
    std::u32string mLineEnding;
    int mTabwidth = 4;
    int currentInvisibleLines = -1;
    QHash<int, int> neededCache;  // visible row -> line index
    QHash<int, int> visibleCache; // line index -> visible row
    int editDepth = 0;
    std::vector<Announcement> pending; // held while an edit runs, sent in order when it ends
};
