#pragma once

#include "platform/core/Color.h"
#include "platform/ui/Window.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class Canvas;
class Graphics;
class GroupBox;
class ListBox;
class PushButton;
class Separator;
class StaticText;

// "Rearrange Sections": the user puts a list of section names into a new order. It knows nothing
// of documents: the caller adds one row per name, sets gMoveSectionList to the names joined by
// tabs (the order Revert goes back to) and bgColorList, and shows it modally. Done leaves the
// final order in gMoveSectionList, each name followed by a tab; there is no Cancel.
//
// Rows are found again by their text, so the names must be unique with letter case ignored, as
// section names are.
class MoveSectionsDialog : public Window {
public:
    // The one instance, made when none is open; each close ends it.
    static MoveSectionsDialog &get();

    MoveSectionsDialog();

    QString helpText;
    QStringList theList;                   // the row texts, taken before every move; 0-based
    QStringList selectionList{QString()};  // the selected names in row order, from element 1
    // Row colour by section name; black is no colour.
    std::optional<QHash<QString, Color>> bgColorList;

    ListBox *ListBox1 = nullptr;
    PushButton *UpButton = nullptr;
    PushButton *DownButton = nullptr;
    StaticText *StaticText1 = nullptr;
    PushButton *topButton = nullptr;
    PushButton *botButton = nullptr;
    ::Separator *Separator1 = nullptr;
    PushButton *sortButton = nullptr;
    PushButton *revertButton = nullptr;
    PushButton *CancelButton = nullptr;
    PushButton *OKButton = nullptr;
    GroupBox *nullGroup = nullptr;
    Canvas *hotHelp = nullptr;

    void Event_Open() override;
    void ListBox1_Open();
    bool ListBox1_SortColumn(int column);
    void ListBox1_Change();
    bool ListBox1_KeyDown(const QString &key);
    bool ListBox1_DragReorderRows(int newPosition, int parentRow);
    bool ListBox1_CellBackgroundPaint(Graphics &g, int row, int column);
    // A row with a colour label draws its name in the colour that reads on it.
    bool ListBox1_CellTextPaint(Graphics &g, int row, int column, int x, int y);
    // The colour label of the row; black for none.
    Color labelColour(int row) const;
    // White on a dark label, black on a light one.
    static Color textColourOn(Color label);
    void UpButton_Action() { doMoveUp(); }
    void DownButton_Action() { doMoveDown(); }
    void topButton_Action() { doTop(); }
    void botButton_Action() { doBottom(); }
    void sortButton_Action();
    void revertButton_Action();
    void CancelButton_Action();
    void OKButton_Action();
    void hotHelp_Paint(Graphics &g);

    void rebuildList();
    // Rearrange theList; top is the topmost selected row, -1 for none.
    void moveUp(int top);
    void moveDown(int top);
    void moveTop(int top);
    void moveBottom(int top);
    void buildSelectionList();
    void swap(int a, int b);
    void createList();
    // The first row whose text equals name, letter case ignored; 0 when none does.
    int returnRow(const QString &name) const;
    void reselectList();
    void deselectAll();
    // One move step each: the selected names move and stay selected.
    void doBottom();
    void doTop();
    void doMoveUp();
    void doMoveDown();

private:
    void enableMoveButtons();
    // The step: note the topmost selected row, take the rows and the selection, rearrange, show.
    void moveStep(void (MoveSectionsDialog::*move)(int));
    int topmostSelected() const;
};
