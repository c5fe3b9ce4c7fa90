// The stored section range: section names in memory, section numbers in the file.

#include "src/shared/FormatValues.h"
#include "src/storage/fileModule.h"

#include "src/document/docWindow.h"

#include <QHash>
#include <QStringList>

namespace fileModule {

QString returnSectionRange()
{
    if (!theDoc || theDoc->theSectionRange.isEmpty())
        return QString();
    // One map for the whole range; a name borne twice maps to the later section.
    QHash<QString, int> numberOf;
    for (int i = 1; i < theDoc->theText.size(); ++i)
        numberOf.insert(theDoc->theText[i].name.toCaseFolded(), i);
    QStringList numbers;
    for (const QString &name : theDoc->theSectionRange.split(FormatValues::kTab)) {
        const auto found = numberOf.constFind(name.toCaseFolded());
        if (found != numberOf.constEnd())
            numbers.append(QString::number(found.value()));
    }
    return numbers.join(FormatValues::kTab);
}

void setSectionRange(const QString &range)
{
    if (!theDoc)
        return;
    QStringList names;
    if (!range.isEmpty()) {
        const int last = int(theDoc->theText.size()) - 1;
        for (const QString &field : range.split(FormatValues::kTab)) {
            const int n = FormatValues::number(field);
            if (n >= 1 && n <= last)
                names.append(theDoc->theText[n].name);
        }
    }
    theDoc->theSectionRange = names.join(FormatValues::kTab);
}

} // namespace fileModule
