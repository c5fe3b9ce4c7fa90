/*
 * Checks the process-wide print settings: their launch values, their exchange with a document's
 * printing record, and their path to the preferences file. The fixture resets the globals and the
 * preference bindings around each test, because the tests write to them directly. AppPrefs reaches
 * the leading and the default header/footer pair only through the bindings that
 * installPrefsBindings fills in, so the tests that use them call it first.
 */
#include "src/document/records/PrintGlobals.h"

#include "src/shared/AppPrefs.h"
#include "src/shared/GlobalsModule.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/prefsModule.h"

#include "platform/files/SpecialFolder.h"
#include "platform/text/StyledText.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Each test starts from launch values and empty bindings, and leaves the same behind along with
// cleared preferences. State added to these globals needs a reset here too, or the tests begin to
// depend on their order.
class PrintSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        GlobalsModule::setLaunchValues();
        PrintGlobals::setLaunchValues();
        AppPrefs::bindings = AppPrefs::Bindings();
    }
    void TearDown() override
    {
        AppPrefs::bindings = AppPrefs::Bindings();
        prefsModule::clear();
        GlobalsModule::setLaunchValues();
        PrintGlobals::setLaunchValues();
    }
};

// Leaves italic, underline and the line flag at their defaults. The values differ from an empty
// record, so a binding that stores nothing is noticed.
AppPrefs::HeadFootPrefs footerValues()
{
    AppPrefs::HeadFootPrefs f;
    f.fontBold = true;
    f.fontColor = Color(12, 34, 56);
    f.fontName = "Geneva";
    f.fontSize = 12;
    f.s = "\t\tPage #p of ##";
    f.lineWeight = 1;
    return f;
}

} // namespace

TEST_F(PrintSettings, LaunchValues)
{
    // SetUp has already set the launch values, so they are spoiled first; otherwise the checks
    // would pass even if the call below did nothing. The three changes cover a text to be dropped,
    // an empty entry to be refilled and a record to be emptied.
    PrintGlobals::gTheStyledText = StyledText();
    PrintGlobals::gHeadFoot[0].reset();
    PrintGlobals::gPrintHeadFoot[1]->s[0] = "left over";
    PrintGlobals::setLaunchValues();
    EXPECT_FALSE(PrintGlobals::gTheStyledText.has_value());
    EXPECT_EQ(PrintGlobals::gTheLeading, 1.2);
    for (int i : {0, 1}) {
        ASSERT_TRUE(PrintGlobals::gHeadFoot[i].has_value()) << i;
        ASSERT_TRUE(PrintGlobals::gPrintHeadFoot[i].has_value()) << i;
        EXPECT_EQ(*PrintGlobals::gHeadFoot[i], pSnippetClass()) << i;
        EXPECT_EQ(*PrintGlobals::gPrintHeadFoot[i], pSnippetClass()) << i;
    }
}

TEST_F(PrintSettings, ANewDocumentTakesTheMarginsAsWholePoints)
{
    const struct {
        double margin;
        int whole;
    } cases[] = {{72, 72}, {72.9, 72}, {36.5, 36}, {0.99, 0}, {-0.5, 0}, {-10.7, -10}, {1e12, 2147483647}};
    for (const auto &c : cases) {
        GlobalsModule::gPrintMargins = MarginClass{c.margin, c.margin, c.margin, c.margin};
        const docPrintingClass dp = PrintGlobals::docPrintFromPrintSettings();
        EXPECT_EQ(dp.leftMargin, c.whole) << c.margin;
        EXPECT_EQ(dp.rightMargin, c.whole) << c.margin;
        EXPECT_EQ(dp.topMargin, c.whole) << c.margin;
        EXPECT_EQ(dp.bottomMargin, c.whole) << c.margin;
    }
}

TEST_F(PrintSettings, DocumentSettingsGoBothWays)
{
    // Three margins carry fractions that the integer record drops: 10.5 becomes 10, 20.25 becomes
    // 20 and 30.75 becomes 30. The four values differ, so mixed-up sides would show.
    GlobalsModule::gPrintMargins = MarginClass{10.5, 20.25, 30.75, 40};
    GlobalsModule::gAutoReduce = -2;
    PrintGlobals::gTheLeading = 1.5;
    GlobalsModule::gNewPageForSection = true;
    GlobalsModule::gUseHeader = false;
    GlobalsModule::gUseFooter = true;
    const docPrintingClass dp = PrintGlobals::docPrintFromPrintSettings();
    EXPECT_EQ(dp.leftMargin, 10);
    EXPECT_EQ(dp.rightMargin, 20);
    EXPECT_EQ(dp.topMargin, 30);
    EXPECT_EQ(dp.bottomMargin, 40);
    EXPECT_EQ(dp.autoResize, -2);
    EXPECT_EQ(dp.lineSpacing, 1.5);
    EXPECT_TRUE(dp.sectionsNewPage);
    EXPECT_FALSE(dp.useHeader);
    EXPECT_TRUE(dp.useFooter);

    // sectionsNewPage and useFooter stay false here while their globals are true from above, which
    // proves that a false is written through as well as a true.
    docPrintingClass other;
    other.leftMargin = 1;
    other.rightMargin = 2;
    other.topMargin = 3;
    other.bottomMargin = 4;
    other.autoResize = 5;
    other.lineSpacing = 3;
    other.useHeader = true;
    PrintGlobals::docPrintToPrintSettings(other);
    EXPECT_EQ(GlobalsModule::gPrintMargins, (MarginClass{1, 2, 3, 4}));
    EXPECT_EQ(GlobalsModule::gAutoReduce, 5);
    EXPECT_EQ(PrintGlobals::gTheLeading, 3.0);
    EXPECT_FALSE(GlobalsModule::gNewPageForSection);
    EXPECT_TRUE(GlobalsModule::gUseHeader);
    EXPECT_FALSE(GlobalsModule::gUseFooter);
    // Reads back equal because these margins are whole numbers; one with a fraction would not
    // survive the trip.
    EXPECT_EQ(PrintGlobals::docPrintFromPrintSettings(), other);
}

TEST_F(PrintSettings, PreferenceBindingsReachTheDefaultPairAndTheLeading)
{
    // SetUp left the bindings empty, so they have to be installed before any of them is called.
    PrintGlobals::installPrefsBindings();
    AppPrefs::bindings.setLeading(2.0);
    EXPECT_EQ(PrintGlobals::gTheLeading, 2.0);
    EXPECT_EQ(AppPrefs::bindings.leading(), 2.0);

    AppPrefs::bindings.setHeadFoot(1, footerValues());
    EXPECT_EQ(headFootPrefsOf(*PrintGlobals::gHeadFoot[1]), footerValues());
    EXPECT_EQ(AppPrefs::bindings.headFoot(1), footerValues());
    EXPECT_EQ(*PrintGlobals::gHeadFoot[0], pSnippetClass()) << "the header is another record";
    EXPECT_EQ(*PrintGlobals::gPrintHeadFoot[1], pSnippetClass()) << "the print-time pair is not the default pair";

    // An entry may be none. Reading it gives empty values, and writing to it creates the record
    // first.
    PrintGlobals::gHeadFoot[0].reset();
    EXPECT_EQ(AppPrefs::bindings.headFoot(0), AppPrefs::HeadFootPrefs()) << "an empty entry reads empty";
    AppPrefs::bindings.setHeadFoot(0, footerValues());
    ASSERT_TRUE(PrintGlobals::gHeadFoot[0].has_value()) << "an empty entry gets a record";
    EXPECT_EQ(PrintGlobals::gHeadFoot[0]->s[0], "\t\tPage #p of ##");

    // Out-of-range writes are ignored and out-of-range reads give empty values. The last check
    // makes sure that -1 did not fall on entry 0.
    AppPrefs::bindings.setHeadFoot(2, AppPrefs::HeadFootPrefs());
    AppPrefs::bindings.setHeadFoot(-1, AppPrefs::HeadFootPrefs());
    EXPECT_EQ(AppPrefs::bindings.headFoot(2), AppPrefs::HeadFootPrefs());
    EXPECT_EQ(AppPrefs::bindings.headFoot(0), footerValues()) << "indexes outside 0 and 1 touch nothing";
}

TEST_F(PrintSettings, TheDefaultPairAndLeadingSurviveThePreferencesFile)
{
    PrintGlobals::installPrefsBindings();
    // A reference to the live record, so the assignments below change the default header itself.
    pSnippetClass &h = *PrintGlobals::gHeadFoot[0];
    h.s[0] = "A Orvella Document\tSection: #s\t#d at #t";
    h.fontName[0] = "Geneva";
    h.fontSize[0] = 9;
    h.fontColor[0] = Color(200, 100, 0);
    h.fontItalic[0] = true;
    h.line = true;
    h.lineWeight = 2;
    setHeadFootPrefs(*PrintGlobals::gHeadFoot[1], footerValues());
    PrintGlobals::gTheLeading = 1.5;
    // Has to be a copy: h refers to the record that setLaunchValues resets below, so comparing
    // against h would compare the record with itself.
    const pSnippetClass savedHeader = h;
    ASSERT_TRUE(AppPrefs::savePrefs());

    // Clears the loaded preferences and the globals, so whatever the checks find must have come
    // from the file. The bindings stay installed, and loadPrefs needs them to hand the values
    // back.
    prefsModule::clear();
    PrintGlobals::setLaunchValues();
    AppPrefs::loadPrefs();
    EXPECT_EQ(*PrintGlobals::gHeadFoot[0], savedHeader);
    EXPECT_EQ(headFootPrefsOf(*PrintGlobals::gHeadFoot[1]), footerValues());
    EXPECT_EQ(PrintGlobals::gTheLeading, 1.5);
    // Removes the file written above so that no later test or run starts with these preferences.
    QFile::remove(prefsModule::folderPath() + QLatin1Char('/') + AppPrefs::prefFilename);
}
