#include "src/code_editor_engine/text/LineManager.h"

#include "src/code_editor_engine/messages/MessageCenter.h"
#include "src/code_editor_engine/text/GapBuffer.h"

#include "platform/core/RuntimeException.h"
#include "platform/ui/TimeSlicedJob.h"

#include <QCoreApplication>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <exception>

namespace {

constexpr char32_t kLF = U'\n';
constexpr char32_t kCR = U'\r';

bool isLineEndChar(char32_t c) { return c == kLF || c == kCR; }

// setText makes this many lines at once (what is shown and highlighted first) and leaves the
// rest of a longer text to the event loop, a batch per step.
constexpr int kLinesMadeAtOnce = 2000;
constexpr int kLinesMadePerStep = 1000;
constexpr int kLinesReleasedPerStep = 200;

} // namespace

// Holds announcements back while an edit runs; the outermost scope's owner sends them.
class LineManager::EditScope {
public:
    explicit EditScope(LineManager &table) : table(table), exceptions(std::uncaught_exceptions()) { ++table.editDepth; }
    ~EditScope()
    {
        --table.editDepth;
        if (std::uncaught_exceptions() > exceptions && table.editDepth == 0)
            table.pending.clear();
    }

private:
    LineManager &table;
    int exceptions;
};

// Between events: lets go of the lines of the text before, then makes the lines of a long text
// that are still to be made.
class LineManager::LineMaker : public TimeSlicedJob {
public:
    // Half the usual budget: the highlighter's slices may share a turn of the loop with these.
    explicit LineMaker(const LineManager &table) : table(table) { setSliceBudgetMs(DefaultSliceBudgetMs / 2); }

protected:
    bool Step() override
    {
        if (!table.released.empty()) {
            table.released.resize(table.released.size() - std::min(table.released.size(), size_t(kLinesMadePerStep)));
            return false;
        }
        return !table.makeSomeLines(kLinesMadePerStep);
    }

private:
    const LineManager &table;
};

LineManager::LineManager(GapBuffer &buffer, int tabWidth)
    : TextStorage(buffer), mLineEnding(1, kCR)
{
    setTabWidth(tabWidth);
}

namespace {

// Lets go of the lines of tables that are gone (a closed field's), a batch per step between
// events: freeing the words of many highlighted lines at once would stall the close.
class LineReleaser : public TimeSlicedJob {
public:
    // Made once and never destroyed: it may still hold lines when the run ends, and a job must
    // not outlive the application object.
    static LineReleaser &get()
    {
        static LineReleaser *releaser = new LineReleaser;
        return *releaser;
    }
    // Half the usual budget, in small steps: freeing memory has its own costs in the system.
    LineReleaser() { setSliceBudgetMs(DefaultSliceBudgetMs / 2); }
    void take(std::vector<TextLinePtr> &lines)
    {
        // The table's own list is kept when nothing else is held: a new one would be made above
        // the lines in memory, and only once it went could the memory the lines left be given
        // back to the system, all of it in one stall.
        if (held.empty())
            held.swap(lines);
        else
            held.insert(held.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
        lines.clear();
        Run();
    }

protected:
    bool Step() override
    {
        held.resize(held.size() - std::min(held.size(), size_t(kLinesReleasedPerStep)));
        if (held.empty())
            std::vector<TextLinePtr>().swap(held);
        return held.empty();
    }

private:
    std::vector<TextLinePtr> held;
};

} // namespace

LineManager::~LineManager()
{
    if (Count() + int(released.size()) > kLinesMadeAtOnce && QCoreApplication::instance()) {
        LineReleaser::get().take(released);
        LineReleaser::get().take(lines);
    }
}

int LineManager::TextLength() const { return TextStorage.Length(); }

void LineManager::setTabWidth(int tabWidth)
{
    mTabwidth = tabWidth;
    for (const TextLinePtr &line : lines)
        if (line) // a line still to be made gets the width when it is made
            line->setTabWidth(tabWidth);
}

TextLinePtr LineManager::getLine(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return at(index);
}

// --- Lines made late -------------------------------------------------------------------------

const TextLinePtr &LineManager::makeLine(int index) const
{
    const LineShape &shape = shapes[size_t(index)];
    TextLinePtr &line = lines[size_t(index)];
    line = std::make_shared<TextLine>(shape.offset, shape.length, shape.delimiterLength, mTabwidth);
    line->isDirty = madeLinesDirty;
    if (--unmade == 0)
        dropUnmade();
    return line;
}

bool LineManager::makeSomeLines(int count) const
{
    while (unmade > 0 && count > 0) {
        if (!isMade(makeFrom)) {
            makeLine(makeFrom);
            --count;
        }
        if (unmade > 0)
            ++makeFrom;
    }
    return unmade > 0;
}

void LineManager::makeAllLines() const { makeSomeLines(unmade); }

void LineManager::dropUnmade() const
{
    unmade = 0;
    makeFrom = 0;
    std::vector<LineShape>().swap(shapes);
}

void LineManager::runMaker()
{
    if (!maker)
        maker = std::make_unique<LineMaker>(*this);
    maker->Run();
}

// --- Announcements ---------------------------------------------------------------------------

void LineManager::announce(Message m, bool queued)
{
    if (editDepth > 0) {
        pending.push_back({std::move(m), queued});
        return;
    }
    if (queued)
        MessageCenter::queueMessage(m);
    else
        MessageCenter::sendMessage(m);
}

void LineManager::flushAnnouncements()
{
    if (editDepth > 0)
        return;
    std::vector<Announcement> out;
    out.swap(pending);
    for (Announcement &a : out) {
        if (a.queued)
            MessageCenter::queueMessage(a.message);
        else
            MessageCenter::sendMessage(a.message);
    }
}

void LineManager::NotifyLineCountChanged()
{
    if (!MessageCenter::hasReceivers(*this))
        return;
    Message m(*this);
    m.addInfo(1, LineTableMessage::LineCountChanged);
    m.addInfo(2, Count());
    announce(std::move(m));
}

void LineManager::NotifyLineChanged(int index, const TextLinePtr &line)
{
    if (!MessageCenter::hasReceivers(*this))
        return;
    Message m(*this);
    m.addInfo(1, LineTableMessage::LineChanged);
    m.addInfo(2, index);
    m.addInfo(3, QVariant::fromValue(line));
    announce(std::move(m));
}

void LineManager::NotifyAllLinesChanged(bool newLines)
{
    if (!MessageCenter::hasReceivers(*this))
        return;
    Message m(*this);
    m.addInfo(1, LineTableMessage::AllLinesChanged);
    m.addInfo(2, Count());
    m.addInfo(3, newLines);
    announce(std::move(m));
}

void LineManager::NotifyMaxLineLengthChanged(int index)
{
    if (!MessageCenter::hasReceivers(*this))
        return;
    Message m(*this);
    m.addInfo(1, LineTableMessage::MaxLineLengthChanged);
    m.addInfo(2, index);
    announce(std::move(m));
}

void LineManager::RemoveLineSymbols(int fromLine, int toLine)
{
    QStringList names;
    QSet<QString> seen;
    for (int i = std::max(fromLine, 0); i <= toLine && i < Count(); ++i) {
        if (!isMade(i))
            continue; // never highlighted: no symbols
        const auto &symbols = lines[size_t(i)]->LineSymbols;
        if (!symbols)
            continue;
        for (const QString &name : symbols->Keys())
            if (!seen.contains(name.toCaseFolded())) {
                seen.insert(name.toCaseFolded());
                names.append(name);
            }
    }
    if (names.isEmpty() || !MessageCenter::hasReceivers(*this))
        return;
    Message m(*this);
    m.addInfo(1, LineTableMessage::LineSymbolsRemoved);
    m.addInfo(2, names);
    // Large removals go through the queue, so they do not wait for the field's symbol handling.
    announce(std::move(m), toLine - fromLine >= 3);
}

// --- Scanning --------------------------------------------------------------------------------

const TextSegment *LineManager::nextEOL(std::u32string_view text, bool first)
{
    if (first)
        eolScanFrom = 0;
    const int n = int(text.size());
    for (int i = eolScanFrom; i < n; ++i) {
        const char32_t c = text[size_t(i)];
        if (!isLineEndChar(c))
            continue;
        const int len = (c == kCR && i + 1 < n && text[size_t(i + 1)] == kLF) ? 2 : 1;
        mLineEnding = std::u32string(text.substr(size_t(i), size_t(len)));
        EOLSegment.offset = i;
        EOLSegment.setLength(len);
        eolScanFrom = i + len;
        return &EOLSegment;
    }
    eolScanFrom = n;
    return nullptr;
}

int LineManager::createLines(std::u32string_view text, int startLine, int startOffset)
{
    // Where the new lines lie is found first; they go into the table at once, so a paste of many
    // lines moves the lines after it once, not once per new line.
    std::vector<LineShape> found;
    int pos = 0;
    for (const TextSegment *eol = nextEOL(text, true); eol; eol = nextEOL(text, false)) {
        found.push_back({startOffset + pos, eol->EndOffset() - pos, eol->length()});
        pos = eol->EndOffset();
    }
    // In the middle of the table the text always ends with a line end (the region an edit
    // re-splits ends where an untouched line begins), so only the end of the table gets a rest.
    if (startLine >= Count())
        found.push_back({startOffset + pos, int(text.size()) - pos, 0});
    const int count = int(found.size());
    if (count > kLinesMadeAtOnce)
        return leaveLinesToMake(found, startLine);
    const auto make = [&](const LineShape &l) {
        return std::make_shared<TextLine>(l.offset, l.length, l.delimiterLength, mTabwidth);
    };
    if (count <= kLinesAnnouncedOneByOne) {
        for (int i = 0; i < count; ++i) {
            if (startLine + i >= Count())
                appendLine(make(found[size_t(i)]));
            else
                insertLine(startLine + i, make(found[size_t(i)]));
        }
        return count;
    }
    std::vector<TextLinePtr> made;
    made.reserve(found.size());
    for (const LineShape &l : found)
        made.push_back(make(l));
    lines.insert(lines.begin() + startLine, made.begin(), made.end());
    if (!shapes.empty())
        shapes.insert(shapes.begin() + startLine, made.size(), LineShape{0, 0, 0});
    announceNewLines(found, startLine);
    return count;
}

int LineManager::leaveLinesToMake(const std::vector<LineShape> &found, int startLine)
{
    // A long paste: the new lines are recorded as setText records them, and made when asked for
    // or between events; only where they lie is kept until then.
    const int count = int(found.size());
    if (shapes.empty())
        shapes.assign(lines.size(), LineShape{0, 0, 0});
    lines.insert(lines.begin() + startLine, size_t(count), nullptr);
    shapes.insert(shapes.begin() + startLine, found.begin(), found.end());
    makeFrom = unmade == 0 ? startLine : std::min(makeFrom, startLine);
    unmade += count;
    madeLinesDirty = true; // new text
    announceNewLines(found, startLine);
    runMaker();
    return count;
}

void LineManager::announceNewLines(const std::vector<LineShape> &found, int startLine)
{
    const int count = int(found.size());
    if (longestLineIndex >= startLine)
        longestLineIndex += count; // the longest line follows its move
    if (MessageCenter::hasReceivers(*this)) {
        Message m(*this);
        m.addInfo(1, LineTableMessage::LinesChanged);
        m.addInfo(2, startLine);
        m.addInfo(3, count);
        announce(std::move(m));
    }
    // One announcement of the longest line, should a new line be longer than every other.
    int longest = 0;
    for (int i = 1; i < count; ++i)
        if (found[size_t(i)].length > found[size_t(longest)].length)
            longest = i;
    if (longestLineIndex < 0 || longestLineLength < found[size_t(longest)].length) {
        longestLineIndex = startLine + longest;
        longestLineLength = found[size_t(longest)].length;
        NotifyMaxLineLengthChanged(longestLineIndex);
    }
}

// --- Whole text ------------------------------------------------------------------------------

void LineManager::clear()
{
    RemoveLineSymbols(0, Count() - 1);
    dropUnmade();
    if (Count() > kLinesMadeAtOnce) {
        // Letting go of many highlighted lines takes long: that is done between events. The list
        // itself is kept, as the releaser keeps it (memory made after the lines would hold back
        // what they leave until it went).
        if (released.empty())
            released.swap(lines);
        else
            released.insert(released.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
        runMaker();
    }
    lines.clear();
    longestLineIndex = -1;
    longestLineLength = 0;
    mLineEnding = std::u32string(1, kCR);
    currentInvisibleLines = -1;
}

void LineManager::setText(std::u32string_view text)
{
    {
        EditScope scope(*this);
        clear();
        madeLinesDirty = true;
        // One pass over the text records where each line lies; the first lines are made now, the
        // rest when asked for or from the event loop. The new lines are announced together
        // (AllLinesChanged), and only the longest line at the end, not each line that was longer
        // than those before it (the first of equally long lines, an empty text's one line too).
        const int n = int(text.size());
        int pos = 0;
        auto add = [&](int length, int delimiter) {
            shapes.push_back({pos, length, delimiter});
            if (longestLineIndex < 0 || longestLineLength < length) {
                longestLineIndex = int(shapes.size()) - 1;
                longestLineLength = length;
            }
            pos += length;
        };
        for (const TextSegment *eol = nextEOL(text, true); eol; eol = nextEOL(text, false))
            add(eol->EndOffset() - pos, eol->length());
        add(n - pos, 0);
        lines.resize(shapes.size());
        unmade = Count();
        makeFrom = 0;
        if (makeSomeLines(kLinesMadeAtOnce))
            runMaker();
        NotifyAllLinesChanged(true);
        NotifyLineCountChanged();
        NotifyMaxLineLengthChanged(longestLineIndex);
    }
    flushAnnouncements();
}

// --- Offsets to lines ------------------------------------------------------------------------

int LineManager::findLineNumberForOffset(int offset) const
{
    if (lines.empty())
        return -1;
    int low = 0;
    int high = Count() - 1;
    while (low < high) {
        const int mid = (low + high) / 2;
        const int start = startOf(mid);
        if (offset < start) {
            high = mid - 1;
        } else if (offset == start) {
            low = mid;
            break;
        } else {
            low = mid + 1;
        }
    }
    return offset < startOf(low) ? low - 1 : low;
}

int LineManager::getLineNumberForOffset(int offset, int removedLength) const
{
    if (offset == 0)
        return 0;
    if (offset == TextLength() + removedLength) {
        if (lines.empty())
            return 0;
        return at(Count() - 1)->delimiterLength == 0 ? Count() - 1 : Count();
    }
    return findLineNumberForOffset(offset);
}

int LineManager::getNumberOfAffectedLines(int lineIndex, int offset, int length) const
{
    const TextLinePtr line = getLine(lineIndex);
    if (!line)
        return 1;
    const int end = offset + length;
    const int lineEnd = line->EndOffset();
    if (length == 0 || line->delimiterLength == 0 || end < lineEnd)
        return 1;
    if (end == lineEnd)
        return 2;
    const int last = std::clamp(findLineNumberForOffset(end), lineIndex, Count() - 1);
    return last - lineIndex + 1;
}

// --- Keeping the array in step ---------------------------------------------------------------

void LineManager::fixOffsets(int startLine, int startOffset)
{
    for (size_t i = size_t(std::max(startLine, 0)); i < lines.size(); ++i) {
        if (TextLine *line = lines[i].get()) {
            line->offset = startOffset;
            startOffset += line->length();
        } else {
            shapes[i].offset = startOffset; // a line still to be made
            startOffset += shapes[i].length;
        }
    }
}

void LineManager::noteLongerLine(int index, const TextLine &line)
{
    if (longestLineIndex < 0 || longestLineLength < line.length()) {
        longestLineIndex = index;
        longestLineLength = line.length();
        NotifyMaxLineLengthChanged(index);
    }
}

void LineManager::appendLine(const TextLinePtr &line)
{
    lines.push_back(line);
    if (!shapes.empty())
        shapes.push_back({0, 0, 0});
    const int index = Count() - 1;
    NotifyLineChanged(index, line);
    noteLongerLine(index, *line);
}

void LineManager::insertLine(int index, const TextLinePtr &line)
{
    lines.insert(lines.begin() + index, line);
    if (!shapes.empty())
        shapes.insert(shapes.begin() + index, LineShape{0, 0, 0});
    if (longestLineIndex >= index)
        ++longestLineIndex; // the longest line follows its move
    NotifyLineChanged(index, line);
    noteLongerLine(index, *line);
}

void LineManager::removeLine(int index)
{
    RemoveLineSymbols(index, index);
    eraseLines(index, index + 1);
    if (index == longestLineIndex)
        needsLongestRescan = true;
    else if (index < longestLineIndex)
        --longestLineIndex;
}

void LineManager::RemoveLineSlice(int fromIndex, int toIndex)
{
    const int n = Count();
    if (fromIndex < 0)
        fromIndex += n;
    if (toIndex < 1)
        toIndex += n;
    fromIndex = std::max(fromIndex, 0);
    toIndex = std::min(toIndex, n);
    if (fromIndex >= toIndex)
        return;
    RemoveLineSymbols(fromIndex, toIndex - 1);
    if (fromIndex <= longestLineIndex && longestLineIndex <= toIndex)
        needsLongestRescan = true;
    else if (longestLineIndex > toIndex)
        longestLineIndex -= toIndex - fromIndex;
    eraseLines(fromIndex, toIndex);
}

void LineManager::eraseLines(int fromIndex, int toIndex)
{
    if (!shapes.empty()) {
        // Lines still to be made go with their places.
        for (int i = fromIndex; i < toIndex; ++i)
            unmade -= isMade(i) ? 0 : 1;
        shapes.erase(shapes.begin() + fromIndex, shapes.begin() + toIndex);
        makeFrom = std::min(makeFrom, fromIndex);
    }
    lines.erase(lines.begin() + fromIndex, lines.begin() + toIndex);
    if (!shapes.empty() && unmade == 0)
        dropUnmade();
}

void LineManager::rescanLenghts()
{
    longestLineIndex = -1;
    longestLineLength = -1;
    for (int i = 0; i < Count(); ++i) {
        if (longestLineLength < lengthOf(i)) {
            longestLineIndex = i;
            longestLineLength = lengthOf(i);
        }
    }
    needsLongestRescan = false;
    if (longestLineIndex >= 0)
        NotifyMaxLineLengthChanged(longestLineIndex);
    else
        longestLineLength = 0;
}

// --- Edits -----------------------------------------------------------------------------------

bool LineManager::joinsLoneCR(int lineIndex) const
{
    // The line before ends in a CR alone and the (already edited) text at this line's start is
    // an LF: a fresh scan sees one CR LF there.
    if (lineIndex <= 0 || lineIndex >= Count())
        return false;
    const int before = lineIndex - 1;
    return delimiterOf(before) == 1 && TextStorage.charAt(endOf(before) - 1) == kCR
        && TextStorage.charAt(startOf(lineIndex)) == kLF;
}

bool LineManager::revealFoldsIn(int fromLine, int toLine)
{
    // A line still to be made is neither folded nor hidden.
    auto touches = [&] {
        for (int i = fromLine; i <= toLine; ++i)
            if (isMade(i) && (lines[size_t(i)]->folded || !lines[size_t(i)]->visible))
                return true;
        return false;
    };
    if (!touches())
        return false;
    for (int i = fromLine; i <= toLine; ++i) {
        if (!isMade(i))
            continue;
        if (!lines[size_t(i)]->visible)
            revealLine(i);
        if (lines[size_t(i)]->folded)
            toggleLineFolding(i);
    }
    // A folded line whose block markers are gone cannot be toggled open; then open everything
    // rather than leave lines hidden that no fold would ever show again.
    if (touches())
        unfoldAll();
    return true;
}

bool LineManager::revealHidden(int lineIndex)
{
    // The one-character paths edit a line in place; a line that folding hides is shown first,
    // as every other edit does, so that the user sees what changed.
    if (at(lineIndex)->visible)
        return false;
    return revealFoldsIn(lineIndex, lineIndex);
}

void LineManager::replace(int offset, int length, std::u32string_view text)
{
    // Only the lines an edit touches are made; those still to be made after them move with it.
    if (lines.empty()) {
        setText(TextStorage.getText(0, TextStorage.Length()));
        return;
    }
    const int oldTextLength = endOf(Count() - 1);
    if (offset < 0 || offset > oldTextLength || length < 0)
        throw OutOfBoundsException(QStringLiteral("Tried to change the lines at invalid range.\n"
                                                  "Logic length = %1, index = %2, length = %3")
                                       .arg(oldTextLength)
                                       .arg(offset)
                                       .arg(length));
    length = std::min(length, oldTextLength - offset); // the buffer cut the range at the end
    if (length == 0 && text.empty())
        return;

    {
        EditScope scope(*this);
        const int oldCount = Count();
        const int textLength = int(text.size());
        int first = std::clamp(getLineNumberForOffset(offset, length), 0, Count() - 1);
        TextLinePtr line = at(first);
        const int n = getNumberOfAffectedLines(first, offset, length);
        const bool joinsPrevious = joinsLoneCR(first);
        const int textEnd = line->EndOffset() - line->delimiterLength;
        bool foldsTouched = false;

        if (length == 0 && textLength == 1 && !isLineEndChar(text[0]) && offset <= textEnd && !joinsPrevious) {
            // One character typed inside a line's text: the line only grows.
            foldsTouched = revealHidden(first);
            RemoveLineSymbols(first, first);
            const bool wasSplitting = line->isSplitting();
            line->setLength(line->length() + 1);
            line->wordsEdited(TextStorage, offset - line->offset, 1, wasSplitting);
            fixOffsets(first + 1, line->EndOffset());
            NotifyLineChanged(first, line);
            noteLongerLine(first, *line);
        } else if (length == 1 && textLength == 0 && offset < textEnd && !joinsPrevious) {
            // One character of a line's text deleted: the line only shrinks.
            foldsTouched = revealHidden(first);
            RemoveLineSymbols(first, first);
            const bool wasSplitting = line->isSplitting();
            line->setLength(line->length() - 1);
            line->wordsEdited(TextStorage, offset - line->offset, -1, wasSplitting);
            fixOffsets(first + 1, line->EndOffset());
            NotifyLineChanged(first, line);
            if (first == longestLineIndex)
                needsLongestRescan = true;
        } else {
            // Everything else, line ends and delimiters included: the touched lines are merged
            // into one region and split again from the buffer's text.
            foldsTouched = revealFoldsIn(first - (joinsPrevious ? 1 : 0), first + n - 1);
            std::shared_ptr<HighlightContext> savedContext;
            if (length > 0) {
                const TextLinePtr last = at(first + n - 1);
                savedContext = last->Context;
                line->setLength(last->EndOffset() - line->offset);
                line->delimiterLength = last->delimiterLength;
                RemoveLineSlice(first + 1, first + n);
            }
            int oldSpan = n;
            if (joinsPrevious) {
                const TextLinePtr before = at(first - 1);
                before->setLength(before->length() + line->length());
                before->delimiterLength = line->delimiterLength;
                RemoveLineSlice(first, first + 1);
                --first;
                line = before;
                ++oldSpan;
            }
            const int regionOffset = line->offset;
            const int newLength = line->length() - length + textLength;
            // Read in place: a long paste is not copied once more.
            const std::u32string_view region = TextStorage.textRun(regionOffset, newLength);
            removeLine(first);
            const size_t replacedAt = pending.size();
            const int made = createLines(region, first, regionOffset);
            if (made != oldSpan && MessageCenter::hasReceivers(*this)) {
                Message m(*this);
                m.addInfo(1, LineTableMessage::LinesReplaced);
                m.addInfo(2, first);
                m.addInfo(3, oldSpan);
                m.addInfo(4, made);
                pending.insert(pending.begin() + qsizetype(replacedAt), Announcement{std::move(m), false});
            }
            if (newLength != 0)
                fixOffsets(first + made, endOf(std::max(first + made - 1, 0)));
            if (savedContext) {
                at(first)->Context = savedContext;
                NotifyLineChanged(first, at(first));
            }
        }
        if (needsLongestRescan)
            rescanLenghts();
        if (Count() != oldCount || foldsTouched)
            currentInvisibleLines = -1;
        if (Count() != oldCount)
            NotifyLineCountChanged();
    }
    flushAnnouncements();
}

void LineManager::MarkAllLinesAsChanged()
{
    NotifyAllLinesChanged(false);
    flushAnnouncements();
}

void LineManager::clearDirtyLines()
{
    madeLinesDirty = false;
    for (const TextLinePtr &line : lines)
        if (line)
            line->isDirty = false;
}
