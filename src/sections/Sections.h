#pragma once

#include "src/document/DocumentParts.h"
#include "src/document/SectionLookups.h"
#include "src/document/records/TextClass.h"

#include "platform/text/StyledText.h"

#include <QList>
#include <QString>

#include <optional>

class DragItem;
class MenuItem;
class DocumentCommands;
class Graphics;
class docWindow;

// The sections of a document window: switching the text area between them, adding, removing,
// renaming, duplicating and merging them, the buttons under the section list, its contextual
// menu and the view-only windows.
//
// The text area and the records trade contents only here. Invariant: doc.oldCategory names the
// record whose section the text area shows, or is 0; while a switch replaces the text area's
// contents it is 0, so nothing that runs meanwhile (a save, an autosave, a backup, a script) can
// store the text area into a record.
namespace Sections {

// --- The section switch

// Stores the text area into the record of the section it shows: text, styled text, selection,
// scroll position, and the section's counts. Does nothing when it shows none. Everything that
// reads section records (saving, find, bookmarks, exports, scripts, statistics) calls this first.
void storeShownSection(docWindow &doc);

// The Escape key of the text area: back to the section shown before the current one; pressed
// again it comes back here.
void showPreviousSection(docWindow &doc);


// --- Adding and removing

// Adds an empty section called name after the selected row (at the end when new sections go at
// the end, when no row or the last row is selected), selects it and returns its index; 0 and
// nothing added for an empty name. The name is not checked for uniqueness.
int addTopic(docWindow &doc, const QString &name);
// Removes the selected section (a row must be selected) and selects the row above it, or no row
// when it was the first. Edits not yet stored go with it.
void delTopic(docWindow &doc);
// The section name dialog proposing the unique form of name + " copy"; the confirmed name, or ""
// when cancelled.
QString askSectionName(docWindow &doc, const QString &name);
// Adds a section with that content, named by the unique form of name (asking first unless
// automatic naming is on), and shows it. Styled text none: plain text in the default style.
void addDroppedSection(docWindow &doc, const QString &name, const QString &text,
                       const std::optional<StyledText> &styled);
// A new section from the text selected in the window recorded in gDragClassItem; beeps when none.
void addDroppedText(docWindow &doc);

// --- Section commands

void menuAddSection(docWindow &doc);
// A copy of the selected section, named "<name> copy" made unique; the source stays selected.
void menuDuplicateSection(docWindow &doc);
// Joins the sections chosen in the section range dialog (none ticked at first, two at least) into
// the first chosen one, one line end between texts (none before an empty text), and removes the
// others; Undo brings every one back.
void menuMergeSections(docWindow &doc);
// Removes, in one pass over records and rows, the sections that deleting each of names in turn
// would remove (the first of that name, letter case ignored; never the section kept, the record
// at index kept). No section is shown meanwhile; the rows the list would have passed through are
// noted for the Escape key, and the bookmark list is rebuilt once when a removed text held one.
void removeSectionsByName(docWindow &doc, int kept, const QStringList &names);
// Removes the selected section, asking first unless withoutAsking or the text area is empty;
// Undo brings it back.
void menuDeleteSection(docWindow &doc, bool withoutAsking);

// The question menuDeleteSection asks about a section of that name.
QString deleteQuestion(const QString &name);
void doRenameSection(docWindow &doc);
// Renames section index (view windows, record and row); an empty name changes nothing.
void doRenameSection2(docWindow &doc, int index, const QString &name);
// Exchanges records a and b (deep copies); rows, selection and oldCategory are the caller's.
void swap(docWindow &doc, int a, int b);

// --- The section buttons (0 Add, 1 Rename, 2 Duplicate, 3 Merge, 4 Rearrange, 5 Delete)

// Clears pressed and dragging and enables the buttons from the selection and the row count;
// without force only buttons whose state changes are set and repainted, and Add is left alone.
void updateSectionIcons(docWindow &doc, bool force);
void updateSectionIcons2(docWindow &doc);
void sectionIconDisable(docWindow &doc, int index, bool disable, bool force);
// The info line's sentence for the button in its present state.
QString sectionButtonHelp(const docWindow &doc, int index);
// The command of a button.
void runSectionButton(docWindow &doc, int index);

// --- The section list's contextual menu

void buildContextualMenu(docWindow &doc, MenuItem &base, int x, int y);
void doContextualMenuItem(docWindow &doc, const MenuItem &item);
// Sets section index's row colour; the document is changed when the colour is.
void setSectionColor(docWindow &doc, int index, const Color &colour);

// --- Copying sections and the table of contents

// Copy Sections: the sections chosen in the section range dialog (one by itself, several joined
// as for a text export), inserts expanded and codes removed but "<N>" and "<C>", go to the
// clipboard as text and styled text; a message says how many.
void copySections(docWindow &doc);
// Asks for a numbered list, a plain list or nothing, and inserts the section names one a line at
// the insertion point.
void insertTableOfContents(docWindow &doc);

// --- Menu bar items of the Section Tools menu

void enableMenuItems(docWindow &doc);

// --- Reordering

// Rearrange Sections: the order chosen in the rearranging dialog is applied, and the section that
// was current is current again.
void menuRearrangeSections(docWindow &doc);
// Puts the sections into the order of gMoveSectionList (names separated by tabs, letter case
// ignored; a name no section has leaves its place as it is), then selects the first row called
// name, or none.
void menuRearrangeSections2(docWindow &doc, const QString &name);

// --- The splitter

// Lays out list, splitter and text area for column x, the splitter's left edge (at least 122);
// with the list collapsed only the text area is laid out again.
void adjustColumns(docWindow &doc, int x);
// Slides list, section buttons, splitter and text area by the list's width after listCollapsed
// was toggled: out of the window to the left when collapsed, back when shown.
void changeCollapsedState(docWindow &doc);

// --- View windows

// Closes one open view window of this document whose title begins with prefix (letter case
// ignored) and returns true; false when none is left. Given the document's own title and ":",
// every view window of the document counts, also one still titled after a name the document had
// before Save As. Another document's view windows never count, whatever their titles.
bool closeViewWindows(docWindow &doc, const QString &prefix);
// Opens a view-only window of section index.
void doOpenViewWindow(docWindow &doc, int index);
// Retitles the view windows of section index for its new name.
void renameWindow(docWindow &doc, int index, const QString &name);


// This subsystem's part of every document window: the events of the section list, the section
// buttons and the divider, and the roads through the sections (DocumentParts.h).
class WindowEvents final : public SectionEvents {
public:
    void topicsList_Open(docWindow &doc) override;
    // Stores the section being left and loads the one now selected, or empties and disables the
    // text area when no row is selected. Re-selecting the shown row stores it and loads it again
    // unless its record already holds exactly the text area's text and style runs; then only the
    // selection and scroll position are stored.
    void topicsList_Change(docWindow &doc) override;
    void topicsList_DoubleClick(docWindow &doc) override;
    void topicsList_MouseEnter(docWindow &doc) override;
    void topicsList_MouseExit(docWindow &doc) override;
    void topicsList_MouseMove(docWindow &doc, int x, int y) override;
    bool topicsList_MouseDown(docWindow &doc, int x, int y) override;
    void topicsList_MouseUp(docWindow &doc, int x, int y) override;
    bool topicsList_CellTextPaint(docWindow &doc, Graphics &g, int row, int column, int x, int y) override;
    bool topicsList_ConstructContextualMenu(docWindow &doc, MenuItem &base, int x, int y) override;
    bool topicsList_ContextualMenuAction(docWindow &doc, MenuItem &hitItem) override;
    bool topicsList_DragReorderRows(docWindow &doc, int newPosition, int parentRow) override;
    bool topicsList_DragRow(docWindow &doc, DragItem &drag, int row) override;
    void topicsList_DropObject(docWindow &doc, DragItem &obj, int action) override;

    void sectionCanvas_Open(docWindow &doc, int index) override;
    void sectionCanvas_Paint(docWindow &doc, int index, Graphics &g) override;
    void sectionCanvas_MouseEnter(docWindow &doc, int index) override;
    void sectionCanvas_MouseExit(docWindow &doc, int index) override;
    bool sectionCanvas_MouseDown(docWindow &doc, int index, int x, int y) override;
    void sectionCanvas_MouseDrag(docWindow &doc, int index, int x, int y) override;
    void sectionCanvas_MouseUp(docWindow &doc, int index, int x, int y) override;
    // A drop on a button counts only for a row dragged out of this window's list onto an enabled
    // Duplicate or Delete button, and then acts on the dragged row.
    void sectionCanvas_DropObject(docWindow &doc, int index, DragItem &item, int action) override;
    bool sectionCanvas_KeyDown(docWindow &doc, int index, const QString &key) override;

    void moveBar_Open(docWindow &doc) override;
    void moveBar_Paint(docWindow &doc, Graphics &g) override;
    void moveBar_MouseEnter(docWindow &doc) override;
    void moveBar_MouseExit(docWindow &doc) override;
    void moveBar_MouseMove(docWindow &doc, int x, int y) override;
    bool moveBar_MouseDown(docWindow &doc, int x, int y) override;
    void moveBar_MouseDrag(docWindow &doc, int x, int y) override;
    void moveBar_MouseUp(docWindow &doc, int x, int y) override;

    void storeShownSection(docWindow &doc) override;
    void addDroppedSection(docWindow &doc, const QString &name, const QString &text,
                           const std::optional<StyledText> &styled) override;
    void adjustColumns(docWindow &doc, int oldColumn) override;
    bool closeViewWindows(docWindow &doc, const QString &prefix) override;
    bool viewWindowOpen(docWindow &doc, const QString &name) override;
};

// The one part, handed to the document window at launch.
WindowEvents &windowEvents();

// Registers the menu handlers and enabling steps of this subsystem with the document
// window; once per run.
void registerCommands(DocumentCommands &commands);

} // namespace Sections
