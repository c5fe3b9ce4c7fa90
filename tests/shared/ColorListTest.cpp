/*
 * Builds the shared colour tables from tab-separated list texts and checks the lookups,
 * conversions and choosers that read them. buildColorList fills two global tables, one keyed by
 * name and one by colour, so a test that depends on their content starts with its own build call.
 * Black holds index 0 of the name table whether the list names it or not. The index one past the
 * last name stands for the custom colour, and choosing it opens a picker.
 */
#include "src/shared/ColorList.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"

#include "platform/testing/TestResponder.h"

#include "tests/shared/QtPrinters.h"

#include <gtest/gtest.h>

using namespace GlobalsModule;

TEST(ColorList, EmptyListGivesBlackThenTheDefaultList)
{
    buildColorList(QString());
    ASSERT_GT(gColorByName.Count(), 1);
    EXPECT_EQ(gColorByName.Key(0), "Black");
    EXPECT_EQ(gColorByName.Value(0), Color(0, 0, 0));
    // The counts agree only while no two names in the default list share a colour, since the table
    // by value holds one entry per colour.
    EXPECT_EQ(gColorByName.Count(), gColorByValue.Count());
}

TEST(ColorList, EntryForms)
{
    struct Row {
        const char *list;
        int entries; // including Black
        const char *name;
        Color colour;
    };
    // Tabs part the entries and a single # parts name from colour. An entry with no # or with two
    // of them is dropped, and empty pieces between tabs add nothing, so those rows still count 2.
    const Row rows[] = {
        {"Red#FF0000", 2, "Red", Color(255, 0, 0)},
        {"Red#255,0,0", 2, "Red", Color(255, 0, 0)},
        {"Teal#008080", 2, "teal", Color(0, 128, 128)}, // names compare ignoring case
        {"Odd#FFFF", 2, "Odd", Color(0, 0, 0)},          // four hex digits give black
        {"Two#1,2", 2, "Two", Color(0, 0, 0)},           // two decimal parts give black
        {"NoHash\tRed#FF0000", 2, "Red", Color(255, 0, 0)},
        {"A#B#C\tRed#FF0000", 2, "Red", Color(255, 0, 0)},
        {"\t\tRed#FF0000\t", 2, "Red", Color(255, 0, 0)},
        {"Black#FF0000", 1, "Black", Color(255, 0, 0)}, // an entry named Black replaces its value
    };
    for (const Row &row : rows) {
        buildColorList(row.list);
        EXPECT_EQ(gColorByName.Count(), row.entries) << row.list;
        EXPECT_EQ(returnColor(row.name), row.colour) << row.list;
        EXPECT_EQ(gColorByName.Key(0), "Black") << row.list;
    }
}

TEST(ColorList, HexAndDecimalConversions)
{
    EXPECT_EQ(colorToHex(Color(10, 0, 255)), "0A00FF");
    EXPECT_EQ(hexToColor(colorToHex(Color(10, 0, 255))), Color(10, 0, 255));
    EXPECT_EQ(hexToColor("0a00ff"), Color(10, 0, 255));
    // A leading # is not stripped here; it spoils the conversion and the result equals a
    // default-made Color.
    EXPECT_EQ(hexToColor("#0A00FF"), Color());
    EXPECT_EQ(hexToColor("ZZ0000"), Color(0, 0, 0));
    EXPECT_EQ(stringToColor("1,2,3"), Color(1, 2, 3));
    EXPECT_EQ(stringToColor("1,2,3,4"), Color());
    // Parts are held to 0 through 255 and read as far as the number goes: 300 gives 255, -5 gives
    // 0 and 7x gives 7.
    EXPECT_EQ(stringToColor("300,-5,7x"), Color(255, 0, 7));
    EXPECT_EQ(convertColorString("12,34,56"), Color(12, 34, 56));
    EXPECT_EQ(convertColorString("0C2238"), Color(12, 34, 56));
    EXPECT_EQ(convertColorString(""), Color());
}

TEST(ColorList, IndexAndNameLookups)
{
    buildColorList("Red#FF0000\tGreen#00FF00");
    const int n = gColorByName.Count();
    ASSERT_EQ(n, 3);
    EXPECT_EQ(returnColorName(0), "Black");
    EXPECT_EQ(returnColorName(2), "Green");
    EXPECT_EQ(returnColorName(n), "Custom Color");
    EXPECT_EQ(returnColorName(-1), "Custom Color");
    EXPECT_EQ(returnColorName(Color(0, 255, 0)), "Green");
    EXPECT_EQ(returnColorName(Color(1, 2, 3)), "Custom Color");
    EXPECT_EQ(returnColorMenuItem(Color(255, 0, 0)), 1);
    EXPECT_EQ(returnColorMenuItem(Color(1, 2, 3)), n);
    EXPECT_EQ(returnColor("Purple"), Color());
    EXPECT_EQ(chooseColor("Green", Color(9, 9, 9)), Color(0, 255, 0));
    EXPECT_EQ(chooseColor(1, Color(9, 9, 9)), Color(255, 0, 0));
    // Black is left out when the tables are turned back into list text.
    EXPECT_EQ(colorListText(), "Red#FF0000\tGreen#00FF00");
}

TEST(ColorList, OnlyBlackGivesBlackAndCustom)
{
    buildColorList("nothing here");
    EXPECT_EQ(gColorByName.Count(), 1);
    EXPECT_EQ(returnColorName(0), "Black");
    EXPECT_EQ(returnColorName(1), "Custom Color");
}

TEST(ColorList, OneColourUnderTwoNamesStaysInsideEachTable)
{
    buildColorList("Red#FF0000\tScarlet#FF0000\tBlue#0000FF");
    EXPECT_EQ(gColorByName.Count(), 4);
    // Red and Scarlet share one entry by value, and the later name wins the lookup below.
    EXPECT_EQ(gColorByValue.Count(), 3);
    EXPECT_EQ(returnColorName(Color(255, 0, 0)), "Scarlet");
    EXPECT_EQ(returnColorName(3), "Custom Color") << "past the end of gColorByValue";
    EXPECT_EQ(chooseColor(3, Color(1, 1, 1)), Color()) << "no picker for an index below N";
}

TEST(ColorList, CustomColourOpensThePicker)
{
    buildColorList("Red#FF0000");
    TestResponder responder;
    // The answers are used up in this order, one for each picker that opens.
    responder.chooseColor(Color(1, 2, 3)).cancel().chooseColor(Color(4, 5, 6));
    EXPECT_EQ(chooseColor("Custom Color", Color(7, 7, 7)), Color(1, 2, 3));
    EXPECT_EQ(chooseColor("Custom Color", Color(7, 7, 7)), Color(7, 7, 7)) << "cancel gives the start";
    EXPECT_EQ(gReturnColor, Color(7, 7, 7));
    EXPECT_EQ(chooseColor(gColorByName.Count(), Color(8, 8, 8)), Color(4, 5, 6));
    // Three pickers for three calls: the cancelled one counts as shown too.
    ASSERT_EQ(responder.shown().size(), 3);
    EXPECT_EQ(responder.shown().at(0).prompt, "Please select a color.");
}
