#pragma once

#include "src/stylesheets/Stylesheets.h"

#include "platform/core/Color.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Window.h"

#include <optional>

class Canvas;
class CheckBox;
class EditField;
class Graphics;
class PopupMenu;
class PushButton;
class StaticText;

// The modal style editor. It edits the working copy in gStyle: font, size and key number as soon
// as their menus change, name, colour and flags on Save. gDialogString holds the names the style
// may not take (TAB-separated), fKeyList the key digits other styles hold. Save sets
// gDialogReturn and the current document's default style name; Cancel only clears gDialogReturn.
//
// "Change the text in this style", ticked whenever the editor opens, asks the caller to give the
// style's new attributes to the text in the style; beside it the editor says how much text that
// is while the tick is on. A new style's editor hides both.
//
// A font that is not installed stays: it is listed after the installed fonts and selected. When
// the style's own digit is taken by another style, the key menu shows "None" and the digit stays
// until the user chooses another row.
class editStyleDialog : public Window {
public:
    // The open editor, or a new one that has read gStyle, gDialogString and gCurrentDoc.
    static editStyleDialog &get();

    editStyleDialog();

    Color theColor;
    bool init = false;
    QString fKeyList;
    bool wasDefaultStyle = false;

    ControlArray<StaticText> label;
    EditField *nameEdit = nullptr;
    CheckBox *defaultCheck = nullptr;
    PopupMenu *FontMenu = nullptr;
    PopupMenu *SizeMenu = nullptr;
    Canvas *colorCanvas = nullptr;
    PopupMenu *colorPopup = nullptr;
    ControlArray<CheckBox> styleBox;
    PopupMenu *fkeyPopup = nullptr;
    CheckBox *restyleCheck = nullptr;
    StaticText *restyleCount = nullptr;
    StaticText *debugText = nullptr;
    PushButton *cancelButton = nullptr;
    PushButton *okButton = nullptr;

    // True when name equals none of the names in gDialogString (letter case ignored).
    bool isOK(const QString &name) const;
    // Selects the size row of gStyle.textSize, "Other..." when none, without asking for a size.
    void initSizePopup();
    // Fills the key menu: "None", a separator, then each digit not in fKeyList.
    void buildFkey();
    // Shows the tick for the text in the style, or hides it (a new style has none).
    void offerRestyle(std::optional<Stylesheets::TextInStyle> text);

    void FontMenu_Open();
    void FontMenu_Change();
    void SizeMenu_Open();
    void SizeMenu_Change();
    void SizeMenu_MouseEnter();
    void SizeMenu_MouseExit();
    void nameEdit_Open();
    void nameEdit_TextChange();
    void colorPopup_Open();
    void colorPopup_Change();
    void colorCanvas_Paint(Graphics &g);
    void fkeyPopup_Change();
    void okButton_Action();
    void cancelButton_Action();
    void Event_Open() override;

private:
    void showTextInStyle();

    Stylesheets::TextInStyle textInStyle_;
    bool colorOpening_ = false; // the colour menu's own first selection
    bool keyOpening_ = false;   // buildFkey's own selection
};
