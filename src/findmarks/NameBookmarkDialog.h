#pragma once

#include "platform/ui/Window.h"

class EditField;
class PushButton;
class StaticText;

// Asks for the name of a new bookmark. Before it is shown gSectionName holds the document's
// bookmark names, each followed by a TAB ("" for none); OK stays disabled while the name is
// empty, holds a ">" or is taken (blanks around it and letter case ignored). When it closes
// gSectionName holds the name without blanks around it (OK), or "" (Cancel). Below the field a
// line says why OK is disabled for a name with ">" or a taken one.
class NameBookmarkDialog : public Window {
public:
    // The open dialog, or a new one; closing ends it.
    static NameBookmarkDialog &get();

    NameBookmarkDialog();

    StaticText *Label = nullptr;
    EditField *NameEdit = nullptr;
    StaticText *Reason = nullptr;
    PushButton *ButtonCancel = nullptr;
    PushButton *ButtonOK = nullptr;

    void NameEdit_TextChange();
    void ButtonOK_Action();
    void ButtonCancel_Action();
    void Event_Close() override;

private:
    bool answered_ = false;
};
