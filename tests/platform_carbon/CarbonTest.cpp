/*
 * Checks the Carbon-style calls for rectangles, system answers, theme drawing, patterns, drag
 * images and window marks. Drawing is tested by painting into off-screen pictures and reading
 * single pixels back, inside and just outside the area. Expected colours come from the
 * application's palette at run time, so they follow the theme in use. The system answers, the
 * theme background, the picture resource root and the palette are shared by the whole process, so
 * a test that overrides an answer or the palette must undo it before it ends.
 */
#include "platform/carbon/Appearance.h"
#include "platform/carbon/CarbonTypes.h"
#include "platform/carbon/DragImage.h"
#include "platform/carbon/Gestalt.h"
#include "platform/carbon/QuickDraw.h"
#include "platform/carbon/SystemColors.h"
#include "platform/carbon/WindowModified.h"
#include "platform/graphics/FontTable.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Accessible.h"
#include "platform/ui/Window.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

using namespace Carbon;

namespace {

// Pixels that no drawing has touched are expected to be this white, which is how the tests see
// that a call stayed inside its rectangle.
const Color kWhite(255, 255, 255);

// Reads the palette anew at each call, so an expectation follows a palette that was changed in the
// middle of a test.
Color paletteColor(QPalette::ColorGroup group, QPalette::ColorRole role)
{
    const QColor c = QGuiApplication::palette().color(group, role);
    return Color(c.red(), c.green(), c.blue());
}

// Goes through SetRect so that coordinates are clamped on the way in. Right and bottom are
// exclusive: (5, 2, 15, 12) covers columns 5 to 14 and rows 2 to 11.
Rect rect(int left, int top, int right, int bottom)
{
    Rect r;
    SetRect(r, left, top, right, bottom);
    return r;
}

// A window that is laid out but kept invisible, so its mark can be tested without anything
// appearing on the screen. The constructor applies the settings, so a plain declaration gives a
// usable window.
struct ModifiableWindow : Window {
    ModifiableWindow()
    {
        WindowSpec settings;
        settings.Title = QStringLiteral("Untitled");
        settings.Visible = false;
        applyLayout(settings);
    }
};

} // namespace

TEST(CarbonRect, SetAndOffsetClampToSixteenBits)
{
    Rect r = rect(1, 2, 30, 40);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.width(), 29);
    EXPECT_EQ(r.height(), 38);
    // Moving shifts both edges of each axis, so the width of 29 and the height of 38 must survive.
    OffsetRect(r, -1, -2);
    EXPECT_EQ(r, rect(0, 0, 29, 38));
    // Values out of range stop at the nearest limit. If they wrapped around instead, -40000 would
    // turn into 25536 and the left edge would land to the right of the right edge.
    EXPECT_EQ(rect(-40000, 0, 40000, 1), rect(-32768, 0, 32767, 1));
    // A width of zero is enough to make it empty, although the height is 4.
    EXPECT_TRUE(rect(5, 5, 5, 9).isEmpty());
}

TEST(CarbonGestalt, AnswersTheSystemAndThemeVersions)
{
    qint32 answer = 0;
    ASSERT_TRUE(Gestalt(QStringLiteral("sysv"), answer));
    EXPECT_EQ(answer, 0x1099);  // counts as a system with the modern appearance (>= 0x1000)
    // The selector is found whatever the case of its letters.
    ASSERT_TRUE(Gestalt(QStringLiteral("SYSV"), answer));
    EXPECT_EQ(answer, 0x1099);
    ASSERT_TRUE(Gestalt(QStringLiteral("apvr"), answer));
    EXPECT_GE(answer, 0x110);
    // The 7 is a marker: an unknown selector must return false and leave the caller's variable
    // alone.
    answer = 7;
    EXPECT_FALSE(Gestalt(QStringLiteral("zzzz"), answer));
    EXPECT_EQ(answer, 7);
}

TEST(CarbonGestalt, TestsCanChangeTheAnswers)
{
    qint32 answer = 0;
    // One below the 0x110 that the test above demands as a minimum, so an override left in place
    // would make that test fail.
    setGestaltAnswer(QStringLiteral("apvr"), 0x10F);
    // An empty optional takes the answer away, so the selector then fails like an unknown one. The
    // mixed spelling must reach the same entry as "sysv".
    setGestaltAnswer(QStringLiteral("SysV"), std::nullopt);
    ASSERT_TRUE(Gestalt(QStringLiteral("apvr"), answer));
    EXPECT_EQ(answer, 0x10F);
    EXPECT_FALSE(Gestalt(QStringLiteral("sysv"), answer));
    resetGestaltAnswers();
    ASSERT_TRUE(Gestalt(QStringLiteral("sysv"), answer));
    EXPECT_EQ(answer, 0x1099);
}

TEST(CarbonTheme, EraseRectPaintsTheToolbarBackground)
{
    auto p = NewPicture(30, 20, 32);
    Graphics *g = p->Graphics();
    // A colour unlike both the background and white, so that EraseRect can be seen to put it back
    // after painting.
    g->setForeColor(Color(1, 2, 3));
    // The brush is remembered outside any graphics context; the later EraseRect picks it up from
    // there.
    EXPECT_EQ(SetThemeBackground(kThemeBrushToolbarBackground, 32, true), noErr);
    const Color background = paletteColor(QPalette::Active, QPalette::Window);
    EXPECT_EQ(themeBackground(), background);
    EraseRect(*g, rect(5, 2, 15, 12));
    // The first two pixels are opposite corners of the rectangle; the next two lie one column
    // beyond its right and left edges.
    EXPECT_EQ(p->Pixel(5, 2), background);
    EXPECT_EQ(p->Pixel(14, 11), background);
    EXPECT_EQ(p->Pixel(15, 11), kWhite);
    EXPECT_EQ(p->Pixel(4, 2), kWhite);
    EXPECT_EQ(g->ForeColor(), Color(1, 2, 3));  // the context's colour is left as it was

    // An unknown brush is refused and the background chosen before stays in force.
    EXPECT_EQ(SetThemeBackground(9999, 32, true), paramErr);
    EXPECT_EQ(themeBackground(), background);
}

TEST(CarbonTheme, SeparatorIsAGrooveDarkerWhenActive)
{
    Color dark;
    Color light;
    themeSeparatorColors(kThemeStateActive, dark, light);
    Color inactiveDark;
    Color inactiveLight;
    themeSeparatorColors(kThemeStateInactive, inactiveDark, inactiveLight);
    EXPECT_NE(dark, light);
    EXPECT_NE(dark, inactiveDark);
    // The sum of the components serves as a rough brightness. The inactive dark colour may equal
    // the active one in this sum, but the check above still requires the colours to differ.
    auto brightness = [](Color c) { return c.Red + c.Green + c.Blue; };
    EXPECT_LT(brightness(dark), brightness(light));
    EXPECT_GE(brightness(inactiveDark), brightness(dark));

    // Vertical: a tall rectangle gets two centred columns over its whole height.
    auto p = NewPicture(20, 50, 32);
    // The rectangle is 14 wide, so the two columns start at 2 + (14 - 2) / 2 = 8: dark in column
    // 8, light in column 9, over rows 6 to 45.
    DrawThemeSeparator(*p->Graphics(), rect(2, 6, 16, 46), kThemeStateActive);
    EXPECT_EQ(p->Pixel(8, 6), dark);
    EXPECT_EQ(p->Pixel(8, 45), dark);
    EXPECT_EQ(p->Pixel(9, 20), light);
    EXPECT_EQ(p->Pixel(8, 5), kWhite);
    EXPECT_EQ(p->Pixel(8, 46), kWhite);
    EXPECT_EQ(p->Pixel(7, 20), kWhite);
    EXPECT_EQ(p->Pixel(10, 20), kWhite);

    // Horizontal: the bar's 2-pixel strip, dark above light.
    auto q = NewPicture(40, 10, 32);
    // Wider than tall, so the groove lies flat and its two rows, 5 and 6, fill the height exactly.
    DrawThemeSeparator(*q->Graphics(), rect(0, 5, 40, 7), kThemeStateInactive);
    EXPECT_EQ(q->Pixel(0, 5), inactiveDark);
    EXPECT_EQ(q->Pixel(39, 5), inactiveDark);
    EXPECT_EQ(q->Pixel(20, 6), inactiveLight);
    EXPECT_EQ(q->Pixel(20, 4), kWhite);
    EXPECT_EQ(q->Pixel(20, 7), kWhite);
}

TEST(CarbonTheme, ThemeFonts)
{
    // The classic name is not expected as it stands: it is first translated by FontTable::family,
    // the same mapping the theme font must go through.
    struct Case {
        ThemeFontID id;
        const char *classic;
        int size;
        quint8 style;
    };
    const Case cases[] = {
        {kThemeSystemFont, "System", 12, 0},
        {kThemeSmallSystemFont, "SmallSystem", 10, 0},
        {kThemeSmallEmphasizedSystemFont, "SmallSystem", 10, kStyleBold},
        {kThemeViewsFont, "SmallSystem", 10, 0},
        {kThemeMenuItemFont, "System", 12, 0},
    };
    for (const Case &c : cases) {
        QString name;
        qint16 size = 0;
        // No case expects 99, so a call that forgot to write the style would be noticed.
        quint8 style = 99;
        ASSERT_EQ(GetThemeFont(c.id, -1, name, size, style), noErr) << c.id;
        EXPECT_EQ(name, FontTable::family(QString::fromLatin1(c.classic))) << c.id;
        EXPECT_FALSE(name.isEmpty());
        EXPECT_EQ(size, c.size) << c.id;
        EXPECT_EQ(style, c.style) << c.id;
    }
    QString name = QStringLiteral("kept");
    qint16 size = 3;
    quint8 style = 4;
    // An unknown font id must leave the caller's name and size as they were.
    EXPECT_EQ(GetThemeFont(999, -1, name, size, style), paramErr);
    EXPECT_EQ(name, QStringLiteral("kept"));
    EXPECT_EQ(size, 3);
}

TEST(CarbonTheme, ThemeTextColors)
{
    // Names the palette entry each theme colour is taken from. Inactive text uses the disabled
    // group, and a pressed button uses the button's text colour instead of the window's.
    struct Case {
        ThemeTextColor id;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    };
    const Case cases[] = {
        {kThemeTextColorDialogActive, QPalette::Active, QPalette::WindowText},
        {kThemeTextColorDialogInactive, QPalette::Disabled, QPalette::WindowText},
        {kThemeTextColorBevelButtonActive, QPalette::Active, QPalette::WindowText},
        {kThemeTextColorBevelButtonInactive, QPalette::Disabled, QPalette::WindowText},
        {kThemeTextColorBevelButtonPressed, QPalette::Active, QPalette::ButtonText},
    };
    for (const Case &c : cases) {
        RGBColor rgb;
        ASSERT_EQ(GetThemeTextColor(c.id, 32, true, rgb), noErr) << c.id;
        Color expected = paletteColor(c.group, c.role);
        // The greyed text is kept legible on the window's background.
        if (c.group == QPalette::Disabled) {
            // The background is taken from the active group although the text is disabled, so the
            // expectation must mix the two groups in the same way.
            const QPalette p = QGuiApplication::palette();
            const QColor legible = Accessible::legibleOn(p.color(QPalette::Disabled, QPalette::WindowText),
                                                         p.color(QPalette::Active, QPalette::Window));
            EXPECT_GE(Accessible::contrastRatio(legible, p.color(QPalette::Active, QPalette::Window)), 4.5);
            expected = Color(legible.red(), legible.green(), legible.blue());
        }
        // The caller's conversion: each 16-bit component divided by 256.
        EXPECT_EQ(Color(rgb.red / 256, rgb.green / 256, rgb.blue / 256), expected) << c.id;
        // Multiplying by 257 repeats the byte in both halves: 255 becomes 65535 and 0x12 becomes
        // 0x1212. Dividing by 256 then gives the original byte back.
        EXPECT_EQ(rgb.red, expected.Red * 257);
    }
    RGBColor untouched {1, 2, 3};
    EXPECT_EQ(GetThemeTextColor(0, 32, true, untouched), paramErr);
    EXPECT_EQ(untouched, (RGBColor {1, 2, 3}));
}

TEST(CarbonQuickDraw, PatternsTileFromTheRectangleCorner)
{
    EXPECT_EQ(GetPixPat(128), nullptr);  // not among the compiled-in resources
    // The root is needed only while the pattern is loaded. It is cleared before the fill below, so
    // the handle must carry its own pixels.
    Picture::setResourceRoot(QStringLiteral(ORVELLA_FIXTURES "/graphics"));
    PixPatHandle pattern = GetPixPat(128);  // a 2 x 2 checkerboard, black at (0, 0)
    Picture::setResourceRoot(QString());
    ASSERT_TRUE(pattern);
    EXPECT_EQ(GetPixPat(1), nullptr);

    auto p = NewPicture(12, 12, 32);
    FillCRect(*p->Graphics(), rect(3, 3, 8, 6), pattern);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= 3 && x < 8 && y >= 3 && y < 6;
            // Counted from the rectangle's corner: (3, 3) gives 0 and is black, (4, 3) gives 1 and
            // stays white.
            const bool black = inside && (x - 3 + y - 3) % 2 == 0;
            EXPECT_EQ(p->Pixel(x, y), black ? Color(0, 0, 0) : kWhite) << x << "," << y;
        }
    // Disposing also clears the caller's handle, so the fill that follows receives null. Had it
    // still drawn, the checkerboard would have blackened (0, 0).
    DisposePixPat(pattern);
    EXPECT_EQ(pattern, nullptr);
    FillCRect(*p->Graphics(), rect(0, 0, 12, 12), pattern);  // nil: nothing
    EXPECT_EQ(p->Pixel(0, 0), kWhite);
}

TEST(CarbonDragImage, MadeFromAPictureWithItsMaskHeldAtTheCentre)
{
    auto p = NewPicture(10, 6, 32);
    p->Graphics()->FillRect(0, 0, 10, 6);
    // White in the mask means transparent. The neighbour at (1, 0) is left alone in the mask and
    // must come out opaque.
    p->Mask()->setPixel(0, 0, kWhite);
    const DragImage image = makeDragImage(p.get());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixmap.size(), QSize(10, 6));
    // Half of each dimension: 10 / 2 and 6 / 2.
    EXPECT_EQ(image.hotSpot, QPoint(5, 3));
    const QImage pixels = image.pixmap.toImage();
    EXPECT_EQ(qAlpha(pixels.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(pixels.pixel(1, 0)), 255);
    // Without a picture the result is a null image, which callers can test for with isNull.
    EXPECT_TRUE(makeDragImage(nullptr).isNull());
}

TEST(CarbonWindow, SetWindowModifiedSetsTheMark)
{
    ModifiableWindow w;
    EXPECT_FALSE(w.Modified());
    EXPECT_EQ(SetWindowModified(&w, true), noErr);
    EXPECT_TRUE(w.Modified());
    // The mark takes the value given, so false clears it again.
    EXPECT_EQ(SetWindowModified(&w, false), noErr);
    EXPECT_FALSE(w.Modified());
    EXPECT_EQ(SetWindowModified(nullptr, true), errInvalidWindowRef);
}

TEST(SystemColors, FollowThePaletteAndMatchTheGroove)
{
    // Kept so that the last line can put it back; other tests compare against the shared palette.
    // The checks between are of the EXPECT kind, which carry on after a failure, so the restoring
    // line is still reached.
    const QPalette saved = QGuiApplication::palette();
    EXPECT_EQ(DarkBevelColor(), paletteColor(QPalette::Active, QPalette::Mid));
    EXPECT_EQ(LightBevelColor(), paletteColor(QPalette::Active, QPalette::Light));
    EXPECT_EQ(HighlightColor(), paletteColor(QPalette::Active, QPalette::Highlight));
    // The separator and the bevel colours must agree, or grooves drawn by the two routes would
    // look different side by side.
    Color dark, light;
    themeSeparatorColors(kThemeStateActive, dark, light);
    EXPECT_EQ(dark, DarkBevelColor());
    EXPECT_EQ(light, LightBevelColor());

    // A change of theme shows at once.
    QPalette changed = saved;
    // Only two roles change in the copy. The colour functions must read the palette at each call,
    // as a value cached from the checks above would fail here.
    changed.setColor(QPalette::Active, QPalette::Highlight, QColor(1, 2, 3));
    changed.setColor(QPalette::Active, QPalette::Mid, QColor(4, 5, 6));
    QGuiApplication::setPalette(changed);
    EXPECT_EQ(HighlightColor(), Color(1, 2, 3));
    EXPECT_EQ(DarkBevelColor(), Color(4, 5, 6));
    QGuiApplication::setPalette(saved);
}
