#pragma once

#include "platform/ui/Window.h"

class GroupBox;
class PopupMenu;
class PushButton;
class RadioButton;
class StaticText;

// Picks a section and whether a link or an insertion code is wanted. The caller fills listPopup
// and sets one of the radio buttons. The answer goes into gDialogString: "T" (insertion) or "F"
// (link), a TAB and the section's name after OK; "" after Cancel.
class InsertLinkDialog : public Window {
public:
    // The open dialog, or a new one with an empty pop-up; closing ends it.
    static InsertLinkDialog &get();

    InsertLinkDialog();

    GroupBox *GroupBox1 = nullptr;
    PopupMenu *listPopup = nullptr;
    StaticText *StaticText1 = nullptr;
    RadioButton *insertRadio = nullptr;
    RadioButton *linkRadio = nullptr;
    PushButton *PushButton2 = nullptr;
    PushButton *PushButton1 = nullptr;

    void PushButton1_Action();
    void PushButton2_Action();
    void insertRadio_Action();
    void linkRadio_Action();
};
