#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"

#include <QBuffer>
#include <QImage>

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
