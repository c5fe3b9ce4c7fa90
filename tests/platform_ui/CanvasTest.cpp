/*
 * Draws canvases into a picture and to a widget and samples two pixels to tell the layers apart.
 * SwatchWindow paints a red 20 by 20 square in the corner of a 48 by 48 canvas on a blue window,
 * so (5, 5) shows what Paint drew and (30, 30) shows what lay beneath: background, backdrop or the
 * untouched target. TabWindow serves a separate matter, which Tab presses move the focus and which
 * reach onKeyDown.
 */
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class SwatchWindow : public Window {
public:
    SwatchWindow()
    {
        applyLayout({.Title = "Swatch", .Width = 100, .Height = 100, .Visible = false,
                     .BackColor = Color(0, 0, 255)});
        bgColorCanvas = add<Canvas>({.Name = "bgColorCanvas", .Left = 10, .Top = 10, .Width = 48,
                                     .Height = 48});
        // Ties the canvas's Paint event to bgColorCanvas_Paint; the two arguments make up the
        // method's name, so renaming one side breaks the link.
        ON_EVENT(bgColorCanvas, Paint);
    }
    void bgColorCanvas_Paint(Graphics &g)
    {
        ++paints;
        g.setForeColor(Color(255, 0, 0));
        g.FillRect(0, 0, 20, 20);
    }
    Canvas *bgColorCanvas = nullptr;
    int paints = 0;
};

TEST(Canvas, PaintsThroughGraphicsAfterErasingToTheWindowBackground)
{
    SwatchWindow w;
    auto picture = NewPicture(48, 48, 32);
    // Works without showing the window, so exactly one Paint is expected.
    w.bgColorCanvas->drawInto(*picture->Graphics());
    EXPECT_EQ(w.paints, 1);
    EXPECT_EQ(picture->Pixel(5, 5), Color(255, 0, 0));
    EXPECT_EQ(picture->Pixel(30, 30), Color(0, 0, 255));
}

TEST(Canvas, TheWidgetPaintRunsTheSameDrawing)
{
    SwatchWindow w;
    w.Show();
    const QImage shown = w.bgColorCanvas->qtWidget()->grab().toImage();
    // Show and grab may each cause a paint, so the count has no fixed value here.
    EXPECT_GE(w.paints, 1);
    EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(shown.pixel(30, 30)), QColor(0, 0, 255));
    w.Close();
}

TEST(Canvas, BackdropIsDrawnBeforePaintAndEraseCanBeOff)
{
    SwatchWindow w;
    auto backdrop = NewPicture(48, 48, 32);
    backdrop->Graphics()->setForeColor(Color(0, 255, 0));
    backdrop->Graphics()->FillRect(0, 0, 48, 48);
    w.bgColorCanvas->setBackdrop(backdrop);
    auto picture = NewPicture(48, 48, 32);
    w.bgColorCanvas->drawInto(*picture->Graphics());
    EXPECT_EQ(picture->Pixel(5, 5), Color(255, 0, 0));
    EXPECT_EQ(picture->Pixel(30, 30), Color(0, 255, 0));

    w.bgColorCanvas->setBackdrop(nullptr);
    // With neither backdrop nor erasing, only the red square is drawn and the rest of the target
    // keeps its old pixels.
    w.bgColorCanvas->setEraseBackground(false);
    auto untouched = NewPicture(48, 48, 32); // a new picture is white
    w.bgColorCanvas->drawInto(*untouched->Graphics());
    EXPECT_EQ(untouched->Pixel(30, 30), Color(255, 255, 255));
}

} // namespace

namespace {

// Two canvases that take the focus, the first recording its keys.
class TabWindow : public Window {
public:
    TabWindow()
    {
        applyLayout({.Title = "Tabs", .Width = 200, .Height = 100, .Visible = false});
        first = add<Canvas>({.Name = "first", .Left = 10, .Top = 10, .Width = 50, .Height = 50});
        second = add<Canvas>({.Name = "second", .Left = 100, .Top = 10, .Width = 50, .Height = 50});
        first->setAcceptFocus(true);
        second->setAcceptFocus(true);
        first->onKeyDown = [this](const QString &key) {
            keys << key;
            return false; // declined: the layer may do what it does with the key
        };
        open();
        Show();
    }
    Canvas *first = nullptr;
    Canvas *second = nullptr;
    QStringList keys;
};

void pressTab(QWidget *w)
{
    // The text given here is what onKeyDown receives as its key.
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(Canvas, TabMovesTheFocusUnlessAcceptedThenReachesKeyDown)
{
    TabWindow w;
    w.first->SetFocus();
    QApplication::processEvents();
    ASSERT_TRUE(w.first->HasFocus());
    pressTab(w.first->qtWidget());
    QApplication::processEvents();
    // Tabs are not accepted yet, so the key is spent on moving the focus and the handler does not
    // see it.
    EXPECT_TRUE(w.keys.isEmpty());
    EXPECT_TRUE(w.second->HasFocus());

    w.first->setAcceptTabs(true);
    // The first Tab left the focus on second.
    w.first->SetFocus();
    QApplication::processEvents();
    pressTab(w.first->qtWidget());
    QApplication::processEvents();
    EXPECT_EQ(w.keys, QStringList{QStringLiteral("\t")});
    EXPECT_TRUE(w.first->HasFocus()); // a declined Tab does not move the focus either
    w.Close();
}
