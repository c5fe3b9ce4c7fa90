#pragma once

#include "platform/files/FolderItem.h"
#include "platform/ui/Application.h"

#include <QString>

// The application object: the answers and flags the document windows share with it, and the one
// road by which a file on disk becomes an open document.
class App : public Application {
public:
    // The running application object, or nullptr when it is not an App.
    static App *current();

    QString theResult;        // the save question's answer: "Save", "Cancel" or "Nosave"
    bool amReverting = false; // lets the next opening of an already open file go ahead, once

    // Opens the file in a new document window; the window of a file already open comes to the
    // front instead. Reports failures to the user; none does nothing.
    void openFile(const FolderItem &file);
    // True when an open document window holds the file; false without looking while amReverting
    // is set (which it clears).
    bool docExists(const FolderItem &file);
};
