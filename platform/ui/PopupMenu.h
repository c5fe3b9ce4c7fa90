#pragma once

#include "platform/ui/TextControl.h"

#include <QStringList>
#include <QVariant>

class QComboBox;

// A pop-up menu of text rows. ListIndex is 0-based, -1 for none; a separator takes a row of its
// own. Change runs whenever ListIndex changes, by the user or by code (not when the same row is
// chosen again).
class PopupMenu : public TextControl {
public:
    PopupMenu();

    void AddRow(const QString &text);
    void AddRows(const QStringList &rows);
    void AddSeparator();
    // Inserts before row index (0-based); an index past the end appends.
    void InsertRow(int index, const QString &text);
    void RemoveRow(int index);
    void DeleteAllRows();
    // The rows one per line (CR, LF or CR LF), replacing the present ones.
    void setInitialValue(const QString &rows);

    int ListCount() const;
    QString List(int index) const;
    void setList(int index, const QString &text);
    QVariant RowTag(int index) const;
    void setRowTag(int index, const QVariant &tag);
    int ListIndex() const;
    // Out of range selects no row (-1).
    void setListIndex(int index);
    // The text of the chosen row; "" when none.
    QString Text() const;

    virtual void Event_Change();
    std::function<void()> onChange;

protected:
    // editable: the rows lie under a text field (ComboBox); changing the rows leaves its text.
    explicit PopupMenu(bool editable);
    QComboBox *box() const;

private:
    // Runs a change of the rows; an editable box keeps its text through it.
    void keepingText(const std::function<void()> &change);
};
