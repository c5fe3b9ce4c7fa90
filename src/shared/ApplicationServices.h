#pragma once

#include "platform/files/FolderItem.h"

#include <QString>

class Window;
class docWindow;

// What the commands on a document need of the application object: the application implements
// it, and the subsystems reach it through current() without knowing the application's class.
// The three fields are the application's own; they live here because the document window's save
// road reads and writes them.
class ApplicationServices {
public:
    ApplicationServices();
    virtual ~ApplicationServices();

    // The running application, or nullptr when none is made (a test without one).
    static ApplicationServices *current();

    QString Version;          // the application's version text
    QString theResult;        // the save question's answer: "Save", "Cancel" or "Nosave"
    bool amReverting = false; // lets the next opening of an open file go ahead, once

    virtual void savePrefs() = 0;
    virtual void newDoc() = 0;
    // Fits a window that was placed from stored settings onto the screens.
    virtual void adjustWindowSize(Window &window) = 0;
    // The one road by which a file on disk becomes an open document.
    virtual void openFile(const FolderItem &file) = 0;
    // The Open dialog over every kind of file the application opens, then openFile.
    virtual void chooseAndOpenFile() = 0;
    virtual docWindow *returnFrontDoc() const = 0;
    virtual void runScript(const QString &title, const QString &source) = 0;
    virtual void showHelp(bool scripting) = 0;
    // A document window has run its Close events; it leaves the window list and hides right
    // after.
    virtual void documentWindowClosed() {}
};
