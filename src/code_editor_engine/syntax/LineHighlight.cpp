#include "src/code_editor_engine/syntax/HighlightDefinition.h"
#include "src/code_editor_engine/text/GapBuffer.h"
#include "src/code_editor_engine/text/TextLine.h"

std::shared_ptr<HighlightContext> TextLine::Highlight(HighlightDefinition *definition, const GapBuffer &buffer,
                                                      const std::shared_ptr<HighlightContext> &previousContext,
                                                      Color defaultColor)
{
    words.clear();
    splitting = false;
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
    std::u32string text = buffer.getText(offset, length());
    const int textLength = int(text.size());
    // A carriage return closes the text, so that a context running to the end of the line still
    // splits out its last character; its segment is taken off again below.
    text.push_back(U'\r');
    try {
        std::vector<TextSegment> segments;
        segments.reserve(16);
        std::shared_ptr<HighlightContext> end = definition->highlight(text, segments, previousContext);
        text.pop_back();
        while (!segments.empty() && segments.back().offset >= textLength)
            segments.pop_back();
        if (!segments.empty() && segments.back().EndOffset() > textLength)
            segments.back().setLength(textLength - segments.back().offset);
        // The block markers search valid code points, as the QString form of the text gives them.
        std::u32string copy;
        const std::u32string &valid = CodeText::isValid(text) ? text : (copy = text, CodeText::makeValid(copy), copy);
        const bool opens = definition->isBlockStart(valid) != 0;
        const bool closes = definition->isBlockEnd(valid);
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
