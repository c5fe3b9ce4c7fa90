#pragma once

#include "src/document/SaveKind.h"

#include "platform/text/StyledText.h"

#include <QString>

#include <optional>

class DragItem;
class FolderItem;
class Graphics;
class MenuItem;
class docWindow;

// The surfaces through which a document window reaches the subsystems above it: the control
// events that another subsystem answers and the roads the window takes through it. Each is
// implemented once, by the subsystem that owns the behaviour, and handed to the window at launch
// (registerSubsystems). Every member of the base does nothing and answers false or empty, which is
// what a window gets while its subsystem is not there (the save road refuses to save).

// The section list, the section buttons and the divider, and the roads through the sections.
class SectionEvents {
public:
    virtual ~SectionEvents() = default;

    virtual void topicsList_Open(docWindow &) {}
    virtual void topicsList_Change(docWindow &) {}
    virtual void topicsList_DoubleClick(docWindow &) {}
    virtual void topicsList_MouseEnter(docWindow &) {}
    virtual void topicsList_MouseExit(docWindow &) {}
    virtual void topicsList_MouseMove(docWindow &, int /*x*/, int /*y*/) {}
    virtual bool topicsList_MouseDown(docWindow &, int /*x*/, int /*y*/) { return false; }
    virtual void topicsList_MouseUp(docWindow &, int /*x*/, int /*y*/) {}
    virtual bool topicsList_CellTextPaint(docWindow &, Graphics &, int /*row*/, int /*column*/, int /*x*/,
                                          int /*y*/)
    {
        return false;
    }
    virtual bool topicsList_ConstructContextualMenu(docWindow &, MenuItem &, int /*x*/, int /*y*/) { return false; }
    virtual bool topicsList_ContextualMenuAction(docWindow &, MenuItem &) { return false; }
    virtual bool topicsList_DragReorderRows(docWindow &, int /*newPosition*/, int /*parentRow*/) { return false; }
    virtual bool topicsList_DragRow(docWindow &, DragItem &, int /*row*/) { return false; }
    virtual void topicsList_DropObject(docWindow &, DragItem &, int /*action*/) {}

    // The section buttons, by their index in the control array.
    virtual void sectionCanvas_Open(docWindow &, int /*index*/) {}
    virtual void sectionCanvas_Paint(docWindow &, int /*index*/, Graphics &) {}
    virtual void sectionCanvas_MouseEnter(docWindow &, int /*index*/) {}
    virtual void sectionCanvas_MouseExit(docWindow &, int /*index*/) {}
    virtual bool sectionCanvas_MouseDown(docWindow &, int /*index*/, int /*x*/, int /*y*/) { return false; }
    virtual void sectionCanvas_MouseDrag(docWindow &, int /*index*/, int /*x*/, int /*y*/) {}
    virtual void sectionCanvas_MouseUp(docWindow &, int /*index*/, int /*x*/, int /*y*/) {}
    virtual void sectionCanvas_DropObject(docWindow &, int /*index*/, DragItem &, int /*action*/) {}
    virtual bool sectionCanvas_KeyDown(docWindow &, int /*index*/, const QString & /*key*/) { return false; }

    // The divider between the section list and the text area.
    virtual void moveBar_Open(docWindow &) {}
    virtual void moveBar_Paint(docWindow &, Graphics &) {}
    virtual void moveBar_MouseEnter(docWindow &) {}
    virtual void moveBar_MouseExit(docWindow &) {}
    virtual void moveBar_MouseMove(docWindow &, int /*x*/, int /*y*/) {}
    virtual bool moveBar_MouseDown(docWindow &, int /*x*/, int /*y*/) { return false; }
    virtual void moveBar_MouseDrag(docWindow &, int /*x*/, int /*y*/) {}
    virtual void moveBar_MouseUp(docWindow &, int /*x*/, int /*y*/) {}

    // Writes the text area back into the section it shows.
    virtual void storeShownSection(docWindow &) {}
    virtual void addDroppedSection(docWindow &, const QString & /*name*/, const QString & /*text*/,
                                   const std::optional<StyledText> &)
    {
    }
    // Lays the columns out again after the divider or the window moved (oldColumn in pixels).
    virtual void adjustColumns(docWindow &, int /*oldColumn*/) {}
    // Closes one view window whose title starts with the prefix; true when one was closed.
    virtual bool closeViewWindows(docWindow &, const QString & /*prefix*/) { return false; }
    // True when one of the window's open view windows shows the section of that name.
    virtual bool viewWindowOpen(docWindow &, const QString & /*name*/) { return false; }
};

// The text area, the clock displays and the formatting items of the toolbar.
class EditingEvents {
public:
    virtual ~EditingEvents() = default;

    virtual void wpText_MouseEnter(docWindow &) {}
    virtual void wpText_SelChange(docWindow &) {}
    virtual void wpText_TextChange(docWindow &) {}
    virtual bool wpText_KeyDown(docWindow &, const QString & /*key*/) { return false; }
    virtual bool wpText_ConstructContextualMenu(docWindow &, MenuItem &, int /*x*/, int /*y*/) { return false; }
    virtual bool wpText_ContextualMenuAction(docWindow &, MenuItem &) { return false; }
    virtual bool timeDisplay_MouseDown(docWindow &, int /*x*/, int /*y*/) { return false; }
    virtual bool dateDisplay_MouseDown(docWindow &, int /*x*/, int /*y*/) { return false; }
    virtual void CaseButton_Change(docWindow &, const QString & /*text*/, int /*index*/) {}
    virtual void bulletButton_Change(docWindow &, const QString & /*text*/, int /*index*/) {}
    virtual void colorButton_Change(docWindow &, const QString & /*text*/, int /*index*/) {}
    // The style buttons, by their index in the control array.
    virtual void Button_Action(docWindow &, int /*index*/) {}
};

// A click on a link in the text, and the Find, bookmark and glossary items of the toolbar.
class FindmarksEvents {
public:
    virtual ~FindmarksEvents() = default;

    virtual bool wpText_MouseDown(docWindow &, int /*x*/, int /*y*/) { return false; }
    virtual void findButton_Action(docWindow &) {}
    virtual void bookmarkButton_Open(docWindow &) {}
    virtual void bookmarkButton_Change(docWindow &, const QString & /*text*/, int /*index*/) {}
    virtual void glossaryButton_Open(docWindow &) {}
    virtual void glossaryButton_Change(docWindow &, const QString & /*text*/, int /*index*/) {}
};

// The info line: its counts, its click, its timer and the toolbar's Statistics item.
class StatisticsEvents {
public:
    virtual ~StatisticsEvents() = default;

    // The info line's counts after the text changed.
    virtual void updateStats(docWindow &) {}
    virtual bool infoDisplay_MouseDown(docWindow &, int /*x*/, int /*y*/) { return false; }
    virtual void statsTimer_Action(docWindow &) {}
    virtual void infoButton_Action(docWindow &) {}
};

// The toolbar's Print item, and the window's close.
class PrintingEvents {
public:
    virtual ~PrintingEvents() = default;

    virtual void printButton_Action(docWindow &) {}
    // The window closes: what the print keeps for it is let go of.
    virtual void windowClosed(docWindow &) {}
};

// A click on the window's background (outside every control); true when it was taken.
class BackgroundEvents {
public:
    virtual ~BackgroundEvents() = default;

    virtual bool backgroundMouseDown(docWindow &, int /*x*/, int /*y*/) { return false; }
};

// The save road.
class DocumentStorage {
public:
    virtual ~DocumentStorage() = default;

    // The message that refuses a save while another load or save runs; empty when none runs.
    virtual QString busyMessage() { return {}; }
    // True when the file was changed by another program since it was read or written last.
    virtual bool changedOnDisk(docWindow &, const FolderItem &) { return false; }
    // Where the file's name leads, when it was a file when read or written last and is a
    // symbolic link now; empty otherwise.
    virtual QString nowALink(docWindow &, const FolderItem &) { return {}; }
    // Saves the document into the file; returns the error text, empty on success. With
    // replaceLink a file name that is a symbolic link is itself replaced by the document, and the
    // file it leads to is left as it is.
    virtual QString saveDocument(docWindow &, const FolderItem &, SaveKind, bool /*replaceLink*/ = false)
    {
        return QStringLiteral("Documents cannot be saved in this build.");
    }
};

// The parts handed to every document window; one left null is the base above, doing nothing.
struct DocumentParts {
    SectionEvents *sections = nullptr;
    EditingEvents *editing = nullptr;
    FindmarksEvents *findmarks = nullptr;
    StatisticsEvents *statistics = nullptr;
    PrintingEvents *printing = nullptr;
    BackgroundEvents *background = nullptr;
    DocumentStorage *storage = nullptr;
};
