#include "src/code_editor_control/CodeEditField.h"

#include "src/code_editor_engine/messages/Message.h"
#include "src/code_editor_engine/messages/MessageKinds.h"

void CodeEditField::setSyntaxDefinition(std::shared_ptr<HighlightDefinition> definition)
{
    mSyntaxDefinition = std::move(definition);
    lines.unfoldAll();
    InvalidateAllLines();
    if (highlighter) {
        highlighter->Kill();
        highlighter->definition = mSyntaxDefinition;
        lines.MarkAllLinesAsChanged();
        Highlight();
    }
    if (!mSyntaxDefinition && HighlightingComplete)
        HighlightingComplete();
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

void CodeEditField::highlighterMessage(Message &m)
{
    switch (m.Kind()) {
    case HighlighterMessage::HighlightingDone:
        if (HighlightingComplete)
            HighlightingComplete();
        break;
    case HighlighterMessage::LineHighlighted:
        InvalidateLine(m.Info(2).toInt());
        break;
    default:
        break;
    }
}
