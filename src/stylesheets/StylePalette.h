#pragma once

#include "platform/ui/ControlArray.h"
#include "platform/ui/Window.h"

#include <memory>

class BevelButton;
class Canvas;
class Graphics;
class ListBox;
class MenuItem;
class docWindow;

// The floating stylesheet palette: the styles of the current document (gCurrentDoc), one row
// each (row r is style r + 1), the selected style's description drawn in the style itself, and
// the command menu that creates, edits, imports and deletes styles. One instance at a time;
// closing it destroys it.
class styleDialog : public Window {
public:
    // The open palette, or a new one (whose opening restores gStylePalettePosition, sets
    // gStylePaletteOpen and fills the list).
    static styleDialog &get();
    // The open palette, or nullptr; makes none.
    static styleDialog *openInstance();

    styleDialog();

    ControlArray<BevelButton> BevelButton1;
    Canvas *triangleCanvas = nullptr;
    ListBox *styleListBox = nullptr;
    Canvas *infoDisplay = nullptr;

    // Builds the command menu for the current selection and pops it up; the chosen item goes to
    // ContextualMenu1_Action. Nothing without a current document.
    void createMenu();
    // The command menu's items for the current selection, as createMenu offers them (empty
    // without a current document).
    std::shared_ptr<MenuItem> commandMenu() const;
    // Clears the information strip and draws the description of row index in its own style.
    void drawInfo(Graphics &g, int index);
    void drawInfo(int index);
    // "Geneva, 12, Bold": the font, size and set flags of row index's style; "" for -1.
    QString returnStyleString(int index) const;
    // The description fitted into width pixels in g's current drawing state: shortened by two
    // characters per pass and ended with "..." until it fits (at most 501 passes).
    static QString fitText(Graphics &g, const QString &text, int width);
    void loadStyles();
    // Asks for a document and adds (or, for a current-format document, takes over) its styles.
    void importStyles();
    // Sorts the current document's stylesheet by name and reloads the list.
    void sortStyles();
    QString returnValidName(const QString &name) const;
    // Deletes the selected row's style after asking (no question with Option held).
    void deleteItem();
    // Edits the selected row's style in the style editor and writes it back on Save.
    void editItem();
    // New Style: the selected style's copy, or "Untitled Style" in the text's attributes.
    void newStyle();
    void applyStyle(int index);
    QString returnfKeyList(int index) const;
    QString returnNamesList(int index) const;
    void savePosition();

    void ContextualMenu1_Action(const QString &item);
    bool styleListBox_KeyDown(const QString &key);
    void styleListBox_DoubleClick();
    void styleListBox_Change();
    bool styleListBox_CellClick(int row, int column, int x, int y);
    bool styleListBox_ConstructContextualMenu(MenuItem &base, int x, int y);
    bool triangleCanvas_MouseDown(int x, int y);
    void triangleCanvas_Paint(Graphics &g);
    void infoDisplay_Paint(Graphics &g);

    void Event_Open() override;
    void Event_Moved() override;
    void Event_Resized() override;
    bool Event_CancelClose(bool appQuitting) override;
};
