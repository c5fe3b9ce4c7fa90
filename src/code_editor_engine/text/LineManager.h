#pragma once

#include "src/code_editor_engine/messages/Message.h"
#include "src/code_editor_engine/text/TextLine.h"

#include <QHash>
#include <QMetaType>

#include <memory>
#include <string>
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
// sees a consistent table. Lines handed out stay the table's; after a later edit one may no
// longer be in the table.
//
// Out-of-range use, on purpose: getLine answers nil outside 0..Count-1; the offset look-ups
// accept any offset; the folding and row operations accept any index (no line: -1, or the index
// itself where there are no hidden lines); replace refuses a negative offset or length, or an
// offset past the text, with OutOfBoundsException, and cuts a length that runs past the end; a
// replace before the first setText builds the lines from the whole buffer.
class LineManager : public MessageSender {
public:
    LineManager(GapBuffer &buffer, int tabWidth);

    QString messageTypeName() const override { return QStringLiteral("LineManager"); }

    int Count() const { return int(lines.size()); }
    int TextLength() const;
    int TabWidth() const { return mTabwidth; }
    void setTabWidth(int tabWidth);
    // The line end that a scan found last (CR until one was found): what a typed Return inserts.
    const std::u32string &lineEnding() const { return mLineEnding; }

    void setText(const std::u32string &text);
    // After the buffer's `length` characters at `offset` were replaced by `text`.
    void replace(int offset, int length, const std::u32string &text);
    void insert(int offset, const std::u32string &text) { replace(offset, 0, text); }
    void remove(int offset, int length) { replace(offset, length, std::u32string()); }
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

    // Announces every line as changed, in order.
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
    class EditScope;

    int createLines(const std::u32string &text, int startLine, int startOffset);
    const TextSegment *nextEOL(const std::u32string &text, bool first);
    void fixOffsets(int startLine, int startOffset);
    void appendLine(const TextLinePtr &line);
    void insertLine(int index, const TextLinePtr &line);
    void removeLine(int index);
    void RemoveLineSlice(int fromIndex, int toIndex);
    void rescanLenghts();
    void RemoveLineSymbols(int fromLine, int toLine);
    void NotifyLineCountChanged();
    void NotifyLineChanged(int index, const TextLinePtr &line);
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

    std::vector<TextLinePtr> lines;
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
