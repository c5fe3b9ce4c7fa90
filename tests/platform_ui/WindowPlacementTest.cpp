// Windows open wholly on the screen that holds the front window, and a palette opens beside the
// other palettes. The ctest run repeats these at QT_SCALE_FACTOR=2.

#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/ui/dialogs/DialogFrame.h"

#include <QMessageBox>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A window of a given kind and size but no position, so a test can leave the placing to Show() or
// set the bounds itself.
class Plain : public Window {
public:
    Plain(const QString &title, WindowKind kind, int width, int height)
    {
        applyLayout({.Title = title, .Width = width, .Height = height, .MinWidth = 100, .MinHeight = 80,
                     .Kind = kind, .Visible = false});
    }
};

// The main screen and a second one to its right, each with a panel along its top.
const QRect kMain(0, 30, 1280, 994);
// These are the available areas of the test screens: the second is 768 high with 30 taken by the
// panel, leaving 738. Change them together with SetUp().
const QRect kSecond(1280, 30, 1024, 738);

// The test screens are set through a static call and outlive the fixture object, so TearDown()
// must take them away or later tests would inherit them.
class WindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Screen::setTestScreens(QList<Screen::Geometry>{
            {.Left = 0, .Top = 0, .Width = 1280, .Height = 1024, .AvailableLeft = 0, .AvailableTop = 30,
             .AvailableWidth = 1280, .AvailableHeight = 994},
            {.Left = 1280, .Top = 0, .Width = 1024, .Height = 768, .AvailableLeft = 1280, .AvailableTop = 30,
             .AvailableWidth = 1024, .AvailableHeight = 738}});
    }
    void TearDown() override { Screen::setTestScreens(std::nullopt); }

    static QRect frame(const Window &w) { return WindowPlacement::frameRect(w); }
};

std::string describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

} // namespace

TEST_F(WindowPlacementTest, DialogsAndPalettesOpenOnTheFrontWindowsScreen)
{
    Plain document("Novel", WindowKind::Document, 600, 500);
    // At x 1400 the document lies on the second screen, which starts at 1280. It is shown first
    // and stays open, as the windows below are expected on the screen of the front window.
    document.setBounds(1400, 100, 600, 500);
    document.Show();
    ASSERT_TRUE(kSecond.contains(frame(document))) << describe(frame(document));

    struct Case {
        const char *name;
        WindowKind kind;
        QRect asked; // an empty rectangle: never placed by its maker
    };
    const Case cases[] = {
        {"a dialog never placed", WindowKind::MovableModal, QRect(0, 0, 400, 300)},
        {"a dialog placed on the other screen", WindowKind::MovableModal, QRect(200, 200, 400, 300)},
        {"a palette hanging below the screen", WindowKind::FloatingPalette, QRect(2100, 600, 200, 300)},
        {"a palette taller than the screen", WindowKind::FloatingPalette, QRect(1500, 100, 200, 900)},
        {"a frameless box", WindowKind::PlainBox, QRect(0, 0, 400, 350)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Plain w(QString::fromLatin1(c.name), c.kind, c.asked.width(), c.asked.height());
        // A case at 0, 0 gets no setBounds() call, so the window counts as never placed and must
        // open centred. The others must be moved or shortened as needed: the palette 900 high, for
        // one, cannot fit into 738.
        if (c.asked.topLeft() != QPoint(0, 0))
            w.setBounds(c.asked.x(), c.asked.y(), c.asked.width(), c.asked.height());
        w.Show();
        EXPECT_TRUE(kSecond.contains(frame(w))) << describe(frame(w));
        EXPECT_TRUE(kSecond.contains(w.qtWidget()->frameGeometry())) << describe(w.qtWidget()->frameGeometry());
        if (c.asked.topLeft() == QPoint(0, 0)) {
            // QRect::center() rounds to whole pixels, so a difference of 1 is allowed.
            EXPECT_LE(std::abs(frame(w).center().x() - kSecond.center().x()), 1) << "centred";
            EXPECT_LE(std::abs(frame(w).center().y() - kSecond.center().y()), 1) << "centred";
        }
        w.Close();
    }
    document.Close();
}

// Palettes asked for one place stand side by side, each inside the screen.
TEST_F(WindowPlacementTest, APaletteOpensBesideTheOthersNotOverThem)
{
    Plain document("Novel", WindowKind::Document, 800, 600);
    document.setBounds(40, 80, 800, 600);
    document.Show();
    std::vector<std::unique_ptr<Plain>> palettes;
    for (int i = 0; i < 4; ++i) {
        auto p = std::make_unique<Plain>(QStringLiteral("Palette %1").arg(i), WindowKind::FloatingPalette, 200, 300);
        // The place asked for is 1075, 841: the width fits, ending at 1275 of 1280, but the bottom
        // would lie at 1141, past the screen's 1024. So even the first palette must move, and the
        // next three must also avoid the ones still open.
        p->setBounds(1280 - 205, 1024 - 183, 200, 300); // a stored place at the bottom right corner
        p->Show();
        EXPECT_TRUE(kMain.contains(frame(*p))) << i << ": " << describe(frame(*p));
        for (const auto &other : palettes)
            EXPECT_FALSE(frame(*other).intersects(frame(*p))) << i << ": " << describe(frame(*p)) << " over "
                                                              << describe(frame(*other));
        // Added after the checks, so a palette is not compared with itself; it stays open and is
        // in the way of the next one.
        palettes.push_back(std::move(p));
    }
    for (auto &p : palettes)
        p->Close();
    document.Close();
}

// Dialogs and message boxes carry a title and a close button, nothing to minimise or maximise.
TEST_F(WindowPlacementTest, DialogFramesHaveNoMinimiseOrMaximiseButtons)
{
    const Qt::WindowFlags minMax = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    for (WindowKind kind : {WindowKind::MovableModal, WindowKind::Sheet, WindowKind::FloatingPalette}) {
        Plain w("Dialog", kind, 300, 200);
        // The flags are read without a Show(), so they must be in place once the window is made.
        EXPECT_FALSE(w.qtWidget()->windowFlags() & minMax) << int(kind);
        EXPECT_TRUE(w.qtWidget()->windowFlags() & Qt::WindowCloseButtonHint) << int(kind);
    }
    Plain document("Novel", WindowKind::Document, 600, 500);
    EXPECT_TRUE(document.qtWidget()->windowFlags() & Qt::WindowMinimizeButtonHint);
    document.setBounds(1400, 100, 600, 500);
    document.Show();

    QMessageBox box;
    box.setText("The file could not be written.");
    box.setStandardButtons(QMessageBox::Ok);
    frameAsDialog(box);
    EXPECT_FALSE(box.windowFlags() & minMax);
    EXPECT_TRUE(box.windowFlags() & Qt::WindowCloseButtonHint);
    // The box is never shown, so its size hint stands for the size it would take. The hint depends
    // on the text and the buttons, which are therefore set before framing.
    EXPECT_TRUE(kSecond.contains(QRect(box.pos(), box.sizeHint()))) << "on the front window's screen";
    document.Close();
}
