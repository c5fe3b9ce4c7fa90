#pragma once

#include "platform/ui/Window.h"

class EditField;
class GroupBox;
class PushButton;

// The modal dialog that asks for a font size not on a size menu. The caller puts the starting
// size into gFontSize, shows it and reads gDialogReturn (true after OK) and then gFontSize.
//
// The field takes digits only. OK with a size of 1 to 1000 points stores it; OK with an empty
// field or one reading 0 keeps the caller's size; any other entry is refused with a beep and the
// dialog stays open. Cancel (or closing it any other way) keeps gFontSize.
class FontSizeDialog : public Window {
public:
    // The open dialog, or a new one; closing it destroys it, so each showing starts afresh.
    static FontSizeDialog &get();

    // The sizes OK accepts, in points.
    static constexpr int kSmallestSize = 1;
    static constexpr int kLargestSize = 1000;

    FontSizeDialog();

    GroupBox *GroupBox1 = nullptr;
    EditField *EditField1 = nullptr;
    PushButton *PushButton1 = nullptr; // OK
    PushButton *PushButton2 = nullptr; // Cancel

    void Event_Open() override;
    void Event_Close() override;
    void Event_EnableMenuItems() override;
    // Lets Return, Enter, Backspace and digits through; swallows any other key with a beep.
    bool EditField1_KeyDown(const QString &key);
    void PushButton1_Action();
    void PushButton2_Action();

private:
    bool answered_ = false;
};
