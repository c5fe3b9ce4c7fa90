// Colour contrast as the desktop's accessibility guidelines measure it, and the nearest legible
// colour to one that is not.

#include "platform/ui/Accessible.h"

#include <gtest/gtest.h>

TEST(Contrast, RatiosOfKnownPairs)
{
    EXPECT_NEAR(Accessible::contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(Accessible::contrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(Accessible::contrastRatio(QColor(0x77, 0x77, 0x77), QColor(0x77, 0x77, 0x77)), 1.0, 1e-9);
    // The guidelines' own example: #767676 on white is the lightest grey that passes.
    EXPECT_GE(Accessible::contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.5);
    EXPECT_LT(Accessible::contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.5);
}

TEST(Contrast, AnIllegibleColourMovesJustFarEnough)
{
    const struct {
        QColor fore, back;
    } cases[] = {
        {QColor(0xbe, 0xbe, 0xbe), QColor(0xef, 0xef, 0xef)}, // a light desktop's greyed text
        {QColor(0x55, 0x55, 0x55), QColor(0x2d, 0x2d, 0x2d)}, // a dark one's
        {QColor(0xff, 0x80, 0x80), Qt::white},
    };
    for (const auto &c : cases) {
        const QColor legible = Accessible::legibleOn(c.fore, c.back);
        EXPECT_GE(Accessible::contrastRatio(legible, c.back), 4.5) << c.fore.name().toStdString();
        EXPECT_LT(Accessible::contrastRatio(legible, c.back), 4.7) << "no further than needed";
    }
    // A colour that passes stays as it is.
    EXPECT_EQ(Accessible::legibleOn(Qt::black, Qt::white), QColor(Qt::black));
}
