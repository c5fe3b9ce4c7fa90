// The toolbar's style buttons and colour menu, and applying stylesheet styles.

#include "src/editing/Editing.h"

#include "src/document/docWindow.h"
#include "src/shared/ColorList.h"
#include "src/shared/GlobalsModule.h"
#include "src/spelling_help/EFSpellingClass.h"

namespace {

// The style applyStyle gives for an index, with its fallbacks.
styleClass styleFor(const docWindow &doc, int index)
{
    if (index < 1 || index >= doc.theStylesheet.size())
        index = Editing::returnDefaultStyle(doc);
    if (index >= 1)
        return doc.theStylesheet[index];
    styleClass fallback;
    fallback.textFont = GlobalsModule::gDefaultFont;
    fallback.textSize = GlobalsModule::gDefaultSize;
    return fallback;
}

void setSelectionStyle(EditField &field, const styleClass &style)
{
    field.setSelTextFont(style.textFont);
    field.setSelTextSize(style.textSize);
    field.setSelTextColor(style.textColor);
    field.setSelBold(style.bold);
    field.setSelItalic(style.italic);
    field.setSelUnderline(style.underline);
}

} // namespace

namespace Editing {

void doStyleButton(docWindow &doc, int index)
{
    EditField *text = doc.wpText;
    switch (index) {
    case 0:
        text->setSelBold(false);
        text->setSelItalic(false);
        text->setSelUnderline(false);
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
        return;
    }
    doc.textHasChanged(true);
    doc.updateDisplay();
}

int returnDefaultStyle(const docWindow &doc)
{
    for (int i = 1; i < doc.theStylesheet.size(); ++i) {
        if (doc.theStylesheet[i].name.compare(doc.defaultStyle, Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

void applyStyle(docWindow &doc, int index)
{
    saveUndo(doc);
    const bool wasUndoing = doc.doingUndo;
    doc.doingUndo = true;
    EditField *text = doc.wpText;
    if (text->SelLength() == 0 && !text->Text().isEmpty()) {
        // The paragraph around the insertion point: from after the previous CR to the next one.
        const QString all = text->Text();
        const int caret = text->SelStart();
        const int start = caret > 0 ? int(all.lastIndexOf(QChar(13), caret - 1)) + 1 : 0;
        int end = int(all.indexOf(QChar(13), caret));
        if (end < 0)
            end = int(all.size());
        text->setSelStart(start);
        text->setSelLength(end - start);
    }
    setSelectionStyle(*text, styleFor(doc, index));
    doc.textHasChanged(true);
    doc.updateDisplay();
    doc.doingUndo = wasUndoing;
}

void applyTypingStyle(docWindow &doc, int index)
{
    EditField *text = doc.wpText;
    if (text->SelLength() != 0)
        return;
    setSelectionStyle(*text, styleFor(doc, index));
}

} // namespace Editing

void docWindow::Button_Action(int index)
{
    Editing::doStyleButton(*this, index);
}

void docWindow::colorButton_Change(const QString &text, int /*index*/)
{
    Editing::setSelectionColor(*this, text);
}
