#include "tests/document/DocumentTestSupport.h"

#include "src/sections/Sections.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/toolbar/OVToolbarButton.h"
#include "src/toolbar/OVToolbarController.h"

#include "platform/files/FolderItem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Separator.h"
#include "platform/ui/menus/Menus.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

using namespace GlobalsModule;

namespace {

// The colour drawn at a point of the window's content area.
QColor drawnAt(docWindow &w, int x, int y)
{
    return w.contentWidget()->grab().toImage().pixelColor(x, y);
}

// The window's controls, its menu and its picture agree on the toolbar: shown in the view at
// its height with the list and the text area under it, or hidden with both at the top.
void expectToolbar(docWindow &w, bool shown, int view)
{
    static const int heights[] = {57, 41, 21};
    const int top = shown ? heights[view] : 0;
    EXPECT_EQ(w.gToolbar, shown);
    EXPECT_EQ(w.ToolbarCanvas->IsHidden, !shown);
    if (shown) {
        EXPECT_EQ(w.ToolbarCanvas->view, view);
        EXPECT_EQ(w.ToolbarCanvas->Height(), heights[view]);
        EXPECT_EQ(w.saveButton->Height(), heights[view] - 2); // the items follow the view
    }
    EXPECT_EQ(w.topicsList->Top(), top);
    EXPECT_EQ(w.wpText->Top(), top);
    EXPECT_EQ(w.moveBar->Top(), top);
    EXPECT_EQ(w.wpText->Height(), w.Separator1->Top() - 2 - top);
    EXPECT_EQ(w.topicsList->Height(), w.Separator1->Top() - 2 - top - 24);
    EXPECT_LE(w.ToolbarCanvas->Top() + w.ToolbarCanvas->Height(), top); // the bar covers nothing

    Menus::EnableMenuItems();
    if (auto bar = Menus::menuBarOf(&w)) {
        if (auto item = bar->Lookup(QStringLiteral("EditShowButtonbar"))) {
            EXPECT_EQ(item->Text().startsWith(QStringLiteral("Hide")), shown) << item->Text().toStdString();
        }
        static const char *const views[] = {"ToolbarIconText", "ToolbarIconOnly", "ToolbarTextOnly"};
        for (int v = 0; v < 3; ++v)
            if (auto item = bar->Lookup(QString::fromLatin1(views[v]))) {
                EXPECT_EQ(item->Checked(), shown && v == view) << views[v];
            }
    }

    // Just under the top edge, over the text area: the text area's own background when the bar
    // is hidden, the bar's when it is shown.
    const QColor background = drawnAt(w, w.wpText->Left() + w.wpText->Width() / 2, w.wpText->Top() + w.wpText->Height() - 4);
    const QColor underTop = drawnAt(w, w.wpText->Left() + w.wpText->Width() / 2, 5);
    if (shown) {
        EXPECT_NE(underTop, background);
    } else {
        EXPECT_EQ(underTop, background);
    }
}

} // namespace

TEST_F(DocumentTest, ANewDocumentFollowsTheToolbarPreference)
{
    for (const bool toolbar : {false, true}) {
        gDefaultToolbar = toolbar;
        application.newDoc();
        auto *w = dynamic_cast<docWindow *>(Menus::frontWindow());
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(toolbar);
        expectToolbar(*w, toolbar, 0);
        w->dontSave = true;
        w->Close();
    }
    gDefaultToolbar = false;
}

TEST_F(DocumentTest, ASavedToolbarStateAndViewComeBackOnOpening)
{
    struct Row {
        bool shown;
        int view;
    };
    const Row table[] = {{true, 0}, {true, 1}, {true, 2}, {false, 0}, {false, 2}};
    int n = 0;
    for (const Row &row : table) {
        SCOPED_TRACE(n);
        docWindow *w = newDocument();
        w->Show();
        w->gToolbar = true;
        w->applyStoredLayout();
        if (row.view != 0)
            w->toolbarCanvasChangeView(row.view);
        if (!row.shown)
            Menus::choose(QStringLiteral("EditShowButtonbar"));
        ASSERT_EQ(w->gToolbar, row.shown);
        const QString file = path(QStringLiteral("Toolbar%1.ovx").arg(n++));
        w->saveTheFile(GetFolderItem(file));
        ASSERT_TRUE(w->theError.isEmpty());
        w->Close();

        application.openFile(GetFolderItem(file));
        auto *opened = dynamic_cast<docWindow *>(Menus::frontWindow());
        ASSERT_NE(opened, nullptr);
        ASSERT_TRUE(opened->document);
        expectToolbar(*opened, row.shown, row.view);
        opened->Close();
    }
}

// The stored divider: clamped as a drag clamps it (122 up to half the window) when the window is
// laid out, then never moved by a resize that leaves the text area its room.
TEST_F(DocumentTest, TheStoredDividerIsClampedOnceAndKeptByResizes)
{
    struct Row {
        int stored;
        int shown; // in a window 630 wide
    };
    // The smallest divider keeps the section buttons whole: 136.
    const Row table[] = {{0, 136}, {122, 136}, {200, 200}, {99999, 315}, {-40, 136}};
    for (const Row &row : table) {
        SCOPED_TRACE(row.stored);
        docWindow *w = newDocument();
        ASSERT_EQ(w->Width(), 630);
        w->oldColumn = row.stored;
        w->applyStoredLayout();
        EXPECT_EQ(w->oldColumn, row.shown);
        EXPECT_EQ(w->moveBar->Left(), row.shown);
        EXPECT_EQ(w->wpText->Left(), row.shown + 15);
        EXPECT_EQ(w->topicsList->Width(), row.shown - w->topicsList->Left() - 2);

        // A shrink below twice the divider pushes it to the half; nothing moves it back.
        int expected = row.shown;
        for (const int width : {631, 630, 629, 700, 552, 630}) {
            w->setWidth(width);
            expected = std::max(122, std::min(expected, width / 2));
            EXPECT_EQ(w->moveBar->Left(), expected) << width;
            EXPECT_EQ(w->wpText->Width(), width - expected - 20) << width;
            // The text area keeps at least what a drag to the limit leaves it.
            EXPECT_GE(w->wpText->Width(), width - width / 2 - 20) << width;
        }
        w->Close();
    }
}

TEST_F(DocumentTest, AStoredDividerIsLaidOutWhenTheDocumentOpens)
{
    docWindow *w = newDocument();
    w->Show();
    Sections::adjustColumns(*w, 200);
    const QString file = path(QStringLiteral("Divider.ovx"));
    w->saveTheFile(GetFolderItem(file));
    ASSERT_TRUE(w->theError.isEmpty());
    w->Close();

    application.openFile(GetFolderItem(file));
    auto *opened = dynamic_cast<docWindow *>(Menus::frontWindow());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->moveBar->Left(), 200);
    EXPECT_EQ(opened->wpText->Left(), 215);
    opened->setWidth(opened->Width() + 1);
    EXPECT_EQ(opened->moveBar->Left(), 200);
}
