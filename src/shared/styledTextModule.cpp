/*
 * Copies, joins and splits styled text run by run, and places the result in an edit field. The
 * copying, combining and inserting functions build a new text from rebuilt runs and only read
 * their sources, while appendStyledText extends its target in place.
 */
#include "src/shared/styledTextModule.h"

#include "platform/ui/EditField.h"

namespace styledTextModule {

// Resetting first gives any field not listed here its default, so a field added to StyleRun must
// be added here to survive a copy. The two arguments must be different objects, or the reset would
// wipe the source.
void copyStyleRun(StyleRun &run, const StyleRun &source)
{
    run = StyleRun();
    run.Bold = source.Bold;
    run.Italic = source.Italic;
    run.Underline = source.Underline;
    run.Size = source.Size;
    run.Font = source.Font;
    run.TextColor = source.TextColor;
    run.Style = source.Style;
    run.Text = source.Text;
}

namespace {
// The count is read again on each pass, so the two texts must be distinct; callers pass a fresh
// result.
void appendCopies(StyledText &to, const StyledText &from)
{
    for (int i = 0; i < from.StyleRunCount(); ++i) {
        StyleRun copy;
        copyStyleRun(copy, from.StyleRun(i));
        to.AppendStyleRun(copy);
    }
}
} // namespace

StyledText copyStyledText(const StyledText &source)
{
    StyledText result;
    appendCopies(result, source);
    return result;
}

std::optional<StyledText> copyStyledText(const std::optional<StyledText> &source)
{
    if (!source)
        return std::nullopt;
    return copyStyledText(*source);
}

StyledText combineStyledText(const StyledText &first, const StyledText &second)
{
    StyledText result;
    appendCopies(result, first);
    appendCopies(result, second);
    return result;
}

StyledText insertIntoStyledText(const StyledText &inserted, const StyledText &target, int position)
{
    // Insertion at either end is a plain join, which avoids splitting a run into an empty piece.
    if (position == 0)
        return combineStyledText(inserted, target);
    if (position == target.Length())
        return combineStyledText(target, inserted);

    StyledText result;
    bool done = false;
    for (int i = 0; i < target.StyleRunCount(); ++i) {
        const StyleRun &run = target.StyleRun(i);
        const StyledText::Range range = target.StyleRunRange(i);
        // For a run "Hello" starting at 10 and position 12, k is 2: "He", the inserted runs, then
        // "llo", both pieces in the run's style. The done flag prevents a second insertion if the
        // next range also accepts the position.
        if (!done && range.StartPos <= position && position <= range.EndPos()) {
            done = true;
            const int k = position - range.StartPos;
            StyleRun head;
            copyStyleRun(head, run);
            head.Text = run.Text.left(k);
            result.AppendStyleRun(head);
            appendCopies(result, inserted);
            StyleRun tail;
            copyStyleRun(tail, run);
            tail.Text = run.Text.mid(k);
            result.AppendStyleRun(tail);
            continue;
        }
        StyleRun copy;
        copyStyleRun(copy, run);
        result.AppendStyleRun(copy);
    }
    return result;
}

void appendStyledText(StyledText &target, const StyledText &source, const std::optional<StyleRun> &leadingRun)
{
    if (leadingRun)
        target.AppendStyleRun(*leadingRun);
    for (int i = 0; i < source.StyleRunCount(); ++i)
        target.AppendStyleRun(source.StyleRun(i));
}

void assignStyledText(EditField &field, const std::optional<StyledText> &styled, const std::function<void()> &placeBeforeShown)
{
    if (!styled)
        return;
    // The field stays hidden while its text is replaced and the callback runs, then is shown, even
    // if it was hidden before the call.
    field.setVisible(false);
    field.setText(QString());
    field.setStyledText(*styled);
    if (placeBeforeShown)
        placeBeforeShown();
    field.setVisible(true);
}

void styleTheEditfield(EditField &field, const QString &, const std::optional<StyledText> &styled)
{
    assignStyledText(field, styled);
}

} // namespace styledTextModule
