/*
 * Adds an editable field to PopupMenu and reports each change of its text through
 * Event_TextChanged().
 */
#include "platform/ui/ComboBox.h"

#include "platform/ui/EventGuard.h"

#include <QComboBox>
#include <QLineEdit>

ComboBox::ComboBox() : PopupMenu(true)
{
    QObject::connect(box(), &QComboBox::editTextChanged, box(),
                     [this] { runGuarded([this] { Event_TextChanged(); }); });
}

QString ComboBox::Text() const { return box() ? box()->currentText() : QString(); }

void ComboBox::setText(const QString &text)
{
    // An equal text is not set again, since that would move the cursor and drop the selection.
    if (box() && box()->currentText() != text)
        box()->setEditText(text);
}

void ComboBox::SelectAll()
{
    if (box() && box()->lineEdit())
        box()->lineEdit()->selectAll();
}

void ComboBox::Event_TextChanged()
{
    if (onTextChanged)
        onTextChanged();
}
