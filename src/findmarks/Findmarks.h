#pragma once

#include "src/document/DocumentParts.h"
#include "src/shared/FindState.h"
#include "src/shared/directiveClass.h"

#include <QList>
#include <QString>

class EditField;
class FolderItem;
class DocumentCommands;
class MenuItem;
class docWindow;

// Find and replace, named bookmarks, links and the glossary of a document window.
namespace Findmarks {

// --- Glossary. The user's glossary gGlossaryItems (names compared ignoring case) comes before
// the global glossary gGlobalGlossaryDictionary (names matched as spelt). Expansions keep their
// line ends as character 7.

// Expands the selected text, or else the word before the insertion point, when it names a
// glossary item (the global glossary too while gGlobalGlossaryExpand). An empty word never
// expands.
void processGlossaryItem(docWindow &doc);
// The word processGlossaryItem looks up before caret: sought in the 51 characters before it,
// blanks before the caret skipped, ended by a blank or a line end (not by a tab). start becomes
// the word's offset in text; the blanks between it and the caret belong to the expansion.
QString glossaryWordBefore(const QString &text, int caret, int &start);
// The 1-based user glossary item of that name, letter case ignored; 0 when none.
int returnGlossaryItem(const docWindow &doc, const QString &name);
// Replaces the text area's selection by the expansion of user item index (after an undo
// snapshot); an index outside the glossary does nothing.
void doGlossaryItem(docWindow &doc, int index);
// The 0-based key position of the global item of exactly that name; -1 when none.
int returnGlobalGlossaryItem(const QString &name);
void doGlobalGlossaryItem(docWindow &doc, int index);
// The text with its date and time placeholders filled in from gDefaultDateFormats: "#dd"/"#DD"
// the second date format, "#tt"/"#TT" the second time format, "#d"/"#D" the first date format,
// "#t"/"#T" the first time format.
QString doGlossaryReplace(const QString &text);

// Glossary files: directive lines at the top of a text file. A line "#key value" is a directive
// (key in lower case; a "#" line without a blank is skipped), a line starting with "!" a comment;
// any other line, an empty one too, ends the directives. Lines end with CR, LF or CR LF.
void readDirectiveLines(const QString &text, QList<directiveClass> &into);
// The same for a file of Mac type "TEXT", read as UTF-8 when it is valid UTF-8, else as Mac
// Roman. False when there is no such file. One that is not a regular file (a FIFO, a device), is
// larger than FileCheck::kGlossaryLimit or cannot be read is not read: false, with refusal set to
// FileCheck::readWhole's text naming it.
bool readDirectives(const FolderItem &file, QList<directiveClass> &into, QString *refusal = nullptr);
// Empties directives (keeping element 0) and the global glossary, reads the folder's files in
// name order and makes an item of every "glossaryitem" directive: name TAB expansion, anything
// after a second TAB dropped. A later file's item replaces an earlier one of the same name. The
// files readDirectives refuses are named in one message; the others are read all the same.
void loadGlobalGlossary(const FolderItem &folder, QList<directiveClass> &directives);

// The toolbar glossary menu: one item per user glossary item; the button is disabled when there
// is none.
void buildGlossaryMenu(docWindow &doc);
// The glossary editor, then this window's glossary menu rebuilt.
void editGlossary(docWindow &doc);

// --- Bookmarks: codes "<bookmark " + name + ">" in section text, the prefix in any letter case.

// The 0-based offset of the first bookmark code at or after from, with end the offset of its
// ">"; -1 when none. A "<bookmark " with no ">" after it is no code.
qsizetype findBookmarkCode(const QString &text, qsizetype from, qsizetype &end);
// Stores the shown section, then rebuilds the document's named bookmarks (1-based) and the
// toolbar bookmark menu from the codes of every section, in order.
void buildNamedBookmarks(docWindow &doc);
// Shows and selects the first occurrence of the code (letter case ignored), searching from the
// selected section on and wrapping round to the first; false when no section holds it.
bool findNamedBookmark(docWindow &doc, const QString &code);
// A bookmark of the menu chosen: jumps to its code, or with insertLink replaces the selection by
// a link to it. A bookmark whose code is gone beeps and rebuilds the list.
void chooseBookmark(docWindow &doc, const QString &name, bool insertLink);

// --- Links: "<link name>" and "<insert name>".

// A link or insert code, section name or bookmark name: shows that section or jumps to that
// bookmark; false when it names neither.
bool isHotLink(docWindow &doc, const QString &text);
// Selects the word around the field's insertion point: from after the last blank or line end
// before it to after the first ">" or line end from the character before it. False when that is
// empty.
bool selectCurrentWord(EditField *field);
// The address a Command-clicked word opens: cut at its first blank, "mailto:" before a word with
// "@", "<" and ">" removed, "http://" before "www."; "" unless it is then an http, https or
// mailto address.
QString addressFor(const QString &word);

// --- Find and replace. A search takes a FindQuery (src/shared/FindState.h); the find dialog and
// a script's find each make one. Beside it: gFindPressed, the caption of the button that asked
// ("Find", "Replace", "Replace All", "Cancel"), and gFindFast and gReplaceAll (FindGlobals.h).

// What a find or a replacement came to.
struct FindOutcome {
    enum Kind { Nothing, Found, NotFound, Replaced, Failed };
    Kind kind = Nothing;
    int count = 0;    // Replaced: the replacements
    int sections = 0; // Replaced over every section: the sections replaced in; 0 in the shown one
    QString message;  // Failed: why ("" when the user stopped it)

    // The find dialog's line for it: "Not found", "1 occurrence replaced", "60 occurrences
    // replaced in 27 sections", or why it failed; "" for a find that found.
    QString text() const;
};

// The Find command: the find dialog, which stays open and runs what its buttons ask for on this
// window, showing the outcome in itself, until Cancel or Escape closes it.
void menuFind(docWindow &doc);
// Find Again: the last query; "Find" searches, "Replace" replaces the next occurrence, anything
// else beeps.
void findAgain(docWindow &doc);
// How a replacement tells its outcome: not at all (a script), in message boxes (the menus), or
// only to its caller (the find dialog, which shows it in itself). The last two ask before a
// Replace All over every section.
enum class Report { Quietly, InMessageBoxes, ToCaller };

// What gFindPressed asks for, on this window: "Find" a find, "Replace" and "Replace All" a
// replacement; nothing for any other value.
FindOutcome actOnQuery(docWindow &doc, const FindQuery &query, Report report);

// Selects the next occurrence in the text area, from one character after the selection start,
// and scrolls it to the top; true when it found one. Not found: in the shown-section scope it
// wraps to the start and (with tell) says "Sorry, the text was not found." when there is none at
// all; over all sections it sets notFound instead. The query as the search takes it
// (FindQuery::searched()).
bool FindCurrent(docWindow &doc, const FindQuery &query, bool tell = true);
// Replaces the next occurrence, from the selection start on, and counts it in replaceCount; true
// when it replaced. Not found: in the shown-section scope it wraps to the start, and when there is
// none sets notFound during a Replace All (gReplaceAll) or without tell, else says "Sorry, the
// text was not found."; over all sections it sets notFound.
bool ReplaceCurrent(docWindow &doc, const FindQuery &query, bool tell = true);
// Selects the next occurrence in the shown section, or through all sections and round to the
// starting one; with tell says "Sorry, the text wasn't found in the document." when there is
// none. With no section shown it starts at the first section.
FindOutcome FindIt(docWindow &doc, const FindQuery &query, bool tell = true);
// One replacement, or with gFindPressed "Replace All" every occurrence, in the shown section or
// in all sections; a Replace All works on the stored styled text of the sections in one pass each
// (gFindFast) or occurrence by occurrence in the text area. Each occurrence present when a Replace
// All starts is replaced once. Over all sections, unless it reports quietly, it first asks whether
// to go on; Undo then starts afresh. A pattern the engine cannot finish, or that the user stops,
// changes nothing.
FindOutcome FindAndReplaceIt(docWindow &doc, const FindQuery &query, Report report);
// The question a Replace All over every section asks before it replaces.
QString replaceAllQuestion(int occurrences, int sections);

// --- Bookmark and link commands

// Puts a bookmark code named as the selection before it, the selected words staying as they were
// ("<bookmark harbour>harbour"); with nothing selected asks for a name.
void insertBookmark(docWindow &doc);
// Selects the next bookmark code after the selection, in this section or the following ones
// (round to the first); false when the document holds none.
bool findNextBookmark(docWindow &doc);
void menuJumpToBookmark(docWindow &doc);
// Removes every bookmark code from the shown section (one undo step), or from every section
// (asking first when more than one section holds codes). A code glued to
// the word it marks goes whole ("<bookmark opening>It was" gives "It was"); a code standing as a
// word of its own gives its name back as the word ("the <bookmark harbour> was" gives "the harbour
// was"). The text around keeps its styles.
void clearSectionBookmarks(docWindow &doc);
void clearAllBookmarks(docWindow &doc);
// The question Clear All asks before it removes codes from several sections.
QString clearAllBookmarksQuestion(int bookmarks, int sections);
// The start of the bookmark code of text that holds position (from its "<" to its ">"), its ">" in
// end; -1 when position lies in none.
qsizetype bookmarkCodeAround(const QString &text, int position, qsizetype &end);
// Removes the bookmark code of the shown text that holds position as clearing does (a name given
// back as a word is selected); one undo step. False when position lies in no code.
bool removeBookmarkAt(docWindow &doc, int position);
// The insert link dialog (its "Insert tag" chosen with asInsert), then the chosen code inserted
// at the start of the selection.
void insertLink(docWindow &doc, bool asInsert);


// This subsystem's part of every document window: a click on a link in the text, and the Find,
// bookmark and glossary items of the toolbar (DocumentParts.h).
class WindowEvents final : public FindmarksEvents {
public:
    bool wpText_MouseDown(docWindow &doc, int x, int y) override;
    void findButton_Action(docWindow &doc) override;
    // The menus of the two items are the bookmarks and the glossary items, built as they open.
    void bookmarkButton_Open(docWindow &doc) override;
    void bookmarkButton_Change(docWindow &doc, const QString &text, int index) override;
    void glossaryButton_Open(docWindow &doc) override;
    void glossaryButton_Change(docWindow &doc, const QString &text, int index) override;
};

// The one part, handed to the document window at launch.
WindowEvents &windowEvents();

// Registers the menu handlers and enabling steps of this subsystem with the document
// window; once per run.
void registerCommands(DocumentCommands &commands);

} // namespace Findmarks
