// Bullets, numbers and sorting of the selected paragraphs.

#include "src/editing/Editing.h"
#include "src/editing/TextTransforms.h"

#include "src/document/docWindow.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"

#include <algorithm>

namespace {

// Bullets, numbers or sorts paragraphs, which character 13 divides. A menu index or a toolbar name
// picks one of four actions; each builds its new text from plain strings, and replaceParagraphs
// swaps it into the text area. The undo snapshot must be taken before doParagraph, which takes
// none itself and holds doingUndo while it edits.
const QChar kCR(13);

// Replaces the paragraphs from the start of the one the selection begins in to the selection's
// end by what build makes of that text, and selects the result. An empty range is left alone.
template <typename Build>
void replaceParagraphs(docWindow &doc, Build build)
{
    EditField &field = *doc.wpText;
    const int selStart = field.SelStart();
    const int end = selStart + field.SelLength();
    const int start = Editing::paragraphStart(field.Text(), selStart);
    // A bare caret inside a paragraph still has a range: with the paragraph starting at 3 and the
    // caret at 5, characters 3 and 4 are replaced. At the paragraph's start there is none.
    if (end <= start)
        return;
    const QString result = build(field.Text().mid(start, end - start));
    field.setSelStart(start);
    field.setSelLength(end - start);
    field.setSelText(result);
    field.setSelStart(start);
    field.setSelLength(int(result.size()));
}

} // namespace

namespace Editing {

int commandIndex(const QString &name, const QStringList &names)
{
    for (int i = 0; i < names.size(); ++i) {
        if (name.compare(names.at(i), Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

int paragraphStart(const QString &text, int position)
{
    position = std::clamp(position, 0, int(text.size()));
    // With a CR at 2 and position 4, the search back from 3 finds it and gives 3; with no CR, -1 +
    // 1 gives 0. Position 0 is kept out because lastIndexOf would take -1 as the last character
    // and search the whole text.
    return position > 0 ? int(text.lastIndexOf(kCR, position - 1)) + 1 : 0;
}

QString bulletedParagraphs(const QString &range, const QString &kind, const QString &tabWidth)
{
    const bool numbers = kind == QLatin1String("#");
    QStringList fields = range.split(kCR);
    int counter = 1;
    for (QString &field : fields) {
        // Empty paragraphs get no mark and use up no number: "a", "", "b" are numbered 1, none, 2.
        if (field.isEmpty())
            continue;
        const QString mark = numbers ? QString::number(counter) : QStringLiteral("\u2022");
        field = mark + tabWidth + field;
        ++counter;
    }
    return fields.join(kCR);
}

QString sortedParagraphs(const QString &range, bool descending)
{
    QStringList fields = range.split(kCR);
    std::stable_sort(fields.begin(), fields.end(), [](const QString &a, const QString &b) {
        const int blind = a.compare(b, Qt::CaseInsensitive);
        // Texts equal but for case fall back to code order, so "Apple" comes before "apple".
        return blind != 0 ? blind < 0 : a < b;
    });
    if (descending)
        std::reverse(fields.begin(), fields.end());
    QString result;
    result.reserve(range.size() + 1);
    for (const QString &field : fields)
        result += field + kCR;
    return result;
}

void bulletReplace(docWindow &doc, const QString &kind)
{
    replaceParagraphs(doc, [&kind](const QString &range) {
        return bulletedParagraphs(range, kind, GlobalsModule::gTabWidth);
    });
}

void paragraphSort(docWindow &doc, bool descending)
{
    replaceParagraphs(doc, [descending](const QString &range) { return sortedParagraphs(range, descending); });
}

void doParagraph(docWindow &doc, int index)
{
    doc.doingUndo = true;
    switch (index) {
    case 0:
        bulletReplace(doc, QStringLiteral("\u2022"));
        break;
    case 1:
        bulletReplace(doc, QStringLiteral("#"));
        break;
    case 2:
        paragraphSort(doc, false);
        break;
    case 3:
        paragraphSort(doc, true);
        break;
    default:
        break;
    }
    doc.doingUndo = false;
}

void doParagraph(docWindow &doc, const QString &name)
{
    // The order must match the cases of the index version, since the position found here is its
    // index.
    static const QStringList names = {"Bullet Paragraphs", "Number Paragraphs", "Sort Paragraphs",
                                      "Reverse Sort Paragraphs"};
    doParagraph(doc, commandIndex(name, names));
}


void WindowEvents::bulletButton_Change(docWindow &doc, const QString &text, int /*index*/)
{
    Editing::saveUndo(doc);
    Editing::doParagraph(doc, text);
}

} // namespace Editing
