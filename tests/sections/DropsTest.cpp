/*
 * Exercises drops on the section list: rows from another window or the same list, plain text, and
 * files. The tests call onDragRow, onDropObject and dropRowInGap directly, without a real pointer.
 * A row drag leaves its source in the global gDragClassItem and raises the source window's
 * dragging flag, and a finished drop is expected to clear them. Records in theText count from 1,
 * so row n of topicsList belongs to theText[n + 1].
 */
#include "SectionsTestSupport.h"

#include "src/interchange/DOCModule.h"
#include "src/interchange/rtf/rtfProgressWindow.h"
#include "src/shared/AppState.h"

#include "platform/files/FolderItem.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/drag/DragItem.h"

#include <QFile>

using namespace GlobalsModule;

class DropsTest : public SectionsTest {};

// The dropped section is a copy: text and styles match, and the source window keeps its own.
// Because b already has a "Beta", the newcomer is numbered and becomes "Beta 1".
TEST_F(DropsTest, ARowDroppedOnAnotherWindowsListCopiesTheSection)
{
    docWindow *a = documentOf({"Alpha", "Beta"});
    docWindow *b = documentOf({"Beta"});
    a->topicsList->setListIndex(1);
    DragItem drag;
    ASSERT_TRUE(a->topicsList->onDragRow(drag, 1));
    EXPECT_EQ(drag.Text(), u"<link Beta>");
    EXPECT_TRUE(a->dragging);

    b->topicsList->onDropObject(drag, 0);
    EXPECT_EQ(recordNames(b), (QStringList{"Beta", "Beta 1"}));
    EXPECT_EQ(b->theText[2].text, a->theText[2].text);
    ASSERT_TRUE(b->theText[2].sText.has_value());
    EXPECT_EQ(*b->theText[2].sText, *a->theText[2].sText);
    EXPECT_FALSE(a->dragging);
    EXPECT_FALSE(gDragClassItem.theDoc.isOpen());
    EXPECT_EQ(recordNames(a), (QStringList{"Alpha", "Beta"}));

    // Dropped on its own list, a row only moves.
    a->topicsList->setListIndex(0);
    DragItem own;
    a->topicsList->onDragRow(own, 0);
    a->topicsList->onDropObject(own, 0);
    EXPECT_EQ(recordNames(a), (QStringList{"Alpha", "Beta"}));
}

// A row dragged to another place in the list takes its record along and stays selected, its
// text shown in the text area; the next mouse move over the list keeps it so.
TEST_F(DropsTest, ReorderMovesTheRecordWithItsRowAndKeepsItSelectedAndShown)
{
    // A gap is counted before the row is taken out: 0 lies above the first row, 3 below the third.
    // A row moving down therefore ends at gap - 1, so row 0 dropped in gap 2 lands at index 1,
    // while row 2 dropped in gap 0 lands at 0.
    const struct {
        int row, gap;
        QStringList order;
        int selected;
    } cases[] = {
        {0, 3, {"Two", "Three", "One"}, 2},
        {2, 0, {"Three", "One", "Two"}, 0},
        {0, 2, {"Two", "One", "Three"}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row * 10 + c.gap);
        docWindow *w = documentOf({"One", "Two", "Three"});
        // Taken before the move, because afterwards the records stand in the new order and c.row
        // no longer finds the dragged one.
        const QStringList texts = {w->theText[1].text, w->theText[2].text, w->theText[3].text};
        w->topicsList->setListIndex(c.row);
        DragItem drag;
        ASSERT_TRUE(w->topicsList->onDragRow(drag, c.row));
        w->topicsList->dropRowInGap(c.row, c.gap);
        EXPECT_EQ(recordNames(w), c.order);
        EXPECT_EQ(rowNames(w), c.order);
        EXPECT_EQ(w->topicsList->ListIndex(), c.selected);
        EXPECT_TRUE(w->wpText->Enabled());
        EXPECT_EQ(w->wpText->Text(), texts[c.row]) << "the dragged section's text is shown";
        EXPECT_FALSE(w->dragging);
        w->topicsList->onMouseMove(5, 5);
        EXPECT_EQ(w->topicsList->ListIndex(), c.selected);
        w->wpText->setSelText(QStringLiteral("typed "));
        // The row is deselected first, since the record is expected to hold the typed text once
        // the selection has left it.
        w->topicsList->setListIndex(-1);
        EXPECT_TRUE(w->theText[c.selected + 1].text.startsWith(QStringLiteral("typed "))) << "typing goes to it";
    }
}

TEST_F(DropsTest, DroppedTextMakesItsSectionFromTheDropsOwnText)
{
    docWindow *a = documentOf({"Source"});
    docWindow *b = documentOf({"Target"});
    // A selection recorded in another window does not stand in for text from elsewhere.
    a->topicsList->setListIndex(0);
    a->wpText->setSelStart(0);
    a->wpText->setSelLength(6);
    // The clipping names no source control, so b must ignore the six characters selected in a and
    // use the text the drop carries.
    gDragClassItem.theDoc = WindowRef<docWindow>(a);
    DragItem clipping;
    clipping.setText(QStringLiteral("From another program"));
    b->topicsList->onDropObject(clipping, 0);
    ASSERT_EQ(recordNames(b), (QStringList{"Target", "Untitled"}));
    EXPECT_EQ(b->theText[2].text, u"From another program");

    // Text dragged from the source's text area: its selection, with its styles.
    gDragClassItem.theDoc = WindowRef<docWindow>(a);
    DragItem fromText(a->wpText, 0, 0, 10, 10);
    fromText.setText(a->wpText->SelText());
    b->topicsList->onDropObject(fromText, 0);
    ASSERT_EQ(recordNames(b), (QStringList{"Target", "Untitled", "Untitled 1"}));
    EXPECT_EQ(b->theText[3].text, a->wpText->SelText());
}

TEST_F(DropsTest, DroppedFilesBecomeSectionsInOrderAndAnUnreadableRtfStopsTheRest)
{
    QTemporaryDir dir;
    const QString rtf = dir.path() + "/notes.rtf";
    QFile::copy(QStringLiteral(ORVELLA_FIXTURES "/rtf/bold-group.rtf"), rtf);
    const QString pdb = dir.path() + "/book.pdb";
    ASSERT_EQ(DOCModule::savePalmDOCFile(GetFolderItem(pdb), "Palm text"), "");
    const QString txt = dir.path() + "/plain.txt";
    {
        QFile f(txt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("plain\ttext\n");
    }
    // A bundle directory with nothing in it gives the drop no RTF to read. It stands before the
    // second plain.txt, whose absence from the result shows that the rest was skipped.
    QDir().mkpath(dir.path() + "/bundle.rtfd");

    docWindow *w = documentOf({"Start"});
    DragItem drop;
    drop.setFolderItem(GetFolderItem(rtf));
    // setFolderItem fills the newest item, so AddItem comes first for each file after notes.rtf.
    for (const QString &path : {pdb, txt, dir.path() + "/bundle.rtfd", txt}) {
        drop.AddItem(0, 0, 1, 1);
        drop.setFolderItem(GetFolderItem(path));
    }
    w->topicsList->onDropObject(drop, 0);
    EXPECT_EQ(recordNames(w), (QStringList{"Start", "notes.rtf", "book.pdb", "plain.txt"}));
    EXPECT_EQ(w->theText[2].text, u"Plain bold after.");
    ASSERT_TRUE(w->theText[2].sText.has_value());
    EXPECT_TRUE(w->theText[2].sText->StyleRun(1).Bold);
    EXPECT_EQ(w->theText[3].text, u"Palm text");
    // Palm DOC text carries no runs of its own.
    EXPECT_TRUE(!w->theText[3].sText || w->theText[3].sText->StyleRunCount() <= 1);
    // The file's line feed is stored as a carriage return, while the tab is kept.
    EXPECT_EQ(w->theText[4].text, u"plain\ttext\r");
    EXPECT_FALSE(rtfProgressWindow::isOpen());
}
