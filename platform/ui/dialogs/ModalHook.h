#pragma once

#include "platform/core/Color.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class MenuItem;
class Window;

// One modal the layer is about to show other than a window: what it shows, and the answer the
// hook gives back in its place.
struct ModalRequest {
    enum class Kind {
        MessageBox,     // MsgBox: message, one button "OK"
        MessageDialog,  // title, message, explanation, icon, the visible buttons' captions
        OpenFile,       // filter: the ";"-joined file-type names; allKindsLabel; folder
        SaveFile,       // filter: the file type; proposedName; folder
        SelectFolder,   // prompt; folder
        SelectColor,    // prompt, color (the starting colour)
        ContextualMenu, // menu: the rows; buttons: the rows' titles
        PageSetup,      // setupString: the printer set-up shown
        Printer,        // setupString: the printer set-up shown
    };

    explicit ModalRequest(Kind k) : kind(k) {}

    Kind kind;
    // What is shown.
    QString title;
    QString message;
    QString explanation;
    int icon = 0;
    // Captions of the buttons shown, in the order action, alternate, cancel; for a contextual
    // menu the titles of its rows, separators left out.
    QStringList buttons;
    QString actionCaption;
    QString alternateCaption; // empty when that button is hidden
    QString cancelCaption;    // empty when that button is hidden
    QString filter;
    QString allKindsLabel; // an open dialog's first filter, covering every type of filter
    QString proposedName;
    QString folder; // the folder a file or folder dialog starts in
    QString prompt;
    Color color;
    MenuItem *menu = nullptr;
    // A contextual menu opened at a screen position: its top-left corner; -1 at the pointer.
    int menuX = -1;
    int menuY = -1;

    // The answer, set by the hook.
    QString pressed;                  // the caption pressed; empty = cancelled / closed
    QString path;                     // the chosen file or folder; empty = cancelled
    bool confirmed = false;           // the colour picker was confirmed (then color is the answer)
    std::shared_ptr<MenuItem> chosen; // the chosen row; nullptr = dismissed
    // Page set-up and printer dialogs: confirmed says OK; setupString is the set-up after OK
    // (unchanged when left empty); the printer dialog also answers its page range (1-based,
    // firstPage 1 and lastPage 0 meaning every page), the copy count and, in path, the PDF file
    // the job goes to.
    QString setupString;
    int firstPage = 1;
    int lastPage = 0;
    int copies = 1;
};

// Every modal the layer shows asks this hook first. The real application installs nothing, so the
// real modal runs; tests install a responder that answers or drives the modal instead, so a test
// never waits on a dialog nobody will answer.
namespace ModalHook {

// Called with a window about to run modally. Returns true when it dealt with the window (answered
// it, drove it and closed it); ShowModal then returns without a nested loop.
using WindowHandler = std::function<bool(Window &)>;

// Each setter returns the handler it replaces, so a caller can put it back.
WindowHandler setWindowHandler(WindowHandler handler);
bool hasWindowHandler();
bool handleWindow(Window &window);

// Called with every other modal (message boxes, dialogs, pickers, contextual menus). Returns true
// when it filled in the answer; the real modal then does not show.
using RequestHandler = std::function<bool(ModalRequest &)>;

RequestHandler setRequestHandler(RequestHandler handler);
bool hasRequestHandler();
bool handleRequest(ModalRequest &request);

} // namespace ModalHook
