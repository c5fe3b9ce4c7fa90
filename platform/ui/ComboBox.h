#pragma once

#include "platform/ui/PopupMenu.h"

// An editable text with a drop-down list of rows under it. The rows work as a PopupMenu's
// (AddRow, RemoveRow, List, RowTag, ...); changing them leaves the text alone, and Return does not
// add the text to them. Choosing a row puts its text in the field and raises Change; ListIndex
// stays that row while the text is edited afterwards.
//
// TextChanged is raised whenever the text changes: typed, pasted, chosen from the list, or set by
// code.
class ComboBox : public PopupMenu {
public:
    ComboBox();

    // The text in the field (which may be no row's).
    QString Text() const;
    void setText(const QString &text);
    void SelectAll();

    virtual void Event_TextChanged();
    std::function<void()> onTextChanged;
};
