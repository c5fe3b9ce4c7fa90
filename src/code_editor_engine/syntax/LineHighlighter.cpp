/*
 * Highlights the waiting lines of a text in small steps, each call of Step doing one piece of work
 * and returning false while more may be left. Step looks in a fixed order: words to let go of, the
 * start of a new run, the line in progress, the carried context, and last the set of waiting
 * lines. beginLine and continueLine take a line through to its end, and the finished line becomes
 * the source of the next carry. Interrupted work survives as an index in the set, added here or,
 * for linesChanged, by the caller.
 */
#include "src/code_editor_engine/syntax/LineHighlighter.h"

#include "src/code_editor_engine/messages/MessageCenter.h"
#include "src/code_editor_engine/syntax/HighlightDefinition.h"
#include "src/code_editor_engine/text/LineManager.h"
#include "src/code_editor_engine/util/MemoryWorker.h"



LineHighlighter::LineHighlighter(HighlighterOwner *owner, std::shared_ptr<HighlightDefinition> definition,
                                 ChangedLines &changedLines, GapBuffer &buffer, LineManager &lines)
    : definition(std::move(definition)), buffer(buffer), lines(lines), changedLines(changedLines), Reference(owner)
{
    Run();
}

void LineHighlighter::linesReplaced(int first, int oldCount, int newCount)
{
    // With first 10, oldCount 3 and newCount 5, a line in progress at 20 goes on at 22, one at 11
    // is given up and index 10 waits instead, and one at 9 is left alone.
    if (progress) {
        // A line after the edit goes on where it moved to; one among the replaced lines waits.
        if (progressIndex >= first + oldCount)
            progressIndex += newCount - oldCount;
        else if (progressIndex >= first) {
            changedLines.add(first);
            dropProgress();
        }
    }
    // A carry becomes a waiting index instead of moving along, so its context is read afresh from
    // the line then standing before it. In the same edit a carry to 20 waits as 22, one to 11 as
    // 10 and one to 9 as 9.
    if (carryIndex < 0)
        return;
    if (carryIndex >= first + oldCount)
        changedLines.add(carryIndex + newCount - oldCount);
    else if (carryIndex >= first)
        changedLines.add(first);
    else
        changedLines.add(carryIndex);
    carryIndex = -1;
    carryContext = nullptr;
    carryFrom = nullptr;
}

void LineHighlighter::linesChanged(int first, int count)
{
    // Subtracting first, rather than adding it to count, keeps the sum from overflowing for a very
    // large count.
    if (progress && progressIndex >= first && progressIndex - first < count)
        dropProgress();
}

void LineHighlighter::release(std::vector<TextSegment> words)
{
    // By the room held, not the words in it: a scan reserves room for the whole line at its
    // start, and giving that back costs in proportion to it.
    if (words.capacity() > kWordsKeptToRelease)
        toRelease.push_back(std::move(words));
}

void LineHighlighter::keepSpare(std::u32string text, const std::shared_ptr<TextLine> &line)
{
    if (text.capacity() <= kWordsKeptToRelease)
        return;
    // The larger storage stays. After the swap text holds the former spare, which goes to the
    // memory worker below if it is big and is freed on return otherwise.
    if (text.capacity() > spareText.capacity()) {
        spareText.swap(text);
        spareLine = line;
        spareLength = line ? line->length() : 0;
    }
    if (text.capacity() > kWordsKeptToRelease)
        MemoryWorker::letGo(std::move(text));
}

void LineHighlighter::keepSpare(std::vector<TextSegment> words)
{
    if (words.capacity() > spareWords.capacity())
        spareWords.swap(words);
    if (words.capacity() > 0)
        MemoryWorker::letGo(std::move(words));
}

void LineHighlighter::dropSpare()
{
    // Storage kept for a line of 20000 characters stays while that line lives and has at least
    // 10000.
    const std::shared_ptr<TextLine> line = spareLine.lock();
    if (line && line->length() >= spareLength / 2)
        return; // a key in it takes the storage again
    if (spareText.capacity() > kWordsKeptToRelease)
        MemoryWorker::letGo(std::move(spareText));
    spareText = std::u32string();
    if (spareWords.capacity() > 0)
        MemoryWorker::letGo(std::move(spareWords));
    spareWords = std::vector<TextSegment>();
    spareLine.reset();
    spareLength = 0;
}

void LineHighlighter::dropProgress()
{
    // A long line's words made so far would take long to let go of here, at a key.
    if (progress) {
        // Both buffers are taken out before progress is reset, which would otherwise free them
        // here and now.
        release(progress->takeMadeWords());
        keepSpare(progress->takeText(), progressLine);
    }
    progress.reset();
    progressLine = nullptr;
    progressIndex = -1;
    progressCarried = false;
}

bool LineHighlighter::Step()
{
    if (!toRelease.empty()) {
        // The words no longer needed go a part per step.
        std::vector<TextSegment> &words = toRelease.back();
        // Words go from the end, 8192 a step: 20000 become 11808, then 3616, then none. The min
        // keeps the unsigned size from wrapping below zero.
        words.resize(words.size() - std::min(words.size(), kWordsReleased));
        if (words.empty()) {
            // The memory itself is kept for the next long line's words, or goes back to the
            // system on the memory worker: giving back that much takes longer than a step may,
            // and nothing else touches it.
            keepSpare(std::move(words));
            toRelease.pop_back();
        }
        return false;
    }
    if (run != runNumber()) {
        HighlighterOwner *o = owner();
        if (!o)
            return true;
        if (!definition) {
            changedLines.clear();
            dropProgress();
            return true;
        }
        foldingOn = o->EnableLineFoldings();
        // Recorded only once an owner and a definition are there, so a run that ended above is not
        // taken as started.
        run = runNumber();
        // A killed run was carrying or highlighting a line: that line waits again.
        if (progress)
            changedLines.add(progressIndex);
        dropProgress();
        if (carryIndex >= 0)
            changedLines.add(carryIndex);
        carryIndex = -1;
        carryContext = nullptr;
        carryFrom = nullptr;
    }
    if (progress) {
        // Another line now stands at this index, so the index waits again. It is added first
        // because dropProgress sets it to -1.
        if (lines.getLine(progressIndex) != progressLine) {
            changedLines.add(progressIndex);
            dropProgress();
            return false;
        }
        continueLine();
        return false;
    }
    if (carryIndex >= 0) {
        const std::shared_ptr<TextLine> line = lines.getLine(carryIndex);
        // The carry ends past the last line, when the line before is no longer the one the context
        // came from, or when this line was already highlighted from the very same context object.
        if (!line || lines.getLine(carryIndex - 1) != carryFrom
            || (line->highlighted && line->StartContext == carryContext)) {
            carryIndex = -1;
            carryContext = nullptr;
            carryFrom = nullptr;
            return false;
        }
        // The carry is moved into locals and cleared before beginLine, because a line finished
        // there at once sets the carry for the next one. Clearing it afterwards would stop the
        // chain.
        const int index = carryIndex;
        const std::shared_ptr<HighlightContext> context = std::move(carryContext);
        carryIndex = -1;
        carryContext = nullptr;
        carryFrom = nullptr;
        beginLine(index, line, context, true);
        return false;
    }
    if (changedLines.isEmpty()) {
        dropSpare();
        HighlightingDone();
        return true;
    }
    const int index = changedLines.takeFirst();
    const std::shared_ptr<TextLine> line = lines.getLine(index);
    if (!line)
        return false; // a stale index
    const std::shared_ptr<TextLine> before = index > 0 ? lines.getLine(index - 1) : nullptr;
    beginLine(index, line, before ? before->Context : nullptr, false);
    return false;
}

void LineHighlighter::beginLine(int index, const std::shared_ptr<TextLine> &line,
                                const std::shared_ptr<HighlightContext> &context, bool carried)
{
    progress = line->BeginHighlight(definition.get(), buffer, context, Color());
    // A spare is offered only when it is roomy enough: for 40000 characters, text room above 40000
    // and word room above 10000.
    if (spareText.capacity() > size_t(line->length())) {
        progress->offerText(std::move(spareText));
        spareText = std::u32string();
    }
    if (spareWords.capacity() > size_t(line->length()) / 4) {
        progress->offerWords(std::move(spareWords));
        spareWords = std::vector<TextSegment>();
    }
    progressLine = line;
    progressIndex = index;
    progressCarried = carried;
    continueLine();
}

void LineHighlighter::continueLine()
{
    bool invisible = false;
    HighlighterOwner *o = owner();
    Graphics *g = o ? o->measuringGraphics(invisible) : nullptr;
    if (!progressLine->ContinueHighlight(*progress, buffer, stretch, g, invisible))
        return;
    // Copied out because dropProgress clears these fields. With progress already reset, it has no
    // words to release.
    const int index = progressIndex;
    const std::shared_ptr<TextLine> line = progressLine;
    const bool carried = progressCarried;
    release(progress->takeReplacedWords());
    keepSpare(progress->takeText(), line);
    progress.reset(); // its words are the line's now
    dropProgress();
    // A carried line may be waiting in the set as well; removing it saves highlighting it twice.
    // Other lines left the set at takeFirst.
    if (carried)
        changedLines.remove(index);
    else if (foldingOn)
        repairFolding(index, *line);
    LineHighlighted(index);
    // This may point past the last line; the next Step then finds no line and ends the carry.
    carryIndex = index + 1;
    carryContext = line->Context;
    carryFrom = line;
}

void LineHighlighter::repairFolding(int index, TextLine &line)
{
    if (!line.isBlockStart && !line.folded)
        return;
    const std::shared_ptr<TextLine> endLine = lines.getLine(lines.nextBlockEndLine(index, true));
    // Acts when the fold flag and the end line disagree (folded with a visible end, or open with a
    // hidden one), or when a folded line no longer starts a block. Such a line is marked as a
    // block start before the toggle.
    if (endLine && (line.folded == endLine->visible || (line.folded && !line.isBlockStart))) {
        line.isBlockStart = true;
        lines.toggleLineFolding(index);
    }
}

void LineHighlighter::LineHighlighted(int index)
{
    if (!MessageCenter::hasReceivers(*this))
        return;
    Message m(*this);
    m.addInfo(1, HighlighterMessage::LineHighlighted);
    m.addInfo(2, index);
    MessageCenter::sendMessage(m);
}

void LineHighlighter::HighlightingDone()
{
    Message m(*this);
    m.addInfo(1, HighlighterMessage::HighlightingDone);
    MessageCenter::queueMessage(m);
}
