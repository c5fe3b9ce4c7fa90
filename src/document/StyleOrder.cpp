/*
 * Orders a document's stylesheet, finds free style names, builds the lists that leave one style
 * out, and parses stored style records. The searches and lists work on theStylesheet directly and
 * start at element 1, so an index of 0 leaves nothing out. Only sortStyles changes the document;
 * readStyleRecord fills a style the caller owns.
 */
#include "src/document/StyleOrder.h"

#include "src/document/docWindow.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/StringUtils.h"
#include "src/shared/RecentAndWindows.h"

#include <algorithm>

namespace Stylesheets {

void sortStyles(docWindow &doc)
{
    // Sorting moves the records, so an index taken before the call may stand for another style
    // afterwards.
    QList<styleClass> &styles = doc.theStylesheet;
    // The size counts element 0, so 2 means a single style; the check also keeps begin() + 1 valid
    // for an empty list.
    if (styles.size() > 2) {
        // Element 0 is never used and stays where it is.
        std::stable_sort(styles.begin() + 1, styles.end(), [](const styleClass &a, const styleClass &b) {
            return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
        });
    }
    using namespace GlobalsModule;
    if (gStylePaletteOpen && gCurrentDoc.get() == &doc)
        paletteServices().loadStyles();
}

QString returnValidName(const docWindow &doc, const QString &name)
{
    return StringUtils::firstFreeName(name, [&doc](const QString &candidate) {
        for (int i = 1; i < doc.theStylesheet.size(); ++i) {
            // With "Body" and "body 1" in the stylesheet, asking for "BODY" gives "BODY 2".
            if (doc.theStylesheet[i].name.compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    });
}

} // namespace Stylesheets

#include "src/shared/FormatValues.h"

namespace Stylesheets {

namespace {

const QChar kTab(9);

} // namespace

QString returnfKeyList(const docWindow &doc, int index)
{
    QStringList keys;
    for (int k = 1; k < doc.theStylesheet.size(); ++k) {
        // Digit 0 counts as a shortcut; a negative fkey means none.
        if (doc.theStylesheet[k].fkey > -1 && k != index)
            keys.append(QString::number(doc.theStylesheet[k].fkey));
    }
    return keys.join(kTab);
}

QStringList styleNames(const docWindow &doc, int index)
{
    QStringList names;
    for (int k = 1; k < doc.theStylesheet.size(); ++k) {
        if (k != index)
            names.append(doc.theStylesheet[k].name);
    }
    return names;
}

QString returnNamesList(const docWindow &doc, int index)
{
    return styleNames(doc, index).join(kTab);
}

QString deleteQuestion(const QString &styleName)
{
    const QChar cr(13);
    return QStringLiteral("This will delete the style ") + cr + QLatin1Char('"') + styleName + QLatin1Char('"') + cr
        + cr + QStringLiteral("Are you sure you want to delete it?");
}

void readStyleRecord(const QString &record, styleClass &style)
{
    using namespace FormatValues;
    // Empty fields are kept by the split, so an empty font still leaves the size in field 2.
    const QStringList fields = record.split(kTab);
    style.textFont = field(fields, 1);
    style.textSize = number(field(fields, 2));
    style.textColor = RGB(number(field(fields, 3)), number(field(fields, 4)), number(field(fields, 5)));
    style.bold = flag(field(fields, 6));
    style.italic = flag(field(fields, 7));
    style.underline = flag(field(fields, 8));
    style.fkey = number(field(fields, 9));
}

} // namespace Stylesheets
