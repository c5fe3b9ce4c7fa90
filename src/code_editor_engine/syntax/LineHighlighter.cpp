#include "src/code_editor_engine/syntax/LineHighlighter.h"

#include "src/code_editor_engine/messages/MessageCenter.h"
#include "src/code_editor_engine/syntax/HighlightDefinition.h"
#include "src/code_editor_engine/text/LineManager.h"

LineHighlighter::LineHighlighter(HighlighterOwner *owner, std::shared_ptr<HighlightDefinition> definition,
                                 ChangedLines &changedLines, GapBuffer &buffer, LineManager &lines)
    : definition(std::move(definition)), buffer(buffer), lines(lines), changedLines(changedLines), Reference(owner)
{
    Run();
}

void LineHighlighter::linesReplaced(int first, int oldCount, int newCount)
{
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

bool LineHighlighter::Step()
{
    if (run != runNumber()) {
        HighlighterOwner *o = owner();
        if (!o)
            return true;
        if (!definition) {
            changedLines.clear();
            return true;
        }
        foldingOn = o->EnableLineFoldings();
        run = runNumber();
        if (carryIndex >= 0) // a killed run was carrying: that line waits again
            changedLines.add(carryIndex);
        carryIndex = -1;
        carryContext = nullptr;
        carryFrom = nullptr;
    }
    if (carryIndex >= 0) {
        const std::shared_ptr<TextLine> line = lines.getLine(carryIndex);
        if (!line || lines.getLine(carryIndex - 1) != carryFrom
            || (line->highlighted && line->StartContext == carryContext)) {
            carryIndex = -1;
            carryContext = nullptr;
            carryFrom = nullptr;
            return false;
        }
        carryContext = line->Highlight(definition.get(), buffer, carryContext, Color());
        changedLines.remove(carryIndex);
        LineHighlighted(carryIndex);
        carryFrom = line;
        ++carryIndex;
        return false;
    }
    if (changedLines.isEmpty()) {
        HighlightingDone();
        return true;
    }
    const int index = changedLines.takeFirst();
    const std::shared_ptr<TextLine> line = lines.getLine(index);
    if (!line)
        return false; // a stale index
    const std::shared_ptr<TextLine> before = index > 0 ? lines.getLine(index - 1) : nullptr;
    const auto end = line->Highlight(definition.get(), buffer, before ? before->Context : nullptr, Color());
    if (foldingOn)
        repairFolding(index, *line);
    LineHighlighted(index);
    carryIndex = index + 1;
    carryContext = end;
    carryFrom = line;
    return false;
}

void LineHighlighter::repairFolding(int index, TextLine &line)
{
    if (!line.isBlockStart && !line.folded)
        return;
    const std::shared_ptr<TextLine> endLine = lines.getLine(lines.nextBlockEndLine(index, true));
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
