#pragma once

#include "platform/core/Dictionary.h"
#include "platform/files/FolderItem.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Window.h"

#include <QStringList>

class BevelButton;
class Canvas;
class EditField;
class Graphics;
class GroupBox;
class HTMLViewer;
class ListBox;
class PushButton;
class StaticText;

// A help browser of one manual, a folder tree of HTML pages read once, when first shown: the
// page titles as a topic tree on the left (each page of the manual's own folder a top-level row;
// in a sub-folder the first page read heads the folder's later pages), the page in a viewer on
// the right, a status line under it, and a search over the pages' texts without tags.
//
// The window shows its own menu bar (File: Close, Quit; Edit: Copy, Select All); File > Close,
// Ctrl+W and Escape close it, which hides it with its state kept.
//
// Pages are identified by title, compared ignoring case. Position i of helpSearchText, of
// helpHTML and of helpIndent is the i-th page read; a page whose title repeats an earlier one is
// left out, so the positions always pair up.
class helpWindowWeb : public Window {
public:
    helpWindowWeb();

    ControlArray<BevelButton> Label;
    ListBox *topicsList = nullptr;
    Canvas *moveBar = nullptr;
    HTMLViewer *hViewer = nullptr;
    StaticText *status = nullptr;
    GroupBox *GroupBox1 = nullptr;
    EditField *findEdit = nullptr;
    PushButton *findButton = nullptr;

    CaseInsensitiveDictionary<bool> helpIndent; // title -> listed under the folder row above it
    int helpOldColumn = 154;                   // the splitter's left edge, window coordinates
    bool helpInited = false;
    CaseInsensitiveDictionary<FolderItem> helpHTML; // title -> page file
    bool helpFindHasFocus = false;
    QStringList helpSearchText;
    bool helpDontChange = false;

    // Shows the window; the first time, when folder exists and is a folder, reads it first.
    void helpShow(const FolderItem &folder);
    void helpInit(const FolderItem &folder);
    void helpProcessFolder(const FolderItem &folder, bool top);
    static QString helpReadFile(const FolderItem &file);
    // The text of the first title element; without one, "".
    static QString helpReturnTitle(const QString &text);
    // Every tag removed, each on its own (tags spanning line ends too); entities stay as written.
    static QString helpStripHTML(const QString &text);
    void helpDisplayTopics();
    void helpShowTopic(const QString &title);
    void helpSelectTopic(const QString &title);
    int helpReturnIndex(const QString &title) const;
    void helpAdjustColumns(int x);
    // Widens the topics column (and the window, when the page would get less than its room) so
    // that the longest topic shows whole; never narrows it.
    void helpFitTopics();

    // The page files in reading order.
    QList<FolderItem> pages() const { return helpHTML.Values(); }

    void topicsList_Change();
    void topicsList_DoubleClick();
    void topicsList_ExpandRow(int row);
    void findEdit_TextChange();
    void findEdit_GotFocus();
    void findEdit_LostFocus();
    void findButton_Action();
    void moveBar_Open();
    void moveBar_MouseEnter();
    void moveBar_MouseExit();
    bool moveBar_MouseDown(int x, int y);
    void moveBar_MouseDrag(int x, int y);
    void moveBar_MouseUp(int x, int y);
    void moveBar_Paint(Graphics &g);
    void hViewer_StatusChanged(const QString &text);
    void hViewer_TitleChanged(const QString &title);

    bool Event_CancelClose(bool appQuitting) override;
    bool Event_KeyDown(const QString &key) override;
};

// The user manual's browser, one instance.
class helpWindowWebOVHelp : public helpWindowWeb {
public:
    static helpWindowWebOVHelp &get();
    static helpWindowWebOVHelp *existing();
};

// The scripting manual's browser, one instance.
class helpWindowWebScriptHelp : public helpWindowWeb {
public:
    helpWindowWebScriptHelp();
    static helpWindowWebScriptHelp &get();
    static helpWindowWebScriptHelp *existing();
};
