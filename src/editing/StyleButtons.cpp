// Character formatting of the selection: the Type menu's fonts, sizes, styles and colours and the
// toolbar's style buttons and colour menu. Only attributes change, never a character.

#include "src/editing/Editing.h"

#include "src/document/docWindow.h"
#include "src/shared/ColorList.h"
#include "src/shared/GlobalsModule.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/core/Color.h"

namespace Editing {

// Applies bold, italic, underline, font, size or colour to the text area's selection, then marks
// the document changed and updates its display. Menu commands and toolbar events end in the same
// functions. The font, size and colour setters first turn away an unusable value, then take an
// undo snapshot before they touch the selection.
void doStyleButton(docWindow &doc, int index)
{
    EditField *text = doc.wpText;
    switch (index) {
    case 0:
        text->setSelBold(false);
        text->setSelItalic(false);
        text->setSelUnderline(false);
        // Plain clears the colour too, not just the three styles.
        text->setSelTextColor(Color(0, 0, 0));
        break;
    case 1:
        text->ToggleSelectionBold();
        break;
    case 2:
        text->ToggleSelectionItalic();
        break;
    case 3:
        text->ToggleSelectionUnderline();
        break;
    default:
        break;
    }
    doc.textHasChanged(true);
    doc.updateDisplay();
}

void setSelectionFont(docWindow &doc, const QString &font)
{
    // Leaving before saveUndo keeps an empty choice from adding an undo step or marking the
    // document changed.
    if (font.isEmpty())
        return;
    saveUndo(doc);
    doc.textHasChanged(true);
    doc.wpText->setSelTextFont(font);
    doc.updateDisplay();
}

void setSelectionSize(docWindow &doc, int size)
{
    // Catches the 0 that toInt gives for a menu title that is not a number.
    if (size <= 0)
        return;
    saveUndo(doc);
    doc.textHasChanged(true);
    doc.wpText->setSelTextSize(size);
    doc.updateDisplay();
}

void setSelectionColor(docWindow &doc, const QString &colourName)
{
    if (colourName.isEmpty())
        return;
    saveUndo(doc);
    doc.textHasChanged(true);
    doc.wpText->setSelTextColor(GlobalsModule::chooseColor(colourName, doc.wpText->SelTextColor()));
    doc.updateDisplay();
}


void WindowEvents::Button_Action(docWindow &doc, int index)
{
    // The toolbar's index goes through unchanged, so its buttons must follow the order plain,
    // bold, italic, underline.
    Editing::doStyleButton(doc, index);
}


void WindowEvents::colorButton_Change(docWindow &doc, const QString &text, int /*index*/)
{
    Editing::setSelectionColor(doc, text);
}

} // namespace Editing
