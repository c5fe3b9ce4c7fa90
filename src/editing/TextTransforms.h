#pragma once

#include "platform/text/StyledText.h"

#include <QList>
#include <QString>
#include <QStringList>

// The text work behind the Convert, quote, case and paragraph commands, on plain strings: no
// window, no text area. The commands hand their results to the text area; tests read them here.
//
// Positions are 0-based offsets in QString units; a paragraph ends with CR (13) or the text.
namespace Editing {

// Replaces length characters at start by text. Offsets are in the text before any replacement
// of the same plan.
struct TextReplacement {
    int start = 0;
    int length = 0;
    QString text;
    friend bool operator==(const TextReplacement &, const TextReplacement &) = default;
};

// What one Convert command does to a text and its selection.
struct ConversionPlan {
    // The selection widened to whole paragraphs; a caret stays a caret.
    int rangeStart = 0;
    int rangeLength = 0;
    // The line-end kinds with nothing selected replace every find by replacement over the whole
    // text at once (styles kept); then replacements is empty.
    bool replaceAll = false;
    QString find;
    QString replacement;
    // Ascending and never overlapping, on the text before the command.
    QList<TextReplacement> replacements;
    // "space runs", "indent" and "unindent" select [selStart, selStart + selLength) of the new
    // text afterwards; selStart is -1 for the kinds that leave the caret where the last
    // replacement put it.
    int selStart = -1;
    int selLength = 0;
};

// The plan for kind ("indent", "unindent", "form paragraphs", "return", "double return",
// "line feed", "line feed delete", "space runs", "email quotes", "strip HTML"); tabWidth is what
// "indent" puts before a paragraph. An unknown kind plans nothing but the widening.
ConversionPlan planConversion(const QString &kind, const QString &text, int selStart, int selLength,
                              const QString &tabWidth);

// A text with its selection.
struct EditedText {
    QString text;
    int selStart = 0;
    int selLength = 0;
    friend bool operator==(const EditedText &, const EditedText &) = default;
};

// The text and selection a plan leaves, as the text area leaves them: a replacement puts the
// caret after its text, a whole-text replacement puts it at the end.
EditedText applyConversion(const QString &text, const ConversionPlan &plan);

// --- Quotes. A straight quote opens at the start or after a blank or CR and closes elsewhere.

// The whole-text conversion: every straight double and single quote, and every closing curly
// quote that stands at the start or after a blank or CR, take the opening or closing form.
QString smartQuotesWhole(const QString &text);
// The selection's conversion: only straight quotes change, and the first character counts as
// the start (what precedes the selection is not looked at).
QString smartQuotesSelection(const QString &selected);
// The four curly quotes become straight ones.
QString dumbQuotes(const QString &text);

// --- Case

// Each blank-, tab- or CR-separated word with its first character in upper case and the rest in
// lower case.
QString titleCase(const QString &text);
// Sentence case of a lower-case text: the first word and each word after a word that ends in
// ".", "?", "!" or CR are title-cased; words are separated by single blanks.
QString sentenceCase2(const QString &text);
// The case command's text: 0 upper, 1 lower, 2 title case, 3 sentence case; any other index
// gives the text unchanged.
QString caseConverted(int index, const QString &text);

// --- Paragraphs

// Where the paragraph holding the character at position begins.
int paragraphStart(const QString &text, int position);
// The paragraphs of range (CR-separated) each given "•" (or, for kind "#", its number counted over
// the non-empty paragraphs) followed by tabWidth; empty paragraphs stay empty.
QString bulletedParagraphs(const QString &range, const QString &kind, const QString &tabWidth);
// The paragraphs of range sorted by text, letter case ignored (then by exact text), ascending
// or descending, each followed by CR.
QString sortedParagraphs(const QString &range, bool descending);

// --- Shared by the commands

// The same runs over text, which has the runs' length: each character keeps the attributes of
// the one it stands in place of.
StyledText retexted(const StyledText &styled, const QString &text);

// The index of the command name among names, letter case ignored; 0 (the first) when none.
int commandIndex(const QString &name, const QStringList &names);

} // namespace Editing
