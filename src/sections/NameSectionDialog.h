#pragma once

#include "platform/ui/ControlArray.h"
#include "platform/ui/Window.h"

#include <QStringList>

class EditField;
class PushButton;
class StaticText;

// Asks for a section's name. The caller fills theSections with the names that are taken; OK is
// enabled only for a name that, without blanks around it, is not empty and not taken (letter
// case ignored). The answer goes into gSectionName: the trimmed name after OK, "" otherwise.
class NameSectionDialog : public Window {
public:
    // The one instance, made when none is open; each close ends it.
    static NameSectionDialog &get();

    NameSectionDialog();

    QStringList theSections{QString()}; // 1-based

    ControlArray<StaticText> Label;
    EditField *NameEdit = nullptr;
    PushButton *ButtonCancel = nullptr;
    PushButton *ButtonOK = nullptr;

    // Puts gSectionName into the field, all of it selected.
    void init();

    void ButtonOK_Action();
    void ButtonCancel_Action();
    void NameEdit_TextChange();
    void Event_EnableMenuItems() override;
    bool _EditSelectAll_Action();
    void Event_Close() override;

    bool nameAcceptable(const QString &typed) const;

private:
    bool answered_ = false;
};
