#include "platform/graphics/FontTable.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/testing/FontsConf.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const char *const kDejaVu = "/usr/share/fonts/truetype/dejavu";

// The folder of the Liberation fonts; empty when they are not installed.
QString liberationFolder()
{
    QString liberation;
    for (const char *folder : {"/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/liberation2"})
        if (QDir(QString::fromLatin1(folder)).exists())
            liberation = QString::fromLatin1(folder);
    return liberation;
}

// The families of a machine with only the fonts in these folders: a fonts.conf of the test's own
// that keeps the system's substitution rules (conf.d) but not its font folders.
class FontTableTest : public ::testing::Test {
protected:
    void TearDown() override { FontTable::setTestConfiguration(QString()); }

    bool useFonts(const QStringList &folders)
    {
        const QString conf = writeFontsConf(dir_, folders);
        return !conf.isEmpty() && FontTable::setTestConfiguration(conf);
    }

    QTemporaryDir dir_;
};

struct Case {
    const char *name;
    const char *family;
};

void expectFamilies(const std::vector<Case> &cases)
{
    for (const Case &c : cases)
        EXPECT_EQ(FontTable::family(QString::fromLatin1(c.name)), QString::fromLatin1(c.family)) << c.name;
}

TEST_F(FontTableTest, OnlyDejaVuInstalledTheClassicNamesMapToTheirKind)
{
    if (!QDir(QString::fromLatin1(kDejaVu)).exists())
        GTEST_SKIP() << "no DejaVu fonts in " << kDejaVu;
    ASSERT_TRUE(useFonts({QString::fromLatin1(kDejaVu)}));
    expectFamilies({
        {"Monaco", "DejaVu Sans Mono"},     {"monaco", "DejaVu Sans Mono"},
        {"Courier", "DejaVu Sans Mono"},    {"Courier New", "DejaVu Sans Mono"},
        {"Geneva", "DejaVu Sans"},          {"geneva", "DejaVu Sans"},
        {"Helvetica", "DejaVu Sans"},       {"Chicago", "DejaVu Sans"},
        {"Lucida Grande", "DejaVu Sans"},   {"Arial", "DejaVu Sans"},
        {"Times", "DejaVu Serif"},          {"Times New Roman", "DejaVu Serif"},
        {"New York", "DejaVu Serif"},       {"DejaVu Serif", "DejaVu Serif"},
        // An installed family of several faces is itself, not the family its faces list first.
        {"DejaVu Sans Condensed", "DejaVu Sans Condensed"},
        {"dejavu sans mono", "DejaVu Sans Mono"},
        // Any other name: what fontconfig draws for it, its default sans-serif.
        {"Some Unknown Face", "DejaVu Sans"},
        // A name stored with a foundry suffix is its family.
        {"DejaVu Serif [PfEd]", "DejaVu Serif"},
    });
    const QFontInfo mono(FontTable::font(QStringLiteral("Monaco"), 12));
    EXPECT_EQ(mono.family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_TRUE(mono.fixedPitch());
}

TEST_F(FontTableTest, WithLiberationTheMetricAliasesWin)
{
    const QString liberation = liberationFolder();
    if (liberation.isEmpty() || !QDir(QString::fromLatin1(kDejaVu)).exists())
        GTEST_SKIP() << "Liberation fonts (fonts-liberation) are not installed";
    ASSERT_TRUE(useFonts({QString::fromLatin1(kDejaVu), liberation}));
    expectFamilies({
        {"Times", "Liberation Serif"},     {"Times New Roman", "Liberation Serif"},
        {"Helvetica", "Liberation Sans"},  {"Arial", "Liberation Sans"},
        {"Courier", "Liberation Mono"},    {"Courier New", "Liberation Mono"},
        // No metric twin: the kind, as fontconfig prefers it.
        {"Monaco", FontTable::family(QStringLiteral("monospace")).toLatin1().constData()},
        {"DejaVu Sans", "DejaVu Sans"},
    });
    EXPECT_NE(FontTable::family(QStringLiteral("Monaco")), FontTable::family(QStringLiteral("Geneva")));
}

// A context keeps the fonts of the styles it has used; a new configuration still reaches it: the
// style set again measures as a new context measures it.
TEST_F(FontTableTest, AContextThatKeptItsFontsSeesANewConfiguration)
{
    const QString liberation = liberationFolder();
    if (liberation.isEmpty() || !QDir(QString::fromLatin1(kDejaVu)).exists())
        GTEST_SKIP() << "Liberation fonts (fonts-liberation) are not installed";
    const QString text = QStringLiteral("Measured in the family the name stands for");
    auto freshWidth = [&] {
        Picture picture(10, 10);
        Graphics &fresh = *picture.Graphics();
        fresh.setTextFont(QStringLiteral("Times"));
        fresh.setTextSize(14);
        return fresh.StringWidth(text);
    };
    ASSERT_TRUE(useFonts({QString::fromLatin1(kDejaVu)}));
    Picture picture(10, 10);
    Graphics &kept = *picture.Graphics();
    kept.setTextSize(14);
    kept.setTextFont(QStringLiteral("Times"));
    const double dejaVu = kept.StringWidth(text);
    EXPECT_EQ(dejaVu, freshWidth());

    ASSERT_TRUE(useFonts({QString::fromLatin1(kDejaVu), liberation}));
    kept.setTextFont(QStringLiteral("Geneva"));
    kept.setTextFont(QStringLiteral("Times"));
    const double now = kept.StringWidth(text);
    EXPECT_NE(now, dejaVu);
    EXPECT_EQ(now, freshWidth());
}

TEST_F(FontTableTest, AConfigurationThatCannotBeLoadedKeepsTheSystems)
{
    const QString before = FontTable::family(QStringLiteral("Monaco"));
    EXPECT_FALSE(FontTable::setTestConfiguration(dir_.filePath(QStringLiteral("missing.conf"))));
    EXPECT_EQ(FontTable::family(QStringLiteral("Monaco")), before);
}

TEST(FontTable, SystemNamesAreTheUiFonts)
{
    for (const char *name : {"System", "SmallSystem", "system", ""}) {
        const QString family = FontTable::family(QString::fromLatin1(name));
        EXPECT_FALSE(family.isEmpty()) << name;
        EXPECT_TRUE(QFontDatabase::hasFamily(family)) << name << ": " << family.toStdString();
    }
    // Whatever the machine has, the classic monospace name draws a fixed-pitch installed family.
    const QString mono = FontTable::family(QStringLiteral("Monaco"));
    EXPECT_TRUE(QFontDatabase::hasFamily(mono)) << mono.toStdString();
    EXPECT_TRUE(QFontInfo(FontTable::font(QStringLiteral("Monaco"), 12)).fixedPitch());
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

} // namespace
