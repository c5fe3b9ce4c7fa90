// Upper, lower, word and sentence case of the selection.

#include "src/editing/Editing.h"
#include "src/editing/TextTransforms.h"

#include "src/document/docWindow.h"
#include "src/spelling_core/EFSpellingClass.h"

namespace {

// Blank, tab, carriage return and line feed. Punctuation does not separate, so "well-known"
// becomes "Well-known".
bool separatesWords(QChar c) { return c == QChar(32) || c == QChar(9) || c == QChar(13) || c == QChar(10); }

// The characters a sentence-starting word may open with before its first letter.
bool opensWord(QChar c)
{
    static const QString delimiters = QStringLiteral("().?!-'\u201C\u201D\u2018\u2019\"\r");
    return delimiters.contains(c);
}

bool endsSentence(QChar c) { return c == u'.' || c == u'?' || c == u'!' || c == QChar(13); }

} // namespace

namespace Editing {

QString titleCase(const QString &text)
{
    // Lowering the whole text first means that only the first letters need work: "hELLO wORLD"
    // becomes "hello world", then "Hello World".
    QString out = text.toLower();
    bool startOfWord = true;
    for (int i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (startOfWord && !separatesWords(c)) {
            // Upper case may be longer than one unit (a ligature); only a one-unit form replaces.
            const QString upper = QString(c).toUpper();
            // "ß" becomes "SS" in upper case, two units, so it stays as it is and the text keeps
            // its length during the loop.
            if (upper.size() == 1)
                out[i] = upper.at(0);
        }
        startOfWord = separatesWords(c);
    }
    return out;
}

QString sentenceCase2(const QString &text)
{
    // Splitting at blanks keeps empty fields, so runs of blanks come back unchanged when the
    // fields are joined.
    const QStringList fields = text.split(QChar(32));
    QString result;
    result.reserve(text.size());
    bool sentenceStart = false;
    for (int i = 0; i < fields.size(); ++i) {
        QString field = fields.at(i);
        // Read before the field is changed; an empty field has no last character, so a null one
        // stands in.
        const QChar last = field.isEmpty() ? QChar() : field.back();
        if (i == 0 || sentenceStart) {
            field = titleCase(field);
            // titleCase spends its capital on the opening mark: "(hello" comes back unchanged.
            // Setting the mark apart and converting the rest gives "(Hello".
            if (!field.isEmpty() && opensWord(field.front()))
                field = field.front() + titleCase(field.mid(1));
        }
        sentenceStart = endsSentence(last);
        result += field;
        if (i + 1 < fields.size())
            result += QChar(32);
    }
    return result;
}

QString caseConverted(int index, const QString &text)
{
    switch (index) {
    case 0:
        return text.toUpper();
    case 1:
        return text.toLower();
    case 2:
        return titleCase(text);
    case 3:
        // Lowered first because sentenceCase2 leaves words inside a sentence as they are.
        return sentenceCase2(text.toLower());
    default:
        return text;
    }
}

void doCase(docWindow &doc, int index)
{
    EditField &field = *doc.wpText;
    // The undo state must be saved before the text is replaced.
    saveUndo(doc);
    doc.doingUndo = true;
    const QString selected = field.SelText();
    const QString converted = caseConverted(index, selected);
    if (converted != selected) {
        const int start = field.SelStart();
        if (converted.size() == selected.size()) {
            // Letter for letter: every character keeps its own attributes.
            field.InsertStyledText(retexted(field.SelStyledText(), converted));
        } else {
            // A changed length, such as "ß" turned into "SS", no longer matches the old characters
            // one to one, so plain text goes in.
            field.setSelText(converted);
        }
        field.setSelStart(start);
        field.setSelLength(int(converted.size()));
    }
    doc.doingUndo = false;
}

void doCase(docWindow &doc, const QString &name)
{
    // The order must match the cases of caseConverted, where any other index leaves the text
    // unchanged.
    static const QStringList names = {"uppercase", "lowercase", "wordcase", "sentencecase"};
    doCase(doc, commandIndex(name, names));
}


void WindowEvents::CaseButton_Change(docWindow &doc, const QString &text, int /*index*/)
{
    Editing::doCase(doc, text);
}

} // namespace Editing
