#pragma once

#include "src/document/DocumentEditing.h"
#include "src/document/DocumentParts.h"

#include <QString>

class MenuItem;
class StyledText;
class DocumentCommands;
class docWindow;

// The text editing commands a document window's other parts call.
namespace Editing {


// The toolbar's style buttons: 0 plain (and black), 1 bold, 2 italic, 3 underline.
void doStyleButton(docWindow &doc, int index);


// --- Menu commands. Each takes the undo snapshot before it changes the text, marks the document
// changed and refreshes the display.

// Takes back the last step of the document's history, and does the last step undone again.
void doUndo(docWindow &doc);
void doRedo(docWindow &doc);

// Loads the shown section into the text area again from its record, storing nothing of the text
// area over it first (the record was changed beneath it).
void reloadShownSection(docWindow &doc);
// Keeps the selection's colour, font, size, bold, italic and underline in theAttributes (nothing
// counts as copied while its font is empty); pastes them on the selection, marking the document
// changed but taking no snapshot.
void menuDoCopyAttributes(docWindow &doc);
void menuDoPasteAttributes(docWindow &doc);
// Swaps the two whole characters around the insertion point (around the second character of a
// longer selection; the first or last two at the text's ends). A one-character selection moves
// left with its character. The formatting stays where it was: only the characters change places.
void twiddle(docWindow &doc);
// The selection's font, size, or colour by its colour name ("Custom Color" asks with the picker).
// Each takes the undo snapshot and marks the document changed; an empty font or name, or a size
// below 1, does nothing.
void setSelectionFont(docWindow &doc, const QString &font);
void setSelectionSize(docWindow &doc, int size);
void setSelectionColor(docWindow &doc, const QString &colourName);
// Case of the selection, which is replaced and selected again: 0 upper, 1 lower, 2 capitalised
// words, 3 sentence case, any other index nothing; or by the toolbar's row text ("Uppercase",
// "Lowercase", "Wordcase", "Sentencecase", letter case ignored; any other text is 0). One undo
// snapshot.
void doCase(docWindow &doc, int index);
void doCase(docWindow &doc, const QString &name);
// The paragraphs from the start of the one the selection begins in to the selection's end: 0
// bullets, 1 numbers, 2 sorted, 3 sorted in reverse, any other index nothing; or by the toolbar's
// row text ("Bullet Paragraphs", "Number Paragraphs", "Sort Paragraphs", "Reverse Sort
// Paragraphs"; any other text is 0). The result is selected. The callers take the undo snapshot.
void doParagraph(docWindow &doc, int index);
void doParagraph(docWindow &doc, const QString &name);
// Bullets ("#" numbers) the paragraphs with gTabWidth after the mark; sorts them.
void bulletReplace(docWindow &doc, const QString &kind);
void paragraphSort(docWindow &doc, bool descending);
// The Convert menu's conversions, widened to whole paragraphs (the whole text when nothing is
// selected): "indent", "unindent", "form paragraphs", "return", "double return", "line feed",
// "line feed delete", "space runs", "email quotes", "strip HTML". One undo step.
void conversionFunctions(docWindow &doc, const QString &kind);
// Straight quotes to curly ones and back, in the selection or, when nothing or everything is
// selected, in the whole text; every character keeps its attributes. One undo step.
void convertSmartQuotes(docWindow &doc);
void convertDumbQuotes(docWindow &doc);
// Field 1 to 4 of gDefaultDateFormats as an insertion kind; a missing or non-numeric field is 0.
int dateFormat(int field);
// Replaces the selection by the date or time in that format: 0 abbreviated date, 1 long date,
// 2 short date, 3 long time, 4 short time; 5 and 7 insert the glossary item named in the first
// field of gDateTimeGlossaryItem, 6 and 8 the second. Other codes insert nothing.
void insertDateOrTime(docWindow &doc, int format);
// Takes the undo snapshot, collapses the selection and inserts a code ("<N>", "<C>") at its
// start; the caret ends after the code.
void insertCode(docWindow &doc, const QString &code);
// Wraps the selection in a "<h>" line before it and a "</h>" line after it.
void markAsHTML(docWindow &doc);
// Sets all text of every section to the default style, after a confirmation the Option key
// skips; one undo step. Returns false, like the window's other menu handlers.
bool setAllTextToDefault(docWindow &doc);
// The question it asks for the default style of that name.
QString setAllToDefaultQuestion(const QString &styleName);
// Speaks the selection, or the whole text when nothing is selected, interrupting speech.
void speakText(docWindow &doc);

// --- Look-ups in the online dictionary and thesaurus. The servers (scheme and host) are the
// preferences "dictionaryserver" and "thesaurusserver", these defaults when unset.
inline const char *const kDefaultDictionaryServer = "https://dictionary.example.org";
inline const char *const kDefaultThesaurusServer = "https://thesaurus.example.org";
// The term looked up for a text: what follows its last blank (only the blank separates).
QString lookupTerm(const QString &text);
// The page addresses for the term of text.
QString definitionAddress(const QString &text);
QString synonymAddress(const QString &text);
// Open those pages in the browser.
void lookupDef(const QString &text);
void lookupSyn(const QString &text);

// --- The text area's cursor moves and Select All.

// A new insertion point from position: "startline", "endline", "wordforward", "wordbackward"
// (letter case ignored); any other direction gives the text area's selection start. Only
// computes: neither the text nor the selection changes. Steps over whole characters.
int moveCursor(const docWindow &doc, const QString &direction, int position);
void selectAll(docWindow &doc);

// --- The text area's contextual menu: the editing items appended after the spelling items, and
// what choosing one of them does (by its text).
// On a bookmark code at position (the selection start when -1), an item removes that bookmark.
void buildContextualMenu(docWindow &doc, MenuItem &base, int position = -1);
void doContextualMenuItem(docWindow &doc, const QString &itemText);

// The text the hidden phrase shows (the text resource "laugh"); at least 88 characters.
QString laughText();


// This subsystem's part of every document window: the events of the text area, the clock
// displays and the formatting items of the toolbar (DocumentParts.h).
class WindowEvents final : public EditingEvents {
public:
    void wpText_MouseEnter(docWindow &doc) override;
    void wpText_SelChange(docWindow &doc) override;
    void wpText_TextChange(docWindow &doc) override;
    bool wpText_KeyDown(docWindow &doc, const QString &key) override;
    bool wpText_ConstructContextualMenu(docWindow &doc, MenuItem &base, int x, int y) override;
    bool wpText_ContextualMenuAction(docWindow &doc, MenuItem &item) override;
    bool timeDisplay_MouseDown(docWindow &doc, int x, int y) override;
    bool dateDisplay_MouseDown(docWindow &doc, int x, int y) override;
    void CaseButton_Change(docWindow &doc, const QString &text, int index) override;
    void bulletButton_Change(docWindow &doc, const QString &text, int index) override;
    void colorButton_Change(docWindow &doc, const QString &text, int index) override;
    void Button_Action(docWindow &doc, int index) override;
};

// The one part, handed to the document window at launch.
WindowEvents &windowEvents();

// Registers the menu handlers and enabling steps of this subsystem with the document
// window; once per run.
void registerCommands(DocumentCommands &commands);

} // namespace Editing
