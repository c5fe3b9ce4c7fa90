/*
 * Keeps rows of text in a QComboBox and reports index changes through Event_Change, which calls
 * onChange. Adding text rows and removing rows pass through keepingText, so an editable box keeps
 * what was typed while its rows change. Without a widget the readers answer 0, -1 or an empty
 * value and the setters do nothing.
 */
#include "platform/ui/PopupMenu.h"

#include "platform/ui/EventGuard.h"

#include <QComboBox>
#include <QRegularExpression>

PopupMenu::PopupMenu() : PopupMenu(false) {}

PopupMenu::PopupMenu(bool editable) : TextControl(new QComboBox)
{
    box()->setEditable(editable);
    // Return in the text does not add it to the rows.
    box()->setInsertPolicy(QComboBox::NoInsert);
    box()->setMaxVisibleItems(40);
    QObject::connect(box(), &QComboBox::currentIndexChanged, box(),
                     [this] { runGuarded([this] { Event_Change(); }); });
}

QComboBox *PopupMenu::box() const { return static_cast<QComboBox *>(qtWidget()); }

void PopupMenu::keepingText(const std::function<void()> &change)
{
    if (!box()->isEditable()) {
        change();
        return;
    }
    // Qt would put the text of whatever row becomes current into the field: the text stays, and
    // only the change of row is raised.
    const QString text = box()->currentText();
    // Text and index are both read before the change, since afterwards Qt may have moved the index
    // and replaced the text.
    const int index = box()->currentIndex();
    {
        const QSignalBlocker block(box());
        change();
        if (box()->currentText() != text)
            box()->setEditText(text);
    }
    // The inner blocker has already restored the earlier state, so a block set by the caller, as
    // in InsertRow, still holds back the event.
    if (box()->currentIndex() != index && !box()->signalsBlocked())
        runGuarded([this] { Event_Change(); });
}

void PopupMenu::AddRow(const QString &text) { InsertRow(ListCount(), text); }

void PopupMenu::AddRows(const QStringList &rows)
{
    for (const QString &r : rows)
        AddRow(r);
}

void PopupMenu::AddSeparator()
{
    if (box())
        box()->insertSeparator(ListCount());
}

void PopupMenu::InsertRow(int index, const QString &text)
{
    if (!box())
        return;
    // Qt would select the first row added to an empty box; the framework selects nothing.
    const QSignalBlocker block(box());
    keepingText([&] {
        const int before = box()->currentIndex();
        index = qBound(0, index, ListCount());
        box()->insertItem(index, text);
        // The chosen row stays chosen: with row 2 current, inserting at 1 moves it to 3, inserting
        // at 3 leaves it at 2. With nothing chosen it stays -1.
        const int after = before < 0 ? -1 : (index <= before ? before + 1 : before);
        box()->setCurrentIndex(after);
    });
}

void PopupMenu::RemoveRow(int index)
{
    if (box() && index >= 0 && index < ListCount())
        keepingText([&] { box()->removeItem(index); });
}

void PopupMenu::DeleteAllRows()
{
    if (box())
        keepingText([&] { box()->clear(); });
}

void PopupMenu::setInitialValue(const QString &rows)
{
    DeleteAllRows();
    // Splitting an empty string would give one empty row.
    if (rows.isEmpty())
        return;
    // CR LF is tried first so that it counts as one break: "A", CR LF, "B" gives two rows, not
    // three. A trailing break adds an empty last row.
    AddRows(rows.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))));
}

int PopupMenu::ListCount() const { return box() ? box()->count() : 0; }

QString PopupMenu::List(int index) const { return box() ? box()->itemText(index) : QString(); }

void PopupMenu::setList(int index, const QString &text)
{
    if (box() && index >= 0 && index < ListCount())
        box()->setItemText(index, text);
}

QVariant PopupMenu::RowTag(int index) const { return box() ? box()->itemData(index) : QVariant(); }

void PopupMenu::setRowTag(int index, const QVariant &tag)
{
    if (box() && index >= 0 && index < ListCount())
        box()->setItemData(index, tag);
}

int PopupMenu::ListIndex() const { return box() ? box()->currentIndex() : -1; }

void PopupMenu::setListIndex(int index)
{
    if (!box())
        return;
    if (index < 0 || index >= ListCount())
        index = -1;
    box()->setCurrentIndex(index);
}

QString PopupMenu::Text() const { return ListIndex() < 0 ? QString() : List(ListIndex()); }

void PopupMenu::Event_Change()
{
    if (onChange)
        onChange();
}
