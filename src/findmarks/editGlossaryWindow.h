#pragma once

#include "platform/ui/Window.h"

#include <QStringList>

class BevelButton;
class GroupBox;
class ListBox;
class PopupMenu;
class PushButton;
class StaticText;
class undoEditFieldClass;

// The modal "Edit Glossary Items" dialog. It works on a copy of gGlossaryItems made when it
// opens: names are edited in place in the list, the expansion of the selected name in the text
// field. Save replaces gGlossaryItems by the copy sorted by name; Cancel drops the copy.
//
// Invariants: row r of gList belongs to entry r + 1 of glossaryList, always in the same order. A
// name edited in its row and an expansion edited in the field reach the entry only when the item
// is stored (saveOld).
class editGlossaryWindow : public Window {
public:
    // The open dialog, or a new one made from gGlossaryItems; closing ends it.
    static editGlossaryWindow &get();

    editGlossaryWindow();

    int currentItem = 0;                 // the entry the text field shows; 0 for none
    QStringList glossaryList{QString()}; // 1-based: name, TAB, expansion (line ends as character 7)

    ListBox *gList = nullptr;
    undoEditFieldClass *textEdit = nullptr;
    BevelButton *newButton = nullptr;
    BevelButton *delButton = nullptr;
    PopupMenu *dtPopup = nullptr;
    GroupBox *GroupBox3 = nullptr;
    StaticText *hotHelp = nullptr;
    PushButton *cancelButton = nullptr;
    PushButton *okButton = nullptr;

    void loadNew();
    void saveOld();
    // Whether no other entry has the name (letter case ignored) and it is not empty; enables Save
    // exactly then.
    bool goodName(const QString &name);

    void Event_Open() override;
    void Event_EnableMenuItems() override;
    void gList_Open();
    void gList_Change();
    bool gList_CellKeyDown(int row, int column, const QString &key);
    void gList_CellTextChange(int row, int column);
    bool gList_SortColumn(int column);
    bool gList_HeaderPressed(int column);
    void textEdit_TextChange();
    void newButton_Action();
    void delButton_Action();
    void dtPopup_Change();
    void okButton_Action();
    void cancelButton_Action();

private:
    void helpOn(class Control *control, const QString &sentence);
    bool fixingTabs_ = false;
};
