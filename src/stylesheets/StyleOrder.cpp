/*
 * Keeps a document's styles in name order and finds names that are still free, in both cases
 * ignoring letter case and the unused element 0.
 */
#include "src/stylesheets/Stylesheets.h"

#include "src/document/docWindow.h"
#include "src/shared/GlobalsModule.h"
#include "src/shared/RecentAndWindows.h"

#include <algorithm>

namespace Stylesheets {

void sortStyles(docWindow &doc)
{
    QList<styleClass> &styles = doc.theStylesheet;
    if (styles.size() > 2) {
        // Element 0 is never used and stays where it is.
        std::stable_sort(styles.begin() + 1, styles.end(), [](const styleClass &a, const styleClass &b) {
            return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
        });
    }
    using namespace GlobalsModule;
    // The palette lists the styles of gCurrentDoc alone, so sorting another document leaves it as
    // it is.
    if (gStylePaletteOpen && gCurrentDoc.get() == &doc && paletteServices.loadStyles)
        paletteServices.loadStyles();
}

QString returnValidName(const docWindow &doc, const QString &name)
{
    auto taken = [&doc](const QString &candidate) {
        for (int i = 1; i < doc.theStylesheet.size(); ++i) {
            if (doc.theStylesheet[i].name.compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    QString candidate = name;
    // Numbers go after the original name: with "Body" and "Body 1" taken, the result is "Body 2".
    for (int n = 1; taken(candidate); ++n)
        candidate = name + QLatin1Char(' ') + QString::number(n);
    return candidate;
}

} // namespace Stylesheets
