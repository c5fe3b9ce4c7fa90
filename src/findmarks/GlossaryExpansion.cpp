// Expanding glossary abbreviations in the text area: the user's glossary first, then the global
// glossary of the support folder's files, with the date and time placeholders filled in.

#include "src/findmarks/FindGlobals.h"
#include "src/findmarks/Findmarks.h"

#include "src/document/docWindow.h"
#include "src/document/DocumentEditing.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/TextHelpers.h"
#include "src/spelling_core/EFSpellingClass.h"

using namespace GlobalsModule;

namespace {

// How far back from the insertion point the word is sought, in characters.
constexpr int kWordWindow = 51;

bool endsWord(QChar c) { return c == u' ' || c == QChar(13) || c == QChar(10); }

// Inserts an expansion in place of the selection: line ends stored as character 7 become returns,
// placeholders are filled in.
void insertExpansion(docWindow &doc, QString text)
{
    text.replace(QChar(7), QChar(13));
    if (text.contains(u'#'))
        text = Findmarks::doGlossaryReplace(text);
    doc.wpText->setSelText(text);
}

} // namespace

namespace Findmarks {

QString glossaryWordBefore(const QString &text, int caret, int &start)
{
    caret = qBound(0, caret, int(text.size()));
    const int from = qMax(0, caret - kWordWindow);
    const QString window = text.mid(from, caret - from);
    int end = int(window.size());
    while (end > 0 && window.at(end - 1) == u' ')
        --end;
    int begin = 0;
    while (begin < end && window.at(begin) == u' ')
        ++begin;
    int wordStart = end;
    while (wordStart > begin && !endsWord(window.at(wordStart - 1)))
        --wordStart;
    start = from + wordStart;
    return window.mid(wordStart, end - wordStart);
}

void processGlossaryItem(docWindow &doc)
{
    EditField &field = *doc.wpText;
    const QString selected = field.SelText();
    QString name = selected;
    int start = field.SelStart();
    const int caret = field.SelStart();
    if (selected.isEmpty())
        name = glossaryWordBefore(field.Text(), caret, start);
    // An empty word never expands, whatever names the glossaries hold.
    if (name.isEmpty())
        return;
    const int index = returnGlossaryItem(doc, name);
    int globalIndex = -1;
    if (index == 0) {
        if (!gGlobalGlossaryExpand)
            return;
        globalIndex = returnGlobalGlossaryItem(name);
        if (globalIndex < 0)
            return;
    }
    if (selected.isEmpty()) {
        field.setSelStart(start);
        field.setSelLength(caret - start);
    }
    if (index > 0)
        doGlossaryItem(doc, index);
    else
        doGlobalGlossaryItem(doc, globalIndex);
}

int returnGlossaryItem(const docWindow & /*doc*/, const QString &name)
{
    for (int i = 1; i < gGlossaryItems.size(); ++i) {
        if (gGlossaryItems[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

void doGlossaryItem(docWindow &doc, int index)
{
    if (index < 1 || index >= gGlossaryItems.size())
        return;
    Editing::saveUndo(doc);
    insertExpansion(doc, gGlossaryItems[index].text);
}

int returnGlobalGlossaryItem(const QString &name)
{
    // The dictionary's keys ignore letter case; a global name matches only as spelt.
    if (!gGlobalGlossaryDictionary.HasKey(name))
        return -1;
    for (int i = 0; i < gGlobalGlossaryDictionary.Count(); ++i) {
        if (gGlobalGlossaryDictionary.Key(i) == name)
            return i;
    }
    return -1;
}

void doGlobalGlossaryItem(docWindow &doc, int index)
{
    if (index < 0 || index >= gGlobalGlossaryDictionary.Count())
        return;
    Editing::saveUndo(doc);
    insertExpansion(doc, gGlobalGlossaryDictionary.Value(index));
}

QString doGlossaryReplace(const QString &text)
{
    const QStringList fields = gDefaultDateFormats.split(u',');
    QString values[5];
    for (int k = 1; k <= 4; ++k) {
        bool ok = false;
        const int code = fields.value(k - 1).trimmed().toInt(&ok);
        values[k] = returnDateOrTime(ok ? code : 0);
    }
    QString result = text;
    // The two-letter forms first, so "#dd" is never read as "#d" and a letter d.
    const struct {
        const char *tag;
        int value;
    } order[] = {{"#dd", 2}, {"#DD", 2}, {"#tt", 4}, {"#TT", 4}, {"#d", 1}, {"#D", 1}, {"#t", 3}, {"#T", 3}};
    for (const auto &step : order)
        result.replace(QLatin1String(step.tag), values[step.value], Qt::CaseSensitive);
    return result;
}

} // namespace Findmarks
