#pragma once

#include "platform/ui/EditField.h"
#include "platform/ui/Window.h"

#include <functional>

class docWindow;

// The class of a document window's text area. Before cut, paste and clear it calls back into its
// owner (onBeforeChange), which takes the undo snapshot and marks the document changed. The spelling rows of its contextual
// menu belong here as well; they come with the spelling checker.
class EFSpellingClass : public EditField {
public:
    EFSpellingClass();

    bool changed = false; // the text changed since the info line's counts were computed
    int oldSelSize = 0;
    WindowRef<docWindow> w; // the owner; none once the window is gone
    std::function<void()> onBeforeChange;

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
