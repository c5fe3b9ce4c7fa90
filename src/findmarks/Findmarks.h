#pragma once

#include <QString>

class docWindow;

// Named bookmarks and the glossary menu of a document window.
namespace Findmarks {

// Stores the shown section, then rebuilds the document's named bookmarks (1-based) and the
// bookmark menu from every "<bookmark name>" code in the stored text of every section.
void buildNamedBookmarks(docWindow &doc);
// The glossary menu: one item per glossary entry.
void buildGlossaryMenu(docWindow &doc);
// The 1-based glossary entry of that name, letter case ignored; 0 when none.
int returnGlossaryItem(const docWindow &doc, const QString &name);
// Replaces the text area's selection by the text of glossary entry index.
void doGlossaryItem(docWindow &doc, int index);
// Shows and selects the first occurrence of the code (letter case ignored), searching from the
// selected section on and wrapping round to the first; false when no section holds it.
bool findNamedBookmark(docWindow &doc, const QString &code);

// Expands the selected text, or else the word before the insertion point, when it is the name
// of a glossary entry.
void processGlossaryItem(docWindow &doc);
// A selected link or insert code, section name or bookmark name: shows that section or jumps to
// that bookmark; false when it names neither.
bool isHotLink(docWindow &doc, const QString &text);

// A bookmark of the menu chosen: jumps to its code, or with insertLink replaces the selection by
// a link to it. A bookmark whose code is gone beeps and rebuilds the list.
void chooseBookmark(docWindow &doc, const QString &name, bool insertLink);

// --- Find and replace. The find dialog leaves its settings in the find properties of
// GlobalsModule: gFind and gReplace (holding the escapes "^p" and "^t" outside a run), gFindLimit
// (true: the shown section only), gCaseSensitive, gFindFast, gReplaceAll and, in gFindPressed,
// the caption of the button that closed it ("Find", "Replace", "Replace All", "Cancel").

// The Find command: the find dialog, then what its button asks for.
void menuFind(docWindow &doc);
// Find Again: "Find" searches, "Replace" replaces the next occurrence, anything else beeps.
void findAgain(docWindow &doc);

// Turns the escapes "^p" (return, character 13) and "^t" (tab) of gFind and gReplace into their
// characters (letter case of the escape ignored), or with false the characters back into escapes.
void ConvertFind(bool toCharacters);
// Selects the next occurrence of gFind in the text area, from one character after the selection
// start, and scrolls it to the top. Not found: in the shown-section scope it wraps to the start
// and says "Sorry, the text was not found." when there is none at all; over all sections it sets
// notFound instead. gFind must hold characters, not escapes.
void FindCurrent(docWindow &doc);
// Replaces the next occurrence of gFind, from the selection start on, by gReplace and counts it in
// replaceCount. Not found: in the shown-section scope it wraps to the start, and when there is
// none sets notFound during a Replace All (gReplaceAll) or says "Sorry, the text was not found.";
// over all sections it sets notFound.
void ReplaceCurrent(docWindow &doc);
// Selects the next occurrence of gFind in the shown section, or through all sections and round
// to the starting one; says "Sorry, the text wasn't found in the document." when there is none.
// With no section shown it starts at the first section.
void FindIt(docWindow &doc);
// One replacement, or with gFindPressed "Replace All" every occurrence, in the shown section or
// in all sections (gFindLimit); a Replace All works on the stored styled text of the sections in
// one pass each (gFindFast) or occurrence by occurrence in the text area. Each occurrence present
// when a Replace All starts is replaced once. showResults reports the outcome in a message box.
void FindAndReplaceIt(docWindow &doc, bool showResults);

// --- Bookmark and link commands

// Replaces the selection by a bookmark code of it; with nothing selected asks for a name.
void insertBookmark(docWindow &doc);
// Selects the next bookmark code after the selection, in this section or the following ones
// (round to the first); false when the document holds none.
bool findNextBookmark(docWindow &doc);
void menuJumpToBookmark(docWindow &doc);
// Removes every bookmark code from the shown section, or from every section.
void clearSectionBookmarks(docWindow &doc);
void clearAllBookmarks(docWindow &doc);
// Offers the sections in a menu and inserts a link to the chosen one (an insert code with
// asInsert) at the insertion point.
void insertLink(docWindow &doc, bool asInsert);
// The glossary editor, then the glossary menu rebuilt. The editor is not part of this build yet.
void editGlossary(docWindow &doc);

} // namespace Findmarks
