#pragma once

#include "platform/ui/Window.h"

class EditField;
class PushButton;
class StaticText;

// Asks for a font size in points: OK takes a whole number from 1 to 999 into gFontSize and sets
// gDialogReturn; Cancel clears gDialogReturn and keeps gFontSize.
class FontSizeDialog : public Window {
public:
    static FontSizeDialog &get();

    FontSizeDialog();

    StaticText *SizeLabel = nullptr;
    EditField *SizeField = nullptr;
    PushButton *CancelButton = nullptr;
    PushButton *OKButton = nullptr;

    void SizeField_TextChange();
    void OKButton_Action();
    void CancelButton_Action();
    void Event_Close() override;

private:
    bool answered_ = false;
};
