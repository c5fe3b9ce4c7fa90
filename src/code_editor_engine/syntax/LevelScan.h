#pragma once

#include "src/code_editor_engine/syntax/HighlightContext.h"

#include <climits>
#include <memory>
#include <vector>

class HighlightDefinition;

// The scan of one line's text by a definition, level by level (the definition's top level, then
// the own text of each context it finds), that can stop after any context and go on later from
// where it stood: a long line is highlighted a stretch at a time and comes out as one scan of it
// would.
//
// Each level searches its combined pattern from the start of its text; each match is handed to
// the context of the alternative that chose it, and the text between contexts becomes a segment
// in the level's style (the definition's default colour, or the context's own style). `pending`,
// when given, is a context continued from the line before: it starts at character 0.
//
// Progress: after a context the search goes on at the end of its own text; after an empty one,
// one character further (that character then falls into the next gap), so a scan always ends.
// A match whose alternative is not in the table, or a search that hits the engine's limits, ends
// that level's scan: the rest of its text is one gap.
//
// The text (valid code points only) and the definition must outlive the scan. Between two calls
// of advance other highlighting may use the definition: the scan keeps its own positions and
// match, and each search sets its pattern objects up afresh. `lineEnds`, when given, holds the
// places of every line feed and carriage return in the text, in order (HighlightText::lineEnds). advance throws RegExException for a
// pattern that does not compile.
class HighlightScan {
public:
    HighlightScan(HighlightDefinition &definition, const char32_t *text, int length, HighlightContext *pending,
                  const std::vector<int> *lineEnds = nullptr);

    // Scans on until the scan has passed character `upTo` of the text, or to the end; whether it
    // reached the end.
    bool advance(int upTo = INT_MAX);
    bool isDone() const { return levels.empty(); }
    // How far the scan has come: the segments cover the text up to here, or further.
    int position() const;
    std::vector<TextSegment> &segments() { return found; }
    // Once done: the index of the top-level alternative open at the end of the text (-1: none,
    // -2: `pending`).
    int openAlternative() const { return open; }
    // Once done: the context open at the end of the text (nil: none), `pending` being the one
    // the scan was given.
    std::shared_ptr<HighlightContext> endContext(const std::shared_ptr<HighlightContext> &pending) const;

private:
    struct Level {
        CodeRegEx *scanner;
        CodeRegExOptions options;
        HighlightText text;
        const std::vector<int> *subExpressionIndex;
        const std::vector<std::shared_ptr<HighlightContext>> *subContexts;
        const HighlightContext *style; // nil: the definition's default colour
        HighlightContext *pending = nullptr;
        bool blanksOnly = false; // searched without the engine (HighlightContext::mBlanksOnly)
        // And its blank context only appends a segment for each blank: the blanks are split out
        // in one loop (blankRun).
        bool plainBlanks = false;
        int last = 0; // segments exist up to here
        int from = 0; // the next search starts here
        int open = -1;
    };
    void gap(const Level &level, int from, int to);
    // Splits a blanks-only level's text into gaps and blanks from where it stands until it has
    // passed upTo or has no blank left (its search then goes on at its text's end).
    void blankRun(Level &level, int upTo);

    HighlightDefinition &definition;
    std::vector<Level> levels; // the innermost last
    std::vector<TextSegment> found;
    CodeRegExMatch match;
    int open = -1;
};
