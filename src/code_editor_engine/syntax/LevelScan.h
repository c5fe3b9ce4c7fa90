#pragma once

#include "src/code_editor_engine/syntax/HighlightContext.h"

#include <functional>

// The scan of one level (a definition's top level, or a context's own text): the level's combined
// pattern is searched from the start of `text`; each match is handed to the context of the
// alternative that chose it, and the text between contexts goes to `gap(from, to)`. `pending`,
// when given, is a context continued from the line before: it starts at character 0.
//
// Progress: after a context the search goes on at the end of its own text; after an empty one,
// one character further (that character then falls into the next gap), so a scan always ends.
// A match whose alternative is not in the table, or a search that hits the engine's limits, ends
// the scan: the rest is one gap.
//
// Returns the index of the alternative open at the end of the text (-1: none, -2: `pending`).
int ScanLevel(CodeRegEx &scanner, CodeRegExOptions options, const HighlightText &text,
              const std::vector<int> &subExpressionIndex,
              const std::vector<std::shared_ptr<HighlightContext>> &subContexts, HighlightContext *pending,
              std::vector<TextSegment> &segments, const std::function<void(int from, int to)> &gap);
