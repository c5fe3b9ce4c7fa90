// A style's edit carried to the text that has its attributes.

#include "src/stylesheets/Stylesheets.h"

#include "src/document/docWindow.h"
#include "src/document/records/styleClass.h"

#include <utility>

namespace {

bool hasAttributesOf(const StyleRun &run, const styleClass &style)
{
    return run.Font.compare(style.textFont, Qt::CaseInsensitive) == 0 && run.Size == style.textSize
           && run.TextColor == style.textColor && run.Bold == style.bold && run.Italic == style.italic
           && run.Underline == style.underline;
}

// The style's attributes; what a style does not set (outline, shadow, ...) stays the run's.
void giveAttributesOf(StyleRun &run, const styleClass &style)
{
    run.Font = style.textFont;
    run.Size = style.textSize;
    run.TextColor = style.textColor;
    run.Bold = style.bold;
    run.Italic = style.italic;
    run.Underline = style.underline;
}

} // namespace

namespace Stylesheets {

bool sameAttributes(const styleClass &a, const styleClass &b)
{
    return a.textFont.compare(b.textFont, Qt::CaseInsensitive) == 0 && a.textSize == b.textSize
           && a.textColor == b.textColor && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline;
}

int restyleRuns(docWindow &doc, const styleClass &from, const styleClass &to)
{
    int changed = 0;
    for (int i = 1; i < doc.theText.size(); ++i) {
        const std::optional<StyledText> &stored = std::as_const(doc.theText)[i].sText;
        if (!stored)
            continue;
        const int runs = stored->StyleRunCount();
        int first = 0;
        while (first < runs && !hasAttributesOf(stored->StyleRun(first), from))
            ++first;
        if (first == runs)
            continue; // the section's record is left as it is, shared and untouched
        StyledText restyled;
        for (int k = 0; k < runs; ++k) {
            StyleRun run = stored->StyleRun(k);
            if (k >= first && hasAttributesOf(run, from)) {
                giveAttributesOf(run, to);
                ++changed;
            }
            restyled.AppendStyleRun(run);
        }
        doc.theText[i].sText = std::move(restyled);
    }
    return changed;
}

} // namespace Stylesheets
