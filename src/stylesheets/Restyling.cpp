// A style's edit, rename or deletion carried to the text in that style.

#include "src/stylesheets/Stylesheets.h"

#include "src/document/DocumentEditing.h"
#include "src/document/docWindow.h"
#include "src/document/records/styleClass.h"
#include "src/spelling_core/EFSpellingClass.h"

#include <utility>

namespace {

// Text in no style has an empty Style and never matches, not even when name is empty.
bool inStyle(const StyleRun &run, const QString &name)
{
    return !run.Style.isEmpty() && run.Style.compare(name, Qt::CaseInsensitive) == 0;
}

// Changes, by change, every run in the style named name of every section's record; a record with
// none is left as it is, shared and untouched. Returns the number of runs changed.
template <class Change> int changeRunsInStyle(docWindow &doc, const QString &name, Change change)
{
    int changed = 0;
    for (int i = 1; i < doc.theText.size(); ++i) {
        // Read through as_const so that merely looking at a record uses the const access; sections
        // without stored text are passed over.
        const std::optional<StyledText> &stored = std::as_const(doc.theText)[i].sText;
        if (!stored)
            continue;
        const int runs = stored->StyleRunCount();
        int first = 0;
        while (first < runs && !inStyle(stored->StyleRun(first), name))
            ++first;
        if (first == runs)
            continue;
        StyledText changedText;
        for (int k = 0; k < runs; ++k) {
            StyleRun run = stored->StyleRun(k);
            if (k >= first && inStyle(run, name)) {
                change(run);
                ++changed;
            }
            changedText.AppendStyleRun(run);
        }
        // The run list is built anew and then put in place; stored refers to the text replaced
        // here and must not be read after this line.
        doc.theText[i].sText = std::move(changedText);
    }
    return changed;
}

} // namespace

namespace Stylesheets {

bool sameAttributes(const styleClass &a, const styleClass &b)
{
    // Name and fkey are not compared: a style that was just renamed or given another key still
    // counts as having the same look.
    return a.textFont.compare(b.textFont, Qt::CaseInsensitive) == 0 && a.textSize == b.textSize
           && a.textColor == b.textColor && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline;
}

TextInStyle textInStyle(const docWindow &doc, const QString &name)
{
    TextInStyle found;
    for (int i = 1; i < doc.theText.size(); ++i) {
        const std::optional<StyledText> &stored = doc.theText[i].sText;
        // The section on show is read from the editing field and the others from their records, so
        // the count follows what the field holds now.
        const StyledText text = i == doc.oldCategory ? doc.wpText->StyledText() : stored.value_or(StyledText());
        int stretches = 0;
        bool within = false;
        for (int k = 0; k < text.StyleRunCount(); ++k) {
            const StyleRun &run = text.StyleRun(k);
            // Empty runs neither count nor end a stretch: in-style "a", an empty run, in-style
            // "b", plain "c" and in-style "d" make 2 stretches.
            if (run.Text.isEmpty())
                continue;
            const bool in = inStyle(run, name);
            if (in && !within)
                ++stretches;
            within = in;
        }
        if (stretches > 0) {
            found.runs += stretches;
            ++found.sections;
        }
    }
    return found;
}

// Works on the stored records, not on the field on show, so callers reload the shown section when
// the result is above 0. The new name is given in either case, the look only with withAttributes.
int restyleRuns(docWindow &doc, const QString &name, const styleClass &to, bool withAttributes)
{
    return changeRunsInStyle(doc, name, [&](StyleRun &run) {
        if (withAttributes)
            Editing::giveStyleLook(run, to);
        run.Style = to.name;
    });
}

int dropStyle(docWindow &doc, const QString &name)
{
    return changeRunsInStyle(doc, name, [](StyleRun &run) { run.Style.clear(); });
}

} // namespace Stylesheets
