/*
 * Ties the Edit menu to the field and carries text between the selection and the clipboard. The
 * handlers registered here call the action methods, which change the text through setSelText or
 * move the selection, redraw where something changed and report the command as handled. The menu
 * states and the contextual menu find their items by name in the command window's menu bar, and an
 * absent bar or item is passed over.
 */
#include "src/code_editor_control/CodeEditField.h"

#include "platform/core/Strings.h"
#include "platform/ui/clipboard/Clipboard.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

namespace {

// The command window's menu bar item of that name, or nullptr.
std::shared_ptr<MenuItem> barItem(const QString &name)
{
    const std::shared_ptr<MenuBar> bar = Menus::menuBarOf(Menus::commandWindow());
    return bar ? bar->Lookup(name) : nullptr;
}

void enable(const QString &name, bool on)
{
    if (const std::shared_ptr<MenuItem> item = barItem(name))
        item->setEnabled(on);
}

// The selection as it goes to the clipboard: with the line ends of this system (LF), whatever
// ends the text's lines, so that a terminal or another editor gets its lines.
void putSelection(const CodeEditField &field)
{
    Clipboard c;
    c.setText(ReplaceLineEndings(field.SelText(), QStringLiteral("\n")));
}

} // namespace

void CodeEditField::addEditMenuHandlers()
{
    Menus::addMenuHandler(*this, QStringLiteral("EditCut"), Menus::PlainHandler([this] { return _EditCut_Action(); }));
    Menus::addMenuHandler(*this, QStringLiteral("EditCopy"), Menus::PlainHandler([this] { return _EditCopy_Action(); }));
    Menus::addMenuHandler(*this, QStringLiteral("EditPaste"), Menus::PlainHandler([this] { return _EditPaste_Action(); }));
    Menus::addMenuHandler(*this, QStringLiteral("EditClear"), Menus::PlainHandler([this] { return _EditClear_Action(); }));
    Menus::addMenuHandler(*this, QStringLiteral("EditSelectAll"),
                          Menus::PlainHandler([this] { return _EditSelectAll_Action(); }));
}

void CodeEditField::Copy()
{
    // With nothing selected the clipboard keeps what it holds.
    if (mSelLength == 0)
        return;
    putSelection(*this);
}

void CodeEditField::Paste()
{
    Clipboard c;
    if (!c.TextAvailable())
        return;
    setSelText(c.Text());
    // Pasted text can hold several lines and push the rows below it down, so more than the caret's
    // line is stale.
    InvalidateAllLines();
    Redraw(false);
}

void CodeEditField::SelectAll() { changeSelection(0, TextStorage.Length()); }

bool CodeEditField::_EditCut_Action()
{
    // Must come before setSelText: putSelection reads the selection, which the next call empties.
    putSelection(*this);
    setSelText(QString());
    Redraw(false);
    return true;
}

bool CodeEditField::_EditCopy_Action()
{
    Copy();
    return true;
}

bool CodeEditField::_EditPaste_Action()
{
    Paste();
    return true;
}

bool CodeEditField::_EditClear_Action()
{
    setSelText(QString());
    Redraw(false);
    return true;
}

bool CodeEditField::_EditSelectAll_Action()
{
    SelectAll();
    Redraw(false);
    return true;
}

void CodeEditField::Event_EnableMenuItems()
{
    const bool selection = mSelLength >= 1;
    enable(QStringLiteral("EditCopy"), selection);
    enable(QStringLiteral("EditClear"), selection);
    enable(QStringLiteral("EditCut"), selection);
    enable(QStringLiteral("EditPaste"), Clipboard().TextAvailable());
    // Runs last, so the host can override the states set above.
    if (EnableMenuItems)
        EnableMenuItems();
}

bool CodeEditField::Event_ConstructContextualMenu(MenuItem &base, int x, int y)
{
    // A host handler that returns true has built the whole menu itself; otherwise whatever it
    // added stays and the standard items follow.
    if (ConstructContextualMenu && ConstructContextualMenu(base, x, y))
        return true;
    // A separator only makes sense below existing items; an empty menu starts with the edit
    // commands.
    if (base.Count() > 0)
        base.Append(std::make_shared<MenuItem>(QStringLiteral("-")));
    for (const char *name : {"EditCut", "EditCopy", "EditPaste", "EditClear"})
        if (const std::shared_ptr<MenuItem> item = barItem(QString::fromLatin1(name)))
            base.Append(item);
    base.Append(std::make_shared<MenuItem>(QStringLiteral("-")));
    if (const std::shared_ptr<MenuItem> item = barItem(QStringLiteral("EditSelectAll")))
        base.Append(item);
    return true;
}
