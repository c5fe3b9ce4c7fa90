#pragma once

#include "platform/ui/EditField.h"
#include "platform/ui/Window.h"

class docWindow;

// The hidden joined-text buffer of a document window (hiddenEdit4): copying, combining, code
// removal, printing and export assemble and edit styled text in it. It is never shown and never
// takes the focus, so the menu commands it registers for run only when code gives it the focus.
class myEditClass : public EditField {
public:
    myEditClass();

    WindowRef<docWindow> w; // the owning window
    bool changed = false;
    int oldSelSize = 0;

    // Takes the window's undo snapshot and marks the document changed; the standard paste runs.
    bool _EditPaste_Action();
    // Puts the text area's selection on the clipboard by way of this buffer and remembers it in
    // gLastCopyText and gLastCopyStyle.
    bool _EditCopy_Action();
};
