// Applying stylesheet styles: the look-ups of a style by name and the application of a style to
// the selection or the current paragraph.

#include "src/document/DocumentEditing.h"

#include "src/document/docWindow.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"

namespace {

// The style applyStyle gives for an index: the index's own, else the default style, else the
// application's default font and size, black and plain.
styleClass styleFor(const docWindow &doc, int index)
{
    if (index < 0 || index >= doc.theStylesheet.size())
        index = 0;
    if (index == 0)
        index = Editing::returnDefaultStyle(doc);
    if (index != 0)
        return doc.theStylesheet[index];
    styleClass fallback;
    fallback.textFont = GlobalsModule::gDefaultFont;
    fallback.textSize = GlobalsModule::gDefaultSize;
    fallback.textColor = Color(0, 0, 0);
    return fallback;
}

// The style's attributes, and its name for the text to keep (none for the fallback).
void setSelectionStyle(EditField &field, const styleClass &style)
{
    field.setSelTextFont(style.textFont);
    field.setSelTextSize(style.textSize);
    field.setSelTextColor(style.textColor);
    field.setSelBold(style.bold);
    field.setSelItalic(style.italic);
    field.setSelUnderline(style.underline);
    field.setSelStyleName(style.name);
}

} // namespace

namespace Editing {

void giveStyleLook(StyleRun &run, const styleClass &style)
{
    run.Font = style.textFont;
    run.Size = style.textSize;
    run.TextColor = style.textColor;
    run.Bold = style.bold;
    run.Italic = style.italic;
    run.Underline = style.underline;
}

StyleRun styleRunOf(const styleClass &style)
{
    StyleRun run;
    giveStyleLook(run, style);
    run.Style = style.name;
    return run;
}

int returnStyleIndex(const docWindow &doc, const QString &name)
{
    for (int i = 1; i < doc.theStylesheet.size(); ++i) {
        if (doc.theStylesheet[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

int returnDefaultStyle(const docWindow &doc) { return returnStyleIndex(doc, doc.defaultStyle); }

void selectCurrentParagraph(docWindow &doc)
{
    EditField &field = *doc.wpText;
    const QString text = field.Text();
    const int caret = field.SelStart();
    const int start = caret > 0 ? int(text.lastIndexOf(QChar(13), caret - 1)) + 1 : 0;
    int end = int(text.indexOf(QChar(13), caret));
    if (end < 0)
        end = int(text.size());
    field.setSelStart(start);
    field.setSelLength(end - start);
}

void applyStyle(docWindow &doc, int index)
{
    saveUndo(doc, QStringLiteral("Apply Style"));
    const bool wasUndoing = doc.doingUndo;
    doc.doingUndo = true;
    if (doc.wpText->SelLength() == 0)
        selectCurrentParagraph(doc);
    setSelectionStyle(*doc.wpText, styleFor(doc, index));
    doc.textHasChanged(true);
    // The info line names the selection's style: the one just applied.
    doc.OkayToDrawInfo = true;
    doc.updateDisplay();
    doc.doingUndo = wasUndoing;
}

void applyTypingStyle(docWindow &doc, int index)
{
    EditField &field = *doc.wpText;
    if (field.SelLength() != 0)
        return;
    setSelectionStyle(field, styleFor(doc, index));
}

} // namespace Editing
