#include "src/code_editor_engine/syntax/HighlightDefinition.h"
#include "src/code_editor_engine/text/GapBuffer.h"
#include "src/code_editor_engine/text/TextLine.h"

std::shared_ptr<HighlightContext> TextLine::Highlight(HighlightDefinition *definition, const GapBuffer &buffer,
                                                      const std::shared_ptr<HighlightContext> &previousContext,
                                                      Color defaultColor)
{
    words.clear();
    LineSymbols = nullptr;
    highlighted = false;
    StartContext = previousContext;
    Context = nullptr;
    if (length() == 0)
        return nullptr;
    if (!definition) {
        ParseLine(buffer, defaultColor);
        return nullptr;
    }
    const std::u32string text = buffer.getText(offset, length());
    // A carriage return closes the text, so that a context running to the end of the line still
    // splits out its last character; its segment is taken off again below.
    std::u32string searched = text;
    searched.push_back(U'\r');
    try {
        std::vector<TextSegment> segments;
        segments.reserve(16);
        std::shared_ptr<HighlightContext> end = definition->highlight(searched, segments, previousContext);
        while (!segments.empty() && segments.back().offset >= int(text.size()))
            segments.pop_back();
        if (!segments.empty() && segments.back().EndOffset() > int(text.size()))
            segments.back().setLength(int(text.size()) - segments.back().offset);
        const QString lineText = CodeText::toQString(text);
        const bool opens = definition->isBlockStart(lineText) != 0;
        const bool closes = definition->isBlockEnd(lineText);
        auto symbols = definition->ScanSymbols(text);
        words = std::move(segments);
        Context = end;
        isBlockStart = opens;
        isBlockEnd = closes;
        LineSymbols = symbols;
        highlighted = true;
        return Context;
    } catch (const RegExException &) {
        words.clear();
        ParseLine(buffer, definition->DefaultColor());
        return nullptr;
    }
}
