#pragma once

#include "src/spelling_core/PhoneticKey.h"

#include "platform/files/FolderItem.h"

#include <QString>
#include <QStringList>

#include <functional>

// The spelling checker: the main word list, its phonetic index and the user's own dictionary,
// loaded once per launch, when spelling is first needed, from three UTF-8 text files (any line
// end):
//   main list   word TAB key, one per line (the word as written is its dictionary form; the key
//               is not kept, as nothing consults it)
//   index       key TAB words joined by "|", one key per line (a later line of a key wins)
//   user words  one word per line, rewritten whole, without a final line end, when a word is
//               learned
// The main list and the index are held packed: each in one buffer of characters with a sorted
// table of offsets into it, a few megabytes for the shipped 134,000 words. The words learned or
// ignored since launch stand beside them. Every look-up ignores letter case. Used on the
// user-interface thread only.
namespace spellingModule {

// The user dictionary's words in file order, then the words learned since launch.
inline QStringList userDict;
inline FolderItem userDictionaryFile;
// The word delimiters; empty until initSpellingSystem ran.
inline QString stopCharset;
// True once the main list and the index were loaded.
extern bool initialized;
// True once a load was tried and failed: spelling stays off until the next launch.
extern bool loadFailed;
// Why the user dictionary could not be written last time; "" after a success.
inline QString lastSaveError;
// The files the last load refused, each as FileCheck::refusal names it: not regular files (never
// opened) or larger than FileCheck::kDictionaryLimit.
inline QStringList refusedFiles;

inline const QString noSuggestions = QStringLiteral("No suggestions found.");

// The 28 delimiters: blank . , ! ? : ; / < > = + _ * ( ) | \ [ ] { } and the curly quotes
// U+201C U+201D U+2018, the straight double quote, and both line ends the text areas hold (CR
// between paragraphs, LF for a line break). Tab, hyphen, ' and U+2019 are not delimiters.
QString wordDelimiters();

// Installs initSpellingSystem where the launch and the Check Spelling command look for it
// (GlobalsModule::initSpellingSystem); done once by the application's subsystem registration.
void registerHooks();

// Loads the three files; on success sets initialized, otherwise shows "Error: Couldn't load the
// dictionary files. I can't check spelling without them!" (followed by what refusedFiles says)
// and leaves it false; a refused user dictionary alone is told in a message of its own. Records
// the user dictionary item and the delimiters in either case.
void initSpellingSystem(const FolderItem &mainList, const FolderItem &index, const FolderItem &userDictionary);
// False, having changed nothing, when the main list or the index is missing, refused or
// unreadable. Every file is looked at before it is opened (see refusedFiles).
bool loadDictionaries(const FolderItem &mainList, const FolderItem &index, const FolderItem &userDictionary);
// Forgets everything loaded (tests, and a launch that starts over).
void reset();

// Whether spelling can be had: loaded, or not tried yet (the first use loads it).
bool available();
// Loads the dictionaries on first use, through GlobalsModule::initSpelling (which shows what it
// is doing); true once they are loaded. A failed load is reported once and not tried again.
bool ensureLoaded();

// What is loaded, ignoring letter case: whether the word is known (listed, learned or ignored),
// its dictionary form (empty when unknown), the index's words of a key with the words added
// since joined by "|", and the count of distinct words of the main list.
bool isKnown(const QString &word);
QString dictionaryForm(const QString &word);
QString suggestionEntry(const QString &key);
qsizetype wordCount();
// Each distinct word of the main list in its dictionary form, and each key of the index with its
// words, in no particular order.
void forEachWord(const std::function<void(QStringView form)> &visit);
void forEachIndexEntry(const std::function<void(QStringView key, QStringView words)> &visit);

// Makes the word known until quit; with save, also appends it to userDict and rewrites the user
// dictionary file through a replacing file. Returns false when that write failed, or when the
// file there is one the load refuses: the old file stays, the word stays known, lastSaveError
// says why and a message box reports it.
bool addWord(const QString &word, bool save);

// Whether the word counts as correctly spelled: skipped all-capital or capitalised words pass,
// then the word must be known (or numeric) and its capitals must cover those of its dictionary
// form. A word whose every hyphenated part is capitalised counts as capitalised (Saint-Malo). At
// a sentence's start the first capital is the sentence's, not a name's: there only such a word
// is skipped as capitalised ("Saint-Malo" is, "Teh" and "Well-known" are checked).
bool checkWord(const QString &word, bool skipAllCaps, bool skipCapitalized, bool sentenceStart = false);
// Whether the word at offset at of text starts a sentence: only blanks, tabs, opening quotes and
// brackets stand between it and the text's start, a paragraph's start or a sentence's end
// (. ! ? or an ellipsis).
bool startsSentence(const QString &text, int at);
// The replacement candidates of the word's phonetic key, never empty: more than 21 are narrowed
// to those sharing the word's first two letters (ignoring case) or one edit away from it; none
// gives noSuggestions. The
// closest come first (fewest letters inserted, removed, changed or swapped, ignoring case), of
// equal ones those with the word's letters in another order, then the index's order; a word listed again, or with the other apostrophe, appears once, in
// the apostrophe the word has (the straight one when it has none).
QStringList returnSuggestions(const QString &word);
// The edits that make a into b: letters inserted, removed, changed or two neighbours swapped.
int editDistance(QStringView a, QStringView b);

// The word around a caret offset (0 = before the first character), delimited by stopCharset;
// position becomes the offset of the word's first character.
QString grabWord(const QString &text, int &position);
// 1-based position of the nearest delimiter at or before character p; 0 when none, when p
// exceeds the text or delimiters is empty.
int findBackward(int p, const QString &text, const QString &delimiters);
// 1-based position of the nearest delimiter after character p; the length + 1 when none; 0 when
// p is negative, exceeds the text or delimiters is empty.
int findForward(int p, const QString &text, const QString &delimiters);

bool isUppercase(const QString &word);
// The word is its lower-case form with the first character made a capital (Paris, Well-known).
bool isCapitalized(const QString &word);
bool isDictLowercase(const QString &word);
// Against the dictionary form of the word: at the first difference the word has the capital.
bool caseMatches(const QString &word);

} // namespace spellingModule
