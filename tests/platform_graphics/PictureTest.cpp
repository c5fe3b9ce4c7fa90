#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/ThemeIcons.h"

#include <QBuffer>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Picture, NewPictureIsWhiteWithItsSizeAndDepth)
{
    for (int depth : {8, 16, 32}) {
        auto p = NewPicture(7, 5, depth);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Width(), 7);
        EXPECT_EQ(p->Height(), 5);
        EXPECT_EQ(p->Depth(), depth);
        EXPECT_EQ(p->Pixel(6, 4), Color(255, 255, 255));
        EXPECT_FALSE(p->HasMask());
        EXPECT_EQ(p->Graphics(), p->Graphics());  // one context per picture
    }
    EXPECT_EQ(NewPicture(0, 5, 32), nullptr);
    EXPECT_EQ(NewPicture(5, -1, 32), nullptr);
}

TEST(Picture, CreationCanBeMadeToFailOnce)
{
    Picture::failNextCreation();
    EXPECT_EQ(NewPicture(10, 10, 16), nullptr);
    EXPECT_NE(NewPicture(10, 10, 16), nullptr);
}

TEST(Picture, MaskIsMadeBlackOnFirstUseAndHasNoMask)
{
    auto p = NewPicture(3, 3, 32);
    p->Graphics()->setForeColor(Color(0, 255, 0));
    p->Graphics()->FillRect(0, 0, 3, 3);
    const QImage before = p->toImage();
    Picture *mask = p->Mask();
    ASSERT_TRUE(mask);
    EXPECT_TRUE(p->HasMask());
    EXPECT_EQ(p->Mask(), mask);
    EXPECT_EQ(mask->Width(), 3);
    EXPECT_EQ(mask->Pixel(1, 1), Color(0, 0, 0));
    EXPECT_EQ(mask->Mask(), nullptr);
    EXPECT_EQ(p->toImage(), before);  // an all-black mask changes nothing

    mask->setPixel(1, 1, Color(255, 255, 255));
    EXPECT_EQ(qAlpha(p->toImage().pixel(1, 1)), 0);
    EXPECT_EQ(qAlpha(p->toImage().pixel(0, 0)), 255);
    // The picture's own pixels are kept under the mask.
    EXPECT_EQ(p->Pixel(1, 1), Color(0, 255, 0));
}

TEST(Picture, ToImageFollowsLaterDrawing)
{
    auto p = NewPicture(2, 1, 32);
    p->Mask();
    EXPECT_EQ(qRed(p->toImage().pixel(0, 0)), 255);
    p->Graphics()->FillRect(0, 0, 1, 1);
    EXPECT_EQ(p->toImage().pixel(0, 0), qRgba(0, 0, 0, 255));
    p->Mask()->Graphics()->setForeColor(Color(255, 255, 255));
    p->Mask()->Graphics()->FillRect(0, 0, 1, 1);
    EXPECT_EQ(qAlpha(p->toImage().pixel(0, 0)), 0);
}

TEST(Picture, ImageAlphaBecomesTheMask)
{
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    image.setPixel(1, 0, qRgba(0, 0, 255, 0));
    Picture p(image);
    ASSERT_TRUE(p.HasMask());
    EXPECT_EQ(p.Mask()->Pixel(0, 0), Color(0, 0, 0));
    EXPECT_EQ(p.Mask()->Pixel(1, 0), Color(255, 255, 255));

    QImage opaque(2, 2, QImage::Format_RGB32);
    opaque.fill(Qt::red);
    Picture q(opaque);
    EXPECT_FALSE(q.HasMask());
    EXPECT_EQ(q.Pixel(1, 1), Color(255, 0, 0));
}

TEST(Picture, ResourcesByNameAndNumber)
{
    EXPECT_EQ(Picture::resourcePath(QStringLiteral("arrow")), QStringLiteral(":/pictures/arrow.png"));
    Picture::setResourceRoot(QStringLiteral(ORVELLA_FIXTURES "/graphics"));
    auto named = Picture::fromResource(QStringLiteral("testSwatch"));
    ASSERT_TRUE(named);
    EXPECT_EQ(named->Width(), 3);
    EXPECT_EQ(named->Height(), 2);
    EXPECT_EQ(named->Pixel(0, 0), Color(255, 0, 0));
    EXPECT_EQ(named->Pixel(2, 1), Color(0, 0, 255));
    auto numbered = Picture::fromResource(9140);
    ASSERT_TRUE(numbered);
    EXPECT_EQ(numbered->Pixel(0, 0), Color(0, 128, 0));
    EXPECT_EQ(Picture::fromResource(QStringLiteral("noSuchPicture")), nullptr);
    EXPECT_EQ(Picture::fromResource(QStringLiteral("../pictures/testSwatch")), nullptr);
    Picture::setResourceRoot(QString());
    EXPECT_EQ(Picture::resourceRoot(), QStringLiteral(":"));
}

namespace {

// True when some 2 x 2 block of stored pixels is not of one colour: detail that a picture drawn at
// 1x and enlarged pixel by pixel cannot have.
bool hasDetailBelowOnePixel(const QImage &image)
{
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p)
                return true;
        }
    return false;
}

} // namespace

// A picture of ratio 2 keeps its size in pixels of the picture and stores twice as many each way;
// its context draws at the full resolution; pixel access, the mask and drawing follow the ratio.
TEST(Picture, PicturesAtADevicePixelRatioDrawAtTheFullResolution)
{
    auto p = NewPicture(12, 10, 32, 2);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Width(), 12);
    EXPECT_EQ(p->Height(), 10);
    EXPECT_EQ(p->DevicePixelRatio(), 2);
    EXPECT_EQ(p->image().size(), QSize(24, 20));
    EXPECT_EQ(p->Graphics()->Width(), 12);

    // A circle and a caption: at ratio 2 their edges fall between the picture's pixels.
    Graphics *g = p->Graphics();
    g->setForeColor(Color(0, 0, 0));
    g->FillOval(1, 1, 7, 7);
    g->DrawString(QStringLiteral("ab"), 0, 9);
    EXPECT_TRUE(hasDetailBelowOnePixel(p->image()));
    auto once = NewPicture(12, 10, 32, 1);
    once->Graphics()->FillOval(1, 1, 7, 7);
    EXPECT_EQ(once->image().size(), QSize(12, 10));

    // setPixel covers the whole pixel; Pixel reads it back.
    p->setPixel(11, 0, Color(10, 20, 30));
    for (const QPoint at : {QPoint(22, 0), QPoint(23, 0), QPoint(22, 1), QPoint(23, 1)})
        EXPECT_EQ(p->image().pixel(at), qRgb(10, 20, 30));
    EXPECT_EQ(p->Pixel(11, 0), Color(10, 20, 30));
    EXPECT_EQ(p->image().pixel(21, 0), qRgb(255, 255, 255));

    // The mask has the ratio too: one white mask pixel hides four stored ones.
    Picture *mask = p->Mask();
    EXPECT_EQ(mask->image().size(), QSize(24, 20));
    mask->setPixel(11, 0, Color(255, 255, 255));
    const QImage shown = p->toImage();
    EXPECT_EQ(shown.devicePixelRatio(), 2);
    EXPECT_EQ(qAlpha(shown.pixel(23, 1)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(21, 1)), 255);

    // Drawn into a picture of the same ratio the stored pixels are kept; into one of ratio 1 it
    // covers its own size; a source rectangle is in the picture's pixels.
    auto copy = NewPicture(12, 10, 32, 2);
    copy->Graphics()->DrawPicture(p.get(), 0, 0);
    EXPECT_EQ(copy->image().pixel(3, 9), p->image().pixel(3, 9));
    EXPECT_TRUE(hasDetailBelowOnePixel(copy->image()));
    auto plain = NewPicture(20, 20, 32, 1);
    plain->Graphics()->DrawPicture(p.get(), 0, 0);
    EXPECT_EQ(plain->Pixel(4, 4), Color(0, 0, 0));   // inside the circle
    EXPECT_EQ(plain->Pixel(15, 15), Color(255, 255, 255)); // outside the picture's 12 x 10
    p->setPixel(10, 9, Color(40, 50, 60));
    auto part = NewPicture(2, 2, 32, 2);
    part->Graphics()->DrawPicture(p.get(), 0, 0, 2, 2, 10, 9, 1, 1);
    EXPECT_EQ(part->Pixel(1, 1), Color(40, 50, 60));
    EXPECT_EQ(part->image().pixel(0, 0), qRgb(40, 50, 60));

    // A change of colour reaches every stored pixel, keeping the detail between them.
    copy->changePixels([](Color c) { return Color(255 - c.Red, c.Green, c.Blue); });
    EXPECT_EQ(copy->image().pixel(3, 9), qRgb(255 - qRed(p->image().pixel(3, 9)), qGreen(p->image().pixel(3, 9)),
                                              qBlue(p->image().pixel(3, 9))));
    EXPECT_TRUE(hasDetailBelowOnePixel(copy->image()));
}

// New pictures are made at the screen's ratio; on a screen above 1 a resource's "@2x" drawing is
// taken when there is one, at ratio 2 and the picture's own size.
TEST(Picture, ResourcesAndNewPicturesFollowTheScreensRatio)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/pictures");
    QImage small(2, 1, QImage::Format_RGB32);
    small.fill(Qt::red);
    ASSERT_TRUE(small.save(dir.path() + "/pictures/dot.png"));
    QImage twice(4, 2, QImage::Format_RGB32);
    twice.fill(Qt::blue);
    ASSERT_TRUE(twice.save(dir.path() + "/pictures/dot@2x.png"));
    ASSERT_TRUE(small.save(dir.path() + "/pictures/only.png"));
    Picture::setResourceRoot(dir.path());

    Picture::setScreenRatio(2);
    EXPECT_EQ(NewPicture(3, 3, 32)->DevicePixelRatio(), 2);
    auto sharp = Picture::fromResource(QStringLiteral("dot"));
    ASSERT_TRUE(sharp);
    EXPECT_EQ(sharp->DevicePixelRatio(), 2);
    EXPECT_EQ(sharp->Width(), 2);
    EXPECT_EQ(sharp->Height(), 1);
    EXPECT_EQ(sharp->Pixel(1, 0), Color(0, 0, 255));
    auto only = Picture::fromResource(QStringLiteral("only")); // no 2x drawing: the 1x one
    ASSERT_TRUE(only);
    EXPECT_EQ(only->DevicePixelRatio(), 1);
    EXPECT_EQ(Picture::fromResource(QStringLiteral("dot@2x/..")), nullptr);

    Picture::setScreenRatio(1);
    EXPECT_EQ(NewPicture(3, 3, 32)->DevicePixelRatio(), 1);
    EXPECT_EQ(Picture::fromResource(QStringLiteral("dot"))->Pixel(0, 0), Color(255, 0, 0));
    Picture::setScreenRatio(0);
    EXPECT_EQ(Picture::screenRatio(), 1); // the offscreen test screen
    Picture::setResourceRoot(QString());
}

// A row of buttons takes the theme's icons only when the theme has every one of them.
TEST(ThemeIconsTest, ARowOfIconsComesWhollyFromTheThemeOrNotAtAll)
{
    const QStringList paths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    QIcon::setThemeSearchPaths({QStringLiteral(ORVELLA_FIXTURES "/icons")});
    QIcon::setThemeName(QStringLiteral("plain-test-theme"));
    const auto whole = ThemeIcons::findAll({QStringLiteral("document-open"), QStringLiteral("list-add")}, 16, 16, 2);
    const auto missing = ThemeIcons::findAll({QStringLiteral("document-open"), QStringLiteral("no-such-icon")}, 16, 16, 1);
    // A theme that draws the action only in its one-colour form.
    const auto symbolic = ThemeIcons::find(QStringLiteral("format-text-bold"), 16, 16, 1);
    QIcon::setThemeName(theme);
    QIcon::setThemeSearchPaths(paths);

    ASSERT_TRUE(whole.has_value());
    ASSERT_EQ(whole->size(), 2u);
    const ThemeIcons::Icon &icon = whole->front();
    EXPECT_EQ(icon.masked->Width(), 16);
    EXPECT_EQ(icon.masked->DevicePixelRatio(), 2);
    const QImage shown = icon.masked->toImage();
    EXPECT_EQ(qRed(shown.pixel(shown.width() / 2, shown.height() / 2)), 220);
    EXPECT_EQ(qAlpha(shown.pixel(shown.width() / 2, shown.height() / 2)), 255);
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0) << "the transparent margin stays transparent";
    EXPECT_FALSE(missing.has_value());
    ASSERT_TRUE(symbolic.has_value());
    EXPECT_EQ(qRed(symbolic->masked->toImage().pixel(8, 8)), 220);
}
