/*
 * Checks a dictionary that remembers insertion order and can be read by key or by position.
 * Missing keys and positions out of range raise different exceptions, and the case-insensitive
 * variant and non-string keys are covered as well.
 */
#include "platform/core/Dictionary.h"

#include <gtest/gtest.h>

namespace {

TEST(Dictionary, KeepsFirstInsertionOrder)
{
    Dictionary<QString, int> d;
    d.setValue("b", 1);
    d.setValue("a", 2);
    d.setValue("c", 3);
    d.setValue("b", 10); // keeps its place
    EXPECT_EQ(d.Count(), 3);
    EXPECT_EQ(d.Keys(), (QList<QString>{"b", "a", "c"}));
    EXPECT_EQ(d.Values(), (QList<int>{10, 2, 3}));
    EXPECT_EQ(d.Key(0), "b");
    EXPECT_EQ(d.Value(0), 10);
    EXPECT_EQ(d.Value("c"), 3);
    EXPECT_FALSE(d.HasKey("B"));

    // Removing the first entry moves "c" from position 2 to 1, so stored positions must be
    // corrected. A key that is added again goes to the end, not to its old place.
    d.Remove("b");
    EXPECT_EQ(d.Keys(), (QList<QString>{"a", "c"}));
    EXPECT_EQ(d.Value("c"), 3); // the index still finds entries after the gap closed
    d.setValue("b", 5);
    EXPECT_EQ(d.Keys(), (QList<QString>{"a", "c", "b"}));
    EXPECT_EQ(d.Value("b"), 5);
}

TEST(Dictionary, MissingKeysAndIndexesThrow)
{
    Dictionary<QString, int> d;
    d.setValue("x", 1);
    EXPECT_THROW(d.Value("y"), KeyNotFoundException);
    EXPECT_THROW(d.Remove("y"), KeyNotFoundException);
    EXPECT_THROW(d.Key(1), OutOfBoundsException);
    // With string keys an integer argument is a position, so this fails as out of bounds and not
    // as a missing key.
    EXPECT_THROW(d.Value(-1), OutOfBoundsException);
    // Lookup returns the given default for a missing key instead of throwing.
    EXPECT_EQ(d.Lookup("y", 7), 7);
    EXPECT_EQ(d.Lookup("x", 7), 1);
    d.Clear();
    EXPECT_EQ(d.Count(), 0);
    EXPECT_FALSE(d.HasKey("x"));
}

TEST(Dictionary, CaseInsensitiveKeys)
{
    CaseInsensitiveDictionary<QString> d;
    d.setValue("Intro", "1");
    d.setValue("INTRO", "2"); // the same key: value replaced, first spelling kept
    d.setValue(u"\u00C9t\u00E9"_qs, "3");
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d.Key(0), "Intro");
    EXPECT_EQ(d.Value("intro"), "2");
    // Case is ignored for accented letters too, not only for ASCII.
    EXPECT_TRUE(d.HasKey(u"\u00E9T\u00C9"_qs));
    d.Remove("iNtRo");
    EXPECT_EQ(d.Keys(), QList<QString>{u"\u00C9t\u00E9"_qs});
}

TEST(Dictionary, ColourAndIntegerKeysCompareExactly)
{
    Dictionary<Color, QString> colours;
    colours.setValue(Color(255, 0, 0), "red");
    // One step apart in red is already a different key.
    colours.setValue(Color(254, 0, 0), "almost");
    colours.setValue(Color(255, 0, 0), "rouge");
    EXPECT_EQ(colours.Count(), 2);
    EXPECT_EQ(colours.Value(Color(255, 0, 0)), "rouge");
    EXPECT_EQ(colours.Value(1), "almost");

    // With integer keys Value takes the key, so positions need ValueAt. Zero is inserted second,
    // which makes the two calls give different entries.
    Dictionary<int, QString> numbers;
    numbers.setValue(5, "five");
    numbers.setValue(0, "zero");
    EXPECT_EQ(numbers.Value(0), "zero");  // by key
    EXPECT_EQ(numbers.ValueAt(0), "five"); // by index
}

} // namespace
