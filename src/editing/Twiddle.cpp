// Swap Characters (Twiddle).

#include "src/editing/CharacterSteps.h"
#include "src/editing/Editing.h"

#include "src/document/docWindow.h"
#include "src/spelling_core/EFSpellingClass.h"

namespace {

// Gives the range from start the runs of styled, in order: formatting stays at its positions.
void restoreRuns(EditField &text, int start, const StyledText &styled)
{
    int at = start;
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        const StyleRun run = styled.StyleRun(i);
        const int length = int(run.Text.size());
        text.setFont(at, length, run.Font);
        text.setSize(at, length, run.Size);
        text.setTextColor(at, length, run.TextColor);
        text.setBold(at, length, run.Bold);
        text.setItalic(at, length, run.Italic);
        text.setUnderline(at, length, run.Underline);
        text.setOutline(at, length, run.Outline);
        text.setShadow(at, length, run.Shadow);
        text.setCondense(at, length, run.Condense);
        text.setExtend(at, length, run.Extend);
        text.setStyleName(at, length, run.Style);
        at += length;
    }
}

} // namespace

namespace Editing {

void twiddle(docWindow &doc)
{
    EditField &text = *doc.wpText;
    const QString all = text.Text();
    const int n = int(all.size());
    if (nextCharacter(all, 0) >= n)
        return; // fewer than two characters
    saveUndo(doc);
    doc.doingUndo = true;
    const int selStart = text.SelStart();
    const int selLength = text.SelLength();
    const bool oneCharacter = selLength > 0 && nextCharacter(all, selStart) == selStart + selLength;
    // p: the point the two characters lie around (between the first two of a longer selection).
    const int p = selLength > 0 && !oneCharacter ? nextCharacter(all, selStart) : selStart;
    int a, b, c; // the characters [a, b) and [b, c) change places
    if (p < 1) {
        a = 0;
        b = nextCharacter(all, 0);
        c = nextCharacter(all, b);
    } else if (p >= n) {
        c = n;
        b = previousCharacter(all, n);
        a = previousCharacter(all, b);
    } else {
        a = previousCharacter(all, p);
        b = p;
        c = nextCharacter(all, p);
    }
    const StyledText runs = text.StyledText(a, c - a);
    text.setSelStart(a);
    text.setSelLength(c - a);
    text.setSelText(all.mid(b, c - b) + all.mid(a, b - a));
    restoreRuns(text, a, runs);
    if (oneCharacter) {
        // The selected character moved one place to the left and stays selected.
        text.setSelStart(a);
        text.setSelLength(c - b);
    } else if (selLength == 0 && p >= 1 && p < n) {
        // Between the two, as before; the characters may differ in length.
        text.setSelStart(a + (c - b));
    } else {
        text.setSelStart(selStart);
        text.setSelLength(selLength);
    }
    doc.doingUndo = false;
    doc.updateDisplay();
}

} // namespace Editing
