#pragma once

#include "platform/ui/EditField.h"
#include "platform/ui/Window.h"

#include <functional>

class docWindow;

// The class of a document window's text area: it checks spelling in its contextual menu, and
// before cut, paste, clear and a drop of text it calls back into its owner (onBeforeChange) with
// the command's name, which begins the step of the undo history and marks the document changed.
class EFSpellingClass : public EditField {
public:
    EFSpellingClass();

    bool changed = false; // the text changed since the info line's counts were computed
    int oldSelSize = 0;
    WindowRef<docWindow> w; // the owner; none once the window is gone
    std::function<void(const QString &command)> onBeforeChange;

    // Each returns false, so the standard command runs after it. Copy and Cut remember the
    // selection as the last copy (gLastCopyText, gLastCopyStyle); an empty one clears it.
    bool _EditCopy_Action();
    bool _EditPaste_Action();
    bool _EditClear_Action();
    bool _EditCut_Action();

    // Collapses the selection to its start and selects the word there, if any, and puts the
    // spelling rows for it first (suggestions, Learn, Ignore, or the dictionary look-up), before
    // the window's handler adds its items; shows the menu when it holds any.
    bool Event_ConstructContextualMenu(MenuItem &base, int x, int y) override;
    // The spelling rows act here; every other item goes to the window's handler.
    bool Event_ContextualMenuAction(MenuItem &hitItem) override;
    // A drop is a step of its own, "Drop".
    void Event_TextDrop() override;

private:
    void beforeChange(const QString &command);
    void rememberCopy();
};
