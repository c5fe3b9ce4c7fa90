#pragma once

#include "src/shared/FindState.h"

#include "platform/ui/Window.h"

#include <QString>

class Canvas;
class EditField;
class StaticText;
class docWindow;

// A view-only window of one section, titled with its document window's title, ":" and the
// section's name. It shows a copy of the section as it was when the window opened (taken again at
// its first activation) and does not follow later edits. It belongs to its document window, which
// lists it in viewWindows; w reads as none once the document window is gone, and then the view
// window reaches into nothing.
class EditWindow : public Window {
public:
    EditWindow();

    WindowRef<docWindow> w;
    bool firstOpen = false; // from the open event until the end of the first activation
    // The section shown. Kept apart from the title, which only displays it: a document title may
    // itself contain a colon.
    QString sectionName;

    EditField *wpText = nullptr;
    Canvas *Canvas1 = nullptr;
    StaticText *StaticText1 = nullptr;

    // Fills the text from section index of w: its styled text, selection and scroll position.
    void showSection(int index);
    // Searches the text for the query's find text, literally and ignoring case, from one character
    // after the selection's start, wrapping round once; selects what it finds, or (with tell) says
    // it found nothing. True when it found.
    bool find(const FindQuery &query, bool tell);

    void Event_Open() override;
    void Event_Activate() override;
    void Event_Close() override;
    void Event_EnableMenuItems() override;
    bool _EditSelectAll_Action();
    bool _FileClose_Action();
    // The find dialog, limited to this text, finding in it while it is open.
    bool _UtilitiesFind_Action();
    bool _UtilitiesFindAgain_Action();
};
