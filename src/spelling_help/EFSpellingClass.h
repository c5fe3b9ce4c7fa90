#pragma once

#include "platform/ui/EditField.h"
#include "platform/ui/Window.h"

class docWindow;

// The class of a document window's text area. It calls back into its owner window for the undo
// snapshot and the changed flag before cut, paste and clear. The spelling rows of its contextual
// menu belong here as well; they come with the spelling checker.
class EFSpellingClass : public EditField {
public:
    EFSpellingClass();

    bool changed = false; // the text changed since the info line's counts were computed
    int oldSelSize = 0;
    WindowRef<docWindow> w; // the owner; none once the window is gone

    // Each returns false, so the standard command runs after it.
    bool _EditCopy_Action();
    bool _EditPaste_Action();
    bool _EditClear_Action();
    bool _EditCut_Action();

    // Collapses the selection to its start and selects the word there, if any, before the
    // window's handler adds its items; shows the menu when it holds any.
    bool Event_ConstructContextualMenu(MenuItem &base, int x, int y) override;

private:
    void beforeChange();
};
