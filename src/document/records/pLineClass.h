#pragma once

#include "src/document/records/pSnippetClass.h"

#include <QList>

#include <optional>

// One printed page: its body lines from the top, line m at element m. Element 0 is none and is
// never read. The header and footer are not part of the page.
class pLineClass {
public:
    QList<std::optional<pSnippetClass>> lines{std::nullopt};

    int lineCount() const { return static_cast<int>(lines.size()) - 1; }
};
