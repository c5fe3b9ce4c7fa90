/*
 * Keeps the highlighter in step with the syntax definition and takes in what it reports. A new
 * definition stops the highlighter, marks all lines as changed and starts it again; its messages
 * then invalidate single lines, update the longest line and fill CurrentDocumentSymbols, which
 * maps each name to a line.
 */
#include "src/code_editor_control/CodeEditField.h"

#include "src/code_editor_engine/messages/Message.h"
#include "src/code_editor_engine/messages/MessageKinds.h"

void CodeEditField::setSyntaxDefinition(std::shared_ptr<HighlightDefinition> definition)
{
    mSyntaxDefinition = std::move(definition);
    // An existing table is emptied, as its names were found under the old definition.
    if (CurrentDocumentSymbols)
        CurrentDocumentSymbols.emplace();
    lines.unfoldAll();
    InvalidateAllLines();
    if (highlighter) {
        // Stopped first so that the definition is not swapped during a run, and because Highlight
        // starts nothing while isRunning holds.
        highlighter->Kill();
        highlighter->definition = mSyntaxDefinition;
        lines.MarkAllLinesAsChanged();
        Highlight();
    }
    if (!mSyntaxDefinition) {
        longestLineHighlighted(-1);
        if (HighlightingComplete)
            HighlightingComplete();
    }
}

void CodeEditField::Highlight()
{
    if (highlighter && !highlighter->isRunning())
        highlighter->Run();
}

void CodeEditField::ReHighlight()
{
    lines.MarkAllLinesAsChanged();
    Highlight();
}

void CodeEditField::symbolsRemoved(const QStringList &names)
{
    if (!CurrentDocumentSymbols)
        return;
    // The name goes even when another line still declares it; it returns when that line is
    // highlighted again.
    for (const QString &name : names)
        if (CurrentDocumentSymbols->HasKey(name))
            CurrentDocumentSymbols->Remove(name);
}

void CodeEditField::highlighterMessage(Message &m)
{
    switch (m.Kind()) {
    case HighlighterMessage::HighlightingDone:
        longestLineHighlighted(-1);
        if (HighlightingComplete)
            HighlightingComplete();
        break;
    case HighlighterMessage::LineHighlighted: {
        const int index = m.Info(2).toInt();
        InvalidateLine(index);
        longestLineHighlighted(index);
        const TextLinePtr line = lines.getLine(index);
        // Leaving here keeps CurrentDocumentSymbols unset until some line does declare a name.
        if (!line || !line->LineSymbols || line->LineSymbols->Count() == 0)
            break;
        if (!CurrentDocumentSymbols)
            CurrentDocumentSymbols.emplace();
        // A name declared on several lines maps to the line reported last.
        for (const QString &name : line->LineSymbols->Keys())
            CurrentDocumentSymbols->setValue(name, line);
        break;
    }
    default:
        break;
    }
}
