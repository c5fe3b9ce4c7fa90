// The window's handlers of control events that another subsystem answers: each hands the event
// to the hook that subsystem set, and does nothing while none is set.

#include "src/document/docWindow.h"

#include "src/document/DocumentCommands.h"

// Passes events of the window's controls, and one request of the window itself, to functions that
// other subsystems have placed in the shared hooks table. Each handler looks its hook up at the
// moment of the call, so a hook set or replaced later takes effect from the next event on. The
// window goes along as the first argument, because the table is not tied to one document and the
// hook needs to know which one to work on. Handlers with a bool result return the hook's answer to
// whoever raised the event.
void docWindow::Button_Action(int index)
{
    callHook(documentCommands().hooks.Button_Action, *this, index);
}

void docWindow::CaseButton_Change(const QString &text, int index)
{
    // updateDisplay enables this button only while text is selected, but nothing here tests the
    // selection again, so the hook has to cope with an empty one.
    callHook(documentCommands().hooks.CaseButton_Change, *this, text, index);
}

void docWindow::bookmarkButton_Change(const QString &text, int index)
{
    callHook(documentCommands().hooks.bookmarkButton_Change, *this, text, index);
}

void docWindow::bulletButton_Change(const QString &text, int index)
{
    callHook(documentCommands().hooks.bulletButton_Change, *this, text, index);
}

void docWindow::colorButton_Change(const QString &text, int index)
{
    callHook(documentCommands().hooks.colorButton_Change, *this, text, index);
}

bool docWindow::dateDisplay_MouseDown(int x, int y)
{
    // Only the click leaves the window: painting and hover help of this display are answered by
    // the window's own code.
    return callHook(documentCommands().hooks.dateDisplay_MouseDown, *this, x, y);
}

void docWindow::findButton_Action()
{
    // The selected list row that updateDisplay asks for before enabling this button is not checked
    // again here.
    callHook(documentCommands().hooks.findButton_Action, *this);
}

void docWindow::glossaryButton_Change(const QString &text, int index)
{
    callHook(documentCommands().hooks.glossaryButton_Change, *this, text, index);
}

void docWindow::infoButton_Action()
{
    callHook(documentCommands().hooks.infoButton_Action, *this);
}

bool docWindow::infoDisplay_MouseDown(int x, int y)
{
    return callHook(documentCommands().hooks.infoDisplay_MouseDown, *this, x, y);
}

bool docWindow::moveBar_MouseDown(int x, int y)
{
    // The coordinates go on as received, without conversion to the window's left edge, from which
    // oldColumn is measured.
    return callHook(documentCommands().hooks.moveBar_MouseDown, *this, x, y);
}

void docWindow::moveBar_MouseDrag(int x, int y)
{
    callHook(documentCommands().hooks.moveBar_MouseDrag, *this, x, y);
}

void docWindow::moveBar_MouseEnter()
{
    callHook(documentCommands().hooks.moveBar_MouseEnter, *this);
}

void docWindow::moveBar_MouseExit()
{
    callHook(documentCommands().hooks.moveBar_MouseExit, *this);
}

void docWindow::moveBar_MouseMove(int x, int y)
{
    callHook(documentCommands().hooks.moveBar_MouseMove, *this, x, y);
}

void docWindow::moveBar_MouseUp(int x, int y)
{
    callHook(documentCommands().hooks.moveBar_MouseUp, *this, x, y);
}

void docWindow::moveBar_Open()
{
    // Open events come before the creating code fills the document, so a hook here must not count
    // on loaded sections or a restored layout.
    callHook(documentCommands().hooks.moveBar_Open, *this);
}

void docWindow::moveBar_Paint(Graphics &g)
{
    // The Graphics is passed by reference and belongs to this paint; a hook should draw with it at
    // once and not keep it.
    callHook(documentCommands().hooks.moveBar_Paint, *this, g);
}

void docWindow::sectionCanvas_DropObject(int index, DragItem &item, int action)
{
    // The index tells the hook which button of the control array received the drop, as one handler
    // serves the whole array.
    callHook(documentCommands().hooks.sectionCanvas_DropObject, *this, index, item, action);
}

bool docWindow::sectionCanvas_MouseDown(int index, int x, int y)
{
    return callHook(documentCommands().hooks.sectionCanvas_MouseDown, *this, index, x, y);
}

void docWindow::sectionCanvas_MouseDrag(int index, int x, int y)
{
    callHook(documentCommands().hooks.sectionCanvas_MouseDrag, *this, index, x, y);
}

void docWindow::sectionCanvas_MouseEnter(int index)
{
    callHook(documentCommands().hooks.sectionCanvas_MouseEnter, *this, index);
}

void docWindow::sectionCanvas_MouseExit(int index)
{
    callHook(documentCommands().hooks.sectionCanvas_MouseExit, *this, index);
}

void docWindow::sectionCanvas_MouseUp(int index, int x, int y)
{
    callHook(documentCommands().hooks.sectionCanvas_MouseUp, *this, index, x, y);
}

void docWindow::sectionCanvas_Open(int index)
{
    callHook(documentCommands().hooks.sectionCanvas_Open, *this, index);
}

void docWindow::sectionCanvas_Paint(int index, Graphics &g)
{
    callHook(documentCommands().hooks.sectionCanvas_Paint, *this, index, g);
}

void docWindow::statsTimer_Action()
{
    callHook(documentCommands().hooks.statsTimer_Action, *this);
}

bool docWindow::timeDisplay_MouseDown(int x, int y)
{
    return callHook(documentCommands().hooks.timeDisplay_MouseDown, *this, x, y);
}

bool docWindow::topicsList_CellTextPaint(Graphics &g, int row, int column, int x, int y)
{
    // The row is the list's own, counted from 0, while theText is counted from 1: for row 0 the
    // hook has to read element 1, for row 4 element 5.
    return callHook(documentCommands().hooks.topicsList_CellTextPaint, *this, g, row, column, x, y);
}

void docWindow::topicsList_Change()
{
    callHook(documentCommands().hooks.topicsList_Change, *this);
}

bool docWindow::topicsList_ConstructContextualMenu(MenuItem &base, int x, int y)
{
    return callHook(documentCommands().hooks.topicsList_ConstructContextualMenu, *this, base, x, y);
}

bool docWindow::topicsList_ContextualMenuAction(MenuItem &hitItem)
{
    return callHook(documentCommands().hooks.topicsList_ContextualMenuAction, *this, hitItem);
}

void docWindow::topicsList_DoubleClick()
{
    callHook(documentCommands().hooks.topicsList_DoubleClick, *this);
}

bool docWindow::topicsList_DragReorderRows(int newPosition, int parentRow)
{
    return callHook(documentCommands().hooks.topicsList_DragReorderRows, *this, newPosition, parentRow);
}

bool docWindow::topicsList_DragRow(DragItem &drag, int row)
{
    // The same shift between list row and theText element applies to the dragged row.
    return callHook(documentCommands().hooks.topicsList_DragRow, *this, drag, row);
}

void docWindow::topicsList_DropObject(DragItem &obj, int action)
{
    callHook(documentCommands().hooks.topicsList_DropObject, *this, obj, action);
}

bool docWindow::topicsList_MouseDown(int x, int y)
{
    return callHook(documentCommands().hooks.topicsList_MouseDown, *this, x, y);
}

void docWindow::topicsList_MouseEnter()
{
    callHook(documentCommands().hooks.topicsList_MouseEnter, *this);
}

void docWindow::topicsList_MouseExit()
{
    callHook(documentCommands().hooks.topicsList_MouseExit, *this);
}

void docWindow::topicsList_MouseMove(int x, int y)
{
    callHook(documentCommands().hooks.topicsList_MouseMove, *this, x, y);
}

void docWindow::topicsList_MouseUp(int x, int y)
{
    callHook(documentCommands().hooks.topicsList_MouseUp, *this, x, y);
}

void docWindow::topicsList_Open()
{
    // A hook set only after open() has raised this event misses it for this window.
    callHook(documentCommands().hooks.topicsList_Open, *this);
}

bool docWindow::wpText_ConstructContextualMenu(MenuItem &base, int x, int y)
{
    return callHook(documentCommands().hooks.wpText_ConstructContextualMenu, *this, base, x, y);
}

bool docWindow::wpText_ContextualMenuAction(MenuItem &item)
{
    return callHook(documentCommands().hooks.wpText_ContextualMenuAction, *this, item);
}

bool docWindow::wpText_KeyDown(const QString &key)
{
    // The hook's answer has to be returned, or the text area would not learn what was decided
    // about the key.
    return callHook(documentCommands().hooks.wpText_KeyDown, *this, key);
}

bool docWindow::wpText_MouseDown(int x, int y)
{
    return callHook(documentCommands().hooks.wpText_MouseDown, *this, x, y);
}

void docWindow::wpText_MouseEnter()
{
    callHook(documentCommands().hooks.wpText_MouseEnter, *this);
}

void docWindow::wpText_SelChange()
{
    // While sections are being switched oldCategory is 0, which lets a hook tell that no section
    // is live in the text area.
    callHook(documentCommands().hooks.wpText_SelChange, *this);
}

void docWindow::wpText_TextChange()
{
    // The changed flag is not touched here; marking the document as changed is left to the hook.
    callHook(documentCommands().hooks.wpText_TextChange, *this);
}

// Unlike the handlers above, this answers no control event. Until the section subsystem has set
// its hook, the call leaves the stored section as it was, and the latest edits exist only in the
// text area.
void docWindow::storeShownSection()
{
    callHook(documentCommands().hooks.storeShownSection, *this);
}
