// The section list's columns, the view-only windows of sections and the list's section switch.

#include "src/document/docWindow.h"

#include "src/sections/EditWindow.h"
#include "src/shared/RecentAndWindows.h"
#include "src/spelling_help/EFSpellingClass.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/EditField.h"
#include "platform/ui/ListBox.h"

void docWindow::adjustColumns(int x)
{
    if (listCollapsed) {
        wpText->setSelStart(wpText->SelStart());
        Refresh();
        return;
    }
    const int column = qMax(x, 122);
    topicsList->setWidth(column - topicsList->Left() - 2);
    moveBar->setLeft(column);
    wpText->setLeft(column + 15);
    wpText->setWidth(Width() - wpText->Left() - 5);
    oldColumn = column;
    wpText->setSelStart(wpText->SelStart());
    Refresh();
}

// The view windows are found through this window's own list, so a document whose title is a
// prefix of another's never closes the other's windows; prefix is what the titles begin with.
bool docWindow::closeViewWindows(const QString & /*prefix*/)
{
    for (const WindowRef<EditWindow> &view : viewWindows) {
        if (view.isOpen()) {
            view->Close();
            return true;
        }
    }
    viewWindows.clear();
    return false;
}

void docWindow::doOpenViewWindow(int index)
{
    if (index < 1 || index >= theText.size())
        return;
    if (index == oldCategory) {
        theText[index].text = wpText->Text();
        theText[index].sText = wpText->StyledText();
    }
    const TextClass &section = theText[index];
    auto *view = newWindow<EditWindow>();
    view->w = WindowRef<docWindow>(this);
    view->sectionName = section.name;
    view->setTitle(Title() + QStringLiteral(":") + section.name);
    if (section.sText)
        view->viewText->setStyledText(*section.sText);
    else
        view->viewText->setText(section.text);
    viewWindows.append(WindowRef<EditWindow>(view));
    GlobalsModule::addWindowMenu(view);
    topicsList->setCellItalic(index - 1, 0, true);
    view->Show();
}

void docWindow::topicsList_Change()
{
    if (oldCategory >= 1 && oldCategory < theText.size()) {
        TextClass &leaving = theText[oldCategory];
        leaving.text = wpText->Text();
        leaving.sText = wpText->StyledText();
        leaving.selStart = wpText->SelStart();
        leaving.selLength = wpText->SelLength();
        leaving.scrollPosition = wpText->ScrollPosition();
    }
    const int row = topicsList->ListIndex();
    if (row < 0 || row + 1 >= theText.size()) {
        // Showing no section: nothing typed now would be stored anywhere, so nothing can be typed.
        oldCategory = 0;
        wpText->setEnabled(false);
        wpText->setText(QString());
        wpText->setSelStart(0);
        wpText->setSelLength(0);
        wpText->setScrollPosition(0);
        return;
    }
    wpText->setEnabled(true);
    oldCategory = row + 1;
    const TextClass &shown = theText[oldCategory];
    const bool wasUndoing = doingUndo;
    doingUndo = true;
    if (shown.sText)
        wpText->setStyledText(*shown.sText);
    else
        wpText->setText(shown.text);
    wpText->setSelStart(shown.selStart);
    wpText->setSelLength(shown.selLength);
    wpText->setScrollPosition(shown.scrollPosition);
    doingUndo = wasUndoing;
    lastSection = row;
}
