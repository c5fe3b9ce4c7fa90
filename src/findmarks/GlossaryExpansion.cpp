// Expanding a glossary abbreviation as it is typed, and following a selected link.

#include "src/findmarks/Findmarks.h"

#include "src/document/docWindow.h"
#include "src/spelling_help/EFSpellingClass.h"

#include "platform/ui/ListBox.h"

namespace Findmarks {

void processGlossaryItem(docWindow &doc)
{
    EditField &text = *doc.wpText;
    const int caret = text.SelStart();
    QString abbreviation = text.SelText();
    int start = caret;
    if (abbreviation.isEmpty()) {
        // The word before the insertion point, looked for no further back than 50 characters.
        const QString all = text.Text();
        const int limit = qMax(0, caret - 50);
        while (start > limit) {
            const QChar c = all.at(start - 1);
            if (c == u' ' || c == QChar(13) || c == QChar(9) || c == QChar(10))
                break;
            --start;
        }
        abbreviation = all.mid(start, caret - start);
    }
    if (abbreviation.isEmpty())
        return;
    const int index = returnGlossaryItem(doc, abbreviation);
    if (index < 1)
        return;
    if (text.SelLength() == 0) {
        text.setSelStart(start);
        text.setSelLength(caret - start);
    }
    doGlossaryItem(doc, index);
}

bool isHotLink(docWindow &doc, const QString &text)
{
    QString name = text;
    for (const QString prefix : {QStringLiteral("<link "), QStringLiteral("<insert ")}) {
        const qsizetype at = name.indexOf(prefix, 0, Qt::CaseInsensitive);
        if (at >= 0) {
            name = name.mid(at + prefix.size());
            break;
        }
    }
    if (name.endsWith(u'>'))
        name.chop(1);
    for (int i = 1; i < doc.theText.size(); ++i) {
        if (doc.theText[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            doc.topicsList->setListIndex(i - 1);
            return true;
        }
    }
    return findNamedBookmark(doc, QStringLiteral("<bookmark ") + name + QStringLiteral(">"));
}

} // namespace Findmarks
