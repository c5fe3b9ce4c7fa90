/*
 * Keeps whole-text copies on a stack, one pushed for each key press and one taken off for each
 * undo. The two menu handlers registered in the constructor reach the field's own actions, and the
 * depth of the stack decides what the Undo item shows.
 */
#include "src/findmarks/undoEditFieldClass.h"

#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

undoEditFieldClass::undoEditFieldClass()
{
    Menus::addMenuHandler(*this, QStringLiteral("EditUndo"), Menus::PlainHandler([this] { return _EditUndo_Action(); }));
    Menus::addMenuHandler(*this, QStringLiteral("EditSelectAll"),
                          Menus::PlainHandler([this] { return _EditSelectAll_Action(); }));
}

bool undoEditFieldClass::Event_KeyDown(const QString &key)
{
    // Has to come before the key changes the text. Typing "ab" into an empty field pushes "" and
    // "a"; the first undo gives "a", the second "".
    undoString.append(Text());
    return EditField::Event_KeyDown(key);
}

void undoEditFieldClass::Event_EnableMenuItems()
{
    std::shared_ptr<MenuBar> bar = Menus::menuBarOf(Window());
    if (!bar)
        return;
    if (std::shared_ptr<MenuItem> undo = bar->Lookup(QStringLiteral("EditUndo"))) {
        if (undoDepth() < 1) {
            undo->setText(QStringLiteral("No Undo"));
            undo->setEnabled(false);
        } else {
            undo->setText(QStringLiteral("Undo Typing ") + QString::number(undoDepth()));
            undo->setEnabled(true);
        }
    }
    if (std::shared_ptr<MenuItem> selectAll = bar->Lookup(QStringLiteral("EditSelectAll")))
        selectAll->setEnabled(SelLength() != Text().size());
}

bool undoEditFieldClass::_EditUndo_Action()
{
    if (undoDepth() < 1)
        return false;
    setText(undoString.takeLast());
    setSelStart(int(Text().size()));
    return true;
}

bool undoEditFieldClass::_EditSelectAll_Action()
{
    setSelStart(0);
    setSelLength(int(Text().size()));
    return true;
}

void undoEditFieldClass::clear()
{
    setText(QString());
    // Element 0 must be put back, or undoDepth would be -1.
    undoString = QStringList{QString()};
}
