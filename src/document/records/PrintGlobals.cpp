/*
 * Moves print settings between the application-wide variables, the preferences and a document's
 * record. setLaunchValues fills the variables, installPrefsBindings hands the preferences
 * functions that read and write them, and the two docPrint functions copy them out to a record and
 * back. Margins lose their fractions on the way out, so a trip out and back need not give the same
 * margins.
 */
#include "src/document/records/PrintGlobals.h"

#include "src/shared/AppPrefs.h"
#include "src/shared/GlobalsModule.h"
#include "src/shared/PreferenceValues.h"

#include <cmath>
#include <limits>

namespace PrintGlobals {

namespace {

// The whole-number part, held inside the range of int (a NaN counts as 0).
int wholePoints(double value)
{
    // A NaN fails both range comparisons below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(value))
        return 0;
    const double whole = std::trunc(value);
    // Casting a double outside the range of int is undefined, so the nearest end is returned: 36.9
    // gives 36, -36.9 gives -36 and 1e12 gives the largest int.
    if (whole <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (whole >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(whole);
}

} // namespace

void setLaunchValues()
{
    gTheStyledText.reset();
    gHeadFoot = {pSnippetClass(), pSnippetClass()};
    gPrintHeadFoot = {pSnippetClass(), pSnippetClass()};
    gTheLeading = 1.2;
}

void installPrefsBindings()
{
    // The functions capture nothing and use the variables at the time of each call, so values set
    // after the installation are seen.
    AppPrefs::bindings.leading = [] { return gTheLeading; };
    AppPrefs::bindings.setLeading = [](double leading) { gTheLeading = leading; };
    AppPrefs::bindings.headFoot = [](int index) {
        if (index < 0 || index > 1 || !gHeadFoot[index])
            return AppPrefs::HeadFootPrefs();
        return headFootPrefsOf(*gHeadFoot[index]);
    };
    AppPrefs::bindings.setHeadFoot = [](int index, const AppPrefs::HeadFootPrefs &values) {
        if (index < 0 || index > 1)
            return;
        // setHeadFootPrefs needs a record to write into, so an empty entry gets one first.
        if (!gHeadFoot[index])
            gHeadFoot[index].emplace();
        setHeadFootPrefs(*gHeadFoot[index], values);
    };
}

docPrintingClass docPrintFromPrintSettings()
{
    using namespace GlobalsModule;
    docPrintingClass docPrint;
    docPrint.topMargin = wholePoints(gPrintMargins.top);
    docPrint.bottomMargin = wholePoints(gPrintMargins.bottom);
    docPrint.leftMargin = wholePoints(gPrintMargins.left);
    docPrint.rightMargin = wholePoints(gPrintMargins.right);
    docPrint.autoResize = gAutoReduce;
    docPrint.lineSpacing = gTheLeading;
    docPrint.sectionsNewPage = gNewPageForSection;
    docPrint.useFooter = gUseFooter;
    docPrint.useHeader = gUseHeader;
    return docPrint;
}

void docPrintToPrintSettings(const docPrintingClass &docPrint)
{
    using namespace GlobalsModule;
    gPrintMargins.top = docPrint.topMargin;
    gPrintMargins.bottom = docPrint.bottomMargin;
    gPrintMargins.left = docPrint.leftMargin;
    gPrintMargins.right = docPrint.rightMargin;
    gAutoReduce = docPrint.autoResize;
    gTheLeading = docPrint.lineSpacing;
    gNewPageForSection = docPrint.sectionsNewPage;
    gUseFooter = docPrint.useFooter;
    gUseHeader = docPrint.useHeader;
}

} // namespace PrintGlobals
