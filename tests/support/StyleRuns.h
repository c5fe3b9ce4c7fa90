#pragma once

#include "platform/text/StyleRun.h"

#include <QString>

// Style runs for test fixtures. In a namespace, since fixtures that give `run` a different
// signature of their own take this one by its full name.
namespace StyleRuns {

// A style run given by its seven attributes.
inline StyleRun run(const QString &text, const QString &font = QString(), int size = 12, bool bold = false,
                    bool italic = false, bool underline = false, Color color = Color())
{
    StyleRun r;
    r.Text = text;
    r.Font = font;
    r.Size = size;
    r.Bold = bold;
    r.Italic = italic;
    r.Underline = underline;
    r.TextColor = color;
    return r;
}

} // namespace StyleRuns
