#include "platform/graphics/FontTable.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

TEST(FontTable, ClassicNamesMapToInstalledFamilies)
{
    struct Case {
        const char *name;
        const char *family;
    };
    const Case cases[] = {
        {"Monaco", "DejaVu Sans Mono"},     {"monaco", "DejaVu Sans Mono"},
        {"Courier", "DejaVu Sans Mono"},    {"Courier New", "DejaVu Sans Mono"},
        {"Geneva", "DejaVu Sans"},          {"geneva", "DejaVu Sans"},
        {"Helvetica", "DejaVu Sans"},       {"Chicago", "DejaVu Sans"},
        {"Lucida Grande", "DejaVu Sans"},   {"Arial", "DejaVu Sans"},
        {"Times", "DejaVu Serif"},          {"Times New Roman", "DejaVu Serif"},
        {"New York", "DejaVu Serif"},       {"DejaVu Serif", "DejaVu Serif"},
        {"Some Unknown Face", "Some Unknown Face"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FontTable::family(QString::fromLatin1(c.name)), QString::fromLatin1(c.family))
            << c.name;
    }
}

TEST(FontTable, SystemNamesAreTheUiFonts)
{
    for (const char *name : {"System", "SmallSystem", "system", ""}) {
        const QString family = FontTable::family(QString::fromLatin1(name));
        EXPECT_FALSE(family.isEmpty()) << name;
        EXPECT_TRUE(QFontDatabase::hasFamily(family)) << name << ": " << family.toStdString();
    }
    const QFontInfo mono(FontTable::font(QStringLiteral("Monaco"), 12));
    EXPECT_EQ(mono.family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_TRUE(mono.fixedPitch());
}

TEST(FontTable, SizesAreWholePixelsWithDefaultsForZero)
{
    struct Case {
        const char *name;
        double size;
        int pixels;
    };
    const Case cases[] = {
        {"Geneva", 9, 9},      {"Geneva", 0, 12},      {"System", 0, 12}, {"SmallSystem", 0, 10},
        {"smallsystem", 0, 10}, {"Monaco", 12.4, 12},  {"Monaco", 12.5, 13}, {"Times", -3, 1},
        {"Times", 100000, 4096},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FontTable::pixelSize(QString::fromLatin1(c.name), c.size), c.pixels)
            << c.name << " " << c.size;
    const QFont f = FontTable::font(QStringLiteral("Geneva"), 9, true, true, true);
    EXPECT_EQ(f.pixelSize(), 9);
    EXPECT_TRUE(f.bold());
    EXPECT_TRUE(f.italic());
    EXPECT_TRUE(f.underline());
}
