/*
 * Checks the random draws and the rounding function. Rnd takes its numbers from one shared
 * RandomSource, which hands out preset values first and then goes on with its generator; the
 * fixture resets it after each test so that seeds and leftover values don't reach the next.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class RandomTest : public ::testing::Test {
protected:
    void TearDown() override { RandomSource::instance().reset(); }
};

TEST_F(RandomTest, DrawsStayInTheUnitIntervalAndVary)
{
    // Each starts at the opposite end, so the first draw replaces both.
    double lowest = 1, highest = 0;
    for (int i = 0; i < 10000; ++i) {
        const double r = Rnd();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    // With even draws, the chance that 10000 of them all miss a hundredth of the interval is
    // negligible.
    EXPECT_LT(lowest, 0.01);
    EXPECT_GT(highest, 0.99);
}

TEST_F(RandomTest, SeedRepeatsTheSequenceAndValuesComeFirst)
{
    RandomSource &source = RandomSource::instance();
    source.seed(42);
    const double a = Rnd(), b = Rnd();
    source.seed(42);
    EXPECT_EQ(Rnd(), a);
    EXPECT_EQ(Rnd(), b);

    source.seed(42);
    // Preset values must not use up the generator: after both are drawn, the next number is still
    // the first of seed 42.
    ASSERT_TRUE(source.setValues({0.0, 0.999}));
    EXPECT_EQ(Rnd(), 0.0);
    EXPECT_EQ(Rnd(), 0.999);
    EXPECT_EQ(Rnd(), a); // then the seeded generator again
}

TEST_F(RandomTest, ValuesOutsideTheIntervalAreRefused)
{
    RandomSource &source = RandomSource::instance();
    ASSERT_TRUE(source.setValues({0.25}));
    // One bad value refuses the whole list, although 0.5 alone would do. The upper end 1.0 is
    // itself outside.
    EXPECT_FALSE(source.setValues({0.5, 1.0}));
    EXPECT_FALSE(source.setValues({-0.1}));
    // NaN compares false with both bounds, so a test for "too small or too large" would let it
    // through.
    EXPECT_FALSE(source.setValues({std::numeric_limits<double>::quiet_NaN()}));
    EXPECT_EQ(Rnd(), 0.25); // the refused lists changed nothing
}

TEST_F(RandomTest, RoundGoesToTheNearestWithHalvesAwayFromZero)
{
    struct Case { double in, out; };
    const Case cases[] = {{2.4, 2}, {2.5, 3}, {2.6, 3}, {-2.5, -3}, {-2.4, -2}, {0.49999, 0}, {9999.5, 10000}};
    for (const Case &c : cases)
        EXPECT_EQ(Round(c.in), c.out) << c.in;
    // NaN is unequal even to itself, so it can't be checked with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(Round(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(Round(-std::numeric_limits<double>::infinity()), -std::numeric_limits<double>::infinity());
}

} // namespace
