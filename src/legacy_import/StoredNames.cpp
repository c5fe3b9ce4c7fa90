/*
 * Filters control codes out of stored strings. The section and style helpers both use this one
 * filter, but only the section helper replaces a name that comes out empty.
 */
#include "src/legacy_import/StoredNames.h"

#include "src/document/SectionLookups.h"
#include "src/document/records/styleClass.h"
#include "src/shared/PreferenceValues.h"

namespace StoredNames {

namespace {

bool isControl(char16_t c)
{
    // U+0085 goes, while U+00A0, just past the range, stays.
    return (c < 32 && c != 9 && c != 10 && c != 13) || (c >= 0x7F && c <= 0x9F);
}

} // namespace

QString cleanText(const QString &stored)
{
    QString out = stored;
    out.removeIf([](QChar ch) { return isControl(ch.unicode()); });
    return out;
}

QString sectionName(const docWindow &doc, const QString &stored)
{
    const QString name = cleanText(stored);
    // Blanks are not control codes, so a name made only of spaces is kept.
    if (!name.isEmpty())
        return name;
    const QString base = GlobalsModule::gDefaultSectionName.isEmpty() ? QStringLiteral("Untitled")
                                                                      : GlobalsModule::gDefaultSectionName;
    return Sections::returnValidName(doc, base);
}

void cleanStyle(styleClass &style)
{
    style.name = cleanText(style.name);
    style.textFont = cleanText(style.textFont);
}

} // namespace StoredNames
