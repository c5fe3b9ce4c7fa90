/*
 * Checks colour shading, the length of a common text prefix, and the cutting of a picture strip
 * into an image with its mask.
 */
#include "src/code_editor_engine/util/EditFieldGlobals.h"

#include "platform/graphics/Picture.h"

#include <gtest/gtest.h>

using namespace EditFieldGlobals;

TEST(EditFieldGlobals, ShadingAndCommonPrefixes)
{
    // Each channel stops at its limit by itself: red 10 - 20 becomes 0, while 30 and 50 still drop
    // to 10 and 30.
    EXPECT_EQ(DarkerColor(Color(10, 30, 50), 20), Color(0, 10, 30));
    EXPECT_EQ(DarkerColor(Color(), 50), Color());
    EXPECT_EQ(LighterColor(Color(16, 32, 48), 10), Color(26, 42, 58));
    EXPECT_EQ(LighterColor(Color(240, 240, 240), 20), Color(255, 255, 255));
    struct Case {
        const char *a, *b;
        int n;
    };
    for (const Case &c : {Case{"", "abc", 0}, Case{"abc", "abc", 3}, Case{"Print", "prin", 4}, Case{"abc", "abd", 2},
                          Case{"ab", "abcd", 2}, Case{"x", "y", 0}})
        EXPECT_EQ(LongestCommonPrefixIndex(QLatin1String(c.a), QLatin1String(c.b)), c.n) << c.a << " " << c.b;
    // The count is in characters, not UTF-16 units: the emoji (two units) and the accented letter,
    // matched without regard to case, give 2, not 3.
    EXPECT_EQ(LongestCommonPrefixIndex(QStringLiteral("\U0001F600\u00c9x"), QStringLiteral("\U0001F600\u00e9y")), 2);
}

TEST(EditFieldGlobals, MaskedPictureFromAStrip)
{
    EXPECT_EQ(loadMaskedPicture(nullptr), nullptr);
    Picture strip(16, 11);
    // Columns 0 to 7 hold the image and 8 to 15 the mask, so mask pixel 1 comes from column 9 and
    // pixel 6 from column 14.
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 16; ++x)
            strip.setPixel(x, y, x < 8 ? Color(200, 0, 0) : (x < 12 ? Color() : Color(255, 255, 255)));
    const auto masked = loadMaskedPicture(&strip);
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->Width(), 8);
    EXPECT_EQ(masked->Height(), 11);
    EXPECT_EQ(masked->Pixel(3, 3), Color(200, 0, 0));
    EXPECT_EQ(masked->Mask()->Pixel(1, 1), Color());
    EXPECT_EQ(masked->Mask()->Pixel(6, 1), Color(255, 255, 255));
    const auto trail = BlockFoldedTrailImage();
    ASSERT_TRUE(trail) << "the picture blockFoldedTrailMarker is missing";
    EXPECT_EQ(BlockFoldedTrailImage(), trail);
}
