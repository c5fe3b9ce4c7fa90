#pragma once

#include "platform/ui/Window.h"

#include <QString>
#include <QStringList>

class Canvas;
class CheckBox;
class Graphics;
class GroupBox;
class PopupMenu;
class PushButton;
class RadioButton;
class StaticText;

// "HTML Export": how the chosen sections are written. Opens from gHTMLExport (the options string);
// the file options are offered once the caller says several sections go out; Export... writes gHTMLExport from the controls and sets gDialogReturn true,
// Cancel sets it false. The caller sets gDialogReturn false before showing the window, so closing
// it by its frame counts as Cancel.
class HTMLExportWindow : public Window {
public:
    // The one instance, made when none is open; each close ends it.
    static HTMLExportWindow &get();

    HTMLExportWindow();

    QString helpText;
    QString tName;

    GroupBox *fileGroup = nullptr;
    RadioButton *onefileRadio = nullptr;
    RadioButton *separateRadio = nullptr;
    CheckBox *GenerateCheck = nullptr;
    StaticText *Label = nullptr;
    PopupMenu *templatePopup = nullptr;
    GroupBox *HTMLPrefsGroup = nullptr;
    CheckBox *fontCheck = nullptr;
    CheckBox *caseCheck = nullptr;
    PushButton *cancelButton = nullptr;
    PushButton *okButton = nullptr;
    Canvas *hotHelp = nullptr;

    // Enables the file options by the number of chosen sections and the radio buttons.
    void updateButtons();
    // Several sections are exported: they may go to one file or one each.
    void setSeveralSections(bool several)
    {
        severalSections_ = several;
        updateButtons();
    }
    // True when a row of the template pop-up carries the name, letter case ignored.
    bool doesExist(const QString &name) const;
    // Fills the pop-up from the templates folder and selects tName (or the options' fifth field).
    void templatePopup_Open();
    void Event_Open() override;
    void onefileRadio_Action() { updateButtons(); }
    void separateRadio_Action() { updateButtons(); }
    void okButton_Action();
    void cancelButton_Action();
    void hotHelp_Paint(Graphics &g);

    // The folder the pop-up lists; empty: the support folder's "HTML Templates" (tests set it).
    static inline QString templatesFolderForTests;

private:
    bool severalSections_ = false;
};
