/*
 * Checks that colours clamp and compare by component, and that each exception class can be caught
 * as RuntimeException while keeping its own type name.
 */
#include "platform/core/Color.h"
#include "platform/core/RuntimeException.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(Color, ComponentsAndClamping)
{
    // Being constexpr, the clamping must also work at compile time: 300 becomes 255 and -5 becomes
    // 0.
    constexpr Color c = RGB(300, -5, 128);
    EXPECT_EQ(c.Red, 255);
    EXPECT_EQ(c.Green, 0);
    EXPECT_EQ(c.Blue, 128);
    EXPECT_EQ(Color(1, 2, 3), RGB(1, 2, 3));
    EXPECT_NE(Color(1, 2, 3), Color(3, 2, 1));
    // The hash must depend on the order of the components, or mirrored colours would collide.
    EXPECT_NE(qHash(Color(1, 2, 3)), qHash(Color(3, 2, 1)));
    EXPECT_EQ(Color(), Color(0, 0, 0));
}

TEST(RuntimeException, CarriesMessageNumberAndClass)
{
    // Wrapping each throw in a function lets one loop raise them all inside the same try block.
    struct Case { std::function<void()> raise; const char *type; };
    const Case cases[] = {
        {[] { throw RuntimeException("boom", 7); }, "RuntimeException"},
        {[] { throw NilObjectException(); }, "NilObjectException"},
        {[] { throw OutOfBoundsException(); }, "OutOfBoundsException"},
        {[] { throw KeyNotFoundException(); }, "KeyNotFoundException"},
        {[] { throw RegExException("bad"); }, "RegExException"},
    };
    for (const Case &c : cases) {
        try {
            c.raise();
            // Reached only when raise returns normally.
            ADD_FAILURE() << c.type << " not thrown";
        } catch (const RuntimeException &e) {
            EXPECT_EQ(e.typeName(), c.type);
            EXPECT_FALSE(e.Message().isEmpty());
            EXPECT_STREQ(e.what(), e.Message().toStdString().c_str());
        }
    }
    RuntimeException e("first", 3);
    EXPECT_EQ(e.ErrorNumber(), 3);
    e.setMessage("second");
    e.setErrorNumber(4);
    // The text behind what() must follow setMessage and not stay at the one given on construction.
    EXPECT_STREQ(e.what(), "second");
    EXPECT_EQ(e.ErrorNumber(), 4);
}

} // namespace
