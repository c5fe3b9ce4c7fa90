/*
 * Searches theText from element 1 and tracks the rows passed: noteRowPassed calls
 * notePreviousSection before it overwrites lastSection, because that step still needs the row
 * being left.
 */
#include "src/document/SectionLookups.h"

#include "src/document/docWindow.h"
#include "src/shared/StringUtils.h"

namespace Sections {

int returnSectionNumber(const docWindow &doc, const QString &name)
{
    for (int i = 1; i < doc.theText.size(); ++i) {
        if (doc.theText[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    // A match in section 1 gives the same result, so callers cannot tell a miss from it.
    return 1;
}

QString returnValidName(const docWindow &doc, const QString &name)
{
    return StringUtils::firstFreeName(name, [&doc](const QString &candidate) {
        for (int i = 1; i < doc.theText.size(); ++i) {
            if (doc.theText[i].name.compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    });
}

void notePreviousSection(docWindow &doc, int row)
{
    // With previousSection 2 and lastSection 5, row 7 makes it 5; row 2 or 5 leaves it at 2.
    if (doc.previousSection == -1)
        doc.previousSection = row;
    else if (doc.previousSection != row && doc.previousSection != doc.lastSection && doc.lastSection != row)
        doc.previousSection = doc.lastSection;
}

void noteRowPassed(docWindow &doc, int row)
{
    if (row >= 0)
        notePreviousSection(doc, row);
    doc.lastSection = row;
}

} // namespace Sections
