#pragma once

#include "src/shared/StatsClass.h"

#include "platform/ui/Window.h"

class BevelButton;
class ListBox;

// The floating statistics window: one table of gStats, "Selection" and "All Sections" first, then
// the section rows. It counts nothing: the current document gathers (Statistics::gatherStats) and
// it shows the result, sorts it by a column and asks for fresh figures with its two buttons. At
// most one exists; gStatsWindowOpen is true while it does, and gStatsWindowPos keeps its bounds
// ("left,top,width,height") from one run to the next.
class StatsDialog : public Window {
public:
    // The accessor: the window, made (hidden) when none is open.
    static StatsDialog &get();
    // The open window, or nullptr; makes none.
    static StatsDialog *existing();

    StatsDialog();

    ListBox *statList = nullptr;
    BevelButton *updateButton = nullptr;
    BevelButton *updateAllButton = nullptr;

    bool statList_SortColumn(int column);
    void statList_Open();
    void updateButton_Action();
    void updateAllButton_Action();
    void Event_Close() override;
    void Event_Open() override;

    // Rebuilds the table from gStats: "Selection", the last row ("All Sections"), then the others
    // in order. With gStats down to its first row it shows nothing, or, while a document is
    // current, has that document gather its current section (which refreshes the table again).
    void update();
    // Sorts gStats after its first row by a column (0 the name A to Z, ignoring case; 1 to 5 the
    // counts, largest first; Option held reverses either), keeping equal rows in their order, then
    // brings "Selection" and "All Sections" back to the top.
    void sortColumns(int column);
    // Exchanges the values of gStats(a) and gStats(b).
    static void swapStats(int a, int b);
    // Moves the first row named "Selection" to element 0 and the first named "All Sections" to
    // element 1 (letter case ignored), then shows gStats in its order.
    void moveStatsToTop();
    // Rows 0 and 1, and the first row titled like the current document's current section, bold.
    void boldSpecialItems();
    // Keeps the window's bounds in gStatsWindowPos.
    void savePosition();

    // The six cell texts of a row.
    static QStringList cellsOf(const StatsClass &row);

private:
    void addRow(const StatsClass &row);
    // Gives every count column the width its widest figure needs and the titles the rest, and
    // widens the window when it is too narrow for them.
    void fitColumns();
};
