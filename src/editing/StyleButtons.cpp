// The toolbar's style buttons and colour menu.

#include "src/document/docWindow.h"
#include "src/shared/ColorList.h"
#include "src/spelling_help/EFSpellingClass.h"

void docWindow::doStyleButton(int index)
{
    switch (index) {
    case 0:
        wpText->setSelBold(false);
        wpText->setSelItalic(false);
        wpText->setSelUnderline(false);
        wpText->setSelTextColor(Color(0, 0, 0));
        break;
    case 1:
        wpText->ToggleSelectionBold();
        break;
    case 2:
        wpText->ToggleSelectionItalic();
        break;
    case 3:
        wpText->ToggleSelectionUnderline();
        break;
    default:
        return;
    }
    textHasChanged(true);
    updateDisplay();
}

void docWindow::Button_Action(int index)
{
    doStyleButton(index);
}

void docWindow::colorButton_Change(const QString &text, int /*index*/)
{
    if (text.isEmpty())
        return;
    saveUndo();
    textHasChanged(true);
    wpText->setSelTextColor(GlobalsModule::chooseColor(text, wpText->SelTextColor()));
}
