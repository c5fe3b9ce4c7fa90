#pragma once

#include "platform/files/FolderItem.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Window.h"

#include <QList>
#include <QStringList>

#include <memory>

class BevelButton;
class FolderWatcher;
class ListBox;
class MenuItem;

// The floating Scripts palette: the scripts of the Scripts folder as a tree (folders open to
// show their scripts), with buttons and a contextual menu to run, create, edit, duplicate and
// hide them. One instance, made by get() on first use; hiding keeps it. It sets gScriptPalette
// when it opens and clears it when the user closes it, keeps gScriptPaletteLocation ("top left
// width height") in step as it moves, and rebuilds its list when it opens, at every activation
// and whenever the folder (or an open folder row's) changes on disk, the selected script staying
// selected.
class scriptPalette : public Window {
public:
    static scriptPalette &get();
    // The instance when one has been made and not closed, else nullptr; makes none.
    static scriptPalette *existing();

    scriptPalette();
    ~scriptPalette() override;

    ListBox *scriptLB = nullptr;
    // 0 New, 1 Edit, 2 Dup, 3 Hide, 4 Run.
    ControlArray<BevelButton> tinyButton;
    // The desktop theme's icons on the buttons where the theme has the whole row of them; the
    // buttons' words where it does not.
    void showThemeIcons();

    // The folder listed, and the list filled from it (the palette shows its scripts as it opens);
    // a missing item or a file is ignored and the earlier folder listed again.
    void init(const FolderItem &folder);
    // One of "Run Script", "Show on Disk", "New Script", "Edit Script", "Duplicate Script",
    // "Hide Script" (letter case ignored); any other text does nothing.
    void doCommand(const QString &command);
    // Shows the palette at a location as gScriptPaletteLocation stores it ("top left width
    // height", device-independent pixels), moved and shrunk as far as needed to lie wholly on a
    // screen, and stores the place it took.
    void showAtStoredPlace(const QString &location);
    // Rebuilds the list from the folder; folders that were open are opened again, and the row that
    // was selected is selected again while its item is still listed.
    void updateList();

    const FolderItem &sourceFolder() const { return sourceFolder_; }
    // The item of a row (its tag).
    FolderItem rowItem(int row) const;
    // The script files of the rows, in row order.
    QList<FolderItem> scripts() const;
    // The texts of the contextual menu for the selected row (empty: no menu).
    QStringList contextualMenuItems() const;

    void scriptLB_ExpandRow(int row);
    void scriptLB_Change();
    void scriptLB_DoubleClick();
    // Return runs the selected script, or opens or closes the selected folder; Escape gives the
    // keyboard back to the front document's text.
    bool scriptLB_KeyDown(const QString &key);
    bool scriptLB_ConstructContextualMenu(MenuItem &base, int x, int y);
    bool scriptLB_ContextualMenuAction(MenuItem &hitItem);
    void tinyButton_Action(int index);

    void Event_Open() override;
    void Event_Activate() override;
    void Event_Moved() override;
    void Event_Resized() override;
    bool Event_CancelClose(bool appQuitting) override;

private:
    void addItemRow(const FolderItem &item);
    FolderItem selectedItem() const;
    void rememberLocation();
    void placeAt(const QString &location);

    FolderItem sourceFolder_;
    std::unique_ptr<FolderWatcher> watcher_;
};
