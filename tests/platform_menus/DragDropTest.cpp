/*
 * Plays drags and drops without a mouse. A QMimeData, built by hand or by DragItem::toMimeData, is
 * sent to a ListBox as an enter and a drop event, and the list's onDropObject records what
 * arrived. The types the list takes have to be set first, with AcceptRawDataDrop or
 * AcceptFileDrop. The outgoing side replaces the real drag with a hook and then takes the items
 * through MIME data and back.
 */
#include "platform/files/FileType.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Window.h"
#include "platform/ui/drag/DragItem.h"
#include "platform/ui/drag/DropTarget.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class ListWindow : public Window {
public:
    ListWindow()
    {
        applyLayout({.Title = "Sections", .Width = 200, .Height = 200});
        topicsList = add<ListBox>({.Name = "topicsList", .Left = 0, .Top = 0, .Width = 200, .Height = 200});
        open();
    }
    ListBox *topicsList = nullptr;
};

struct Received {
    int count = 0;
    // Stays -1 until a drop arrives.
    int action = -1;
    QByteArray section;
    QString text;
    QStringList files;
};

void listen(ListBox &list, Received &r)
{
    // The handler keeps a reference to r, so r has to live until the last drop on this list.
    list.onDropObject = [&r](DragItem &item, int action) {
        ++r.count;
        r.action = action;
        r.section = item.PrivateRawData("SCTN");
        r.text = item.Text();
        // A DragItem starts on its first item, so the body runs before NextItem() is asked; a
        // plain while loop would skip that item. With two items NextItem() gives true, then false.
        do {
            if (item.FolderItemAvailable())
                r.files << item.FolderItem().Name();
        } while (item.NextItem());
    };
}

// Sends the drag events a drop of mime onto the widget makes; returns whether the drop was taken.
bool dropOn(QWidget *target, QMimeData *mime, Qt::DropAction action)
{
    const QPointF at(10, 10);
    // As in a real drag, the enter event decides first: if the widget refuses it, no drop is sent
    // and the handler does not run.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    // The event picks a default from the possible actions by itself, so the action under test is
    // set explicitly before sending.
    drop.setDropAction(action);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

QWidget *dropWidget(ListBox &list)
{
    // A scroll area gets its drag events on the viewport, the child that lies under the pointer;
    // another kind of widget is the target itself.
    QWidget *w = list.qtWidget();
    if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
        return area->viewport();
    return w;
}

} // namespace

TEST(DragDrop, DroppedSectionReachesTheListsDropObject)
{
    ListWindow window;
    Received r;
    listen(*window.topicsList, r);
    // Accepting one type is enough to get the whole drag: the handler also reads the text that
    // comes with it.
    window.topicsList->AcceptRawDataDrop("SCTN");

    DragItem drag(window.topicsList, 0, 0, 20, 20);
    drag.setText("Chapter 1");
    drag.setRawData("Chapter 1", "dragSection");
    drag.setPrivateRawData("3", "SCTN");
    auto mime = drag.toMimeData();
    ASSERT_TRUE(dropOn(dropWidget(*window.topicsList), mime.get(), Qt::MoveAction));
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.action, DragItem::DragActionMove);
    EXPECT_EQ(r.section, "3");
    EXPECT_EQ(r.text, "Chapter 1");
}

TEST(DragDrop, PrivateDataNeverComesFromAnotherProgram)
{
    ListWindow window;
    Received r;
    listen(*window.topicsList, r);
    window.topicsList->AcceptRawDataDrop("SCTN");

    // The MIME type of "SCTN", but not made by this program: ordinary data, never private.
    QMimeData foreign;
    foreign.setText("Chapter 1");
    foreign.setData("application/x-orvella-SCTN", "3");
    QByteArray ordinary;
    // Replaces the handler set by listen(), which does not look at the ordinary RawData.
    window.topicsList->onDropObject = [&](DragItem &item, int action) {
        ++r.count;
        r.action = action;
        r.section = item.PrivateRawData("SCTN");
        ordinary = item.RawData("SCTN");
        EXPECT_FALSE(item.FromThisProgram());
    };
    // The type alone decides that the drop is taken. Where it came from shows afterwards:
    // PrivateRawData is empty while RawData gives "3".
    EXPECT_TRUE(dropOn(dropWidget(*window.topicsList), &foreign, Qt::CopyAction));
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.action, DragItem::DragActionCopy);
    EXPECT_EQ(r.section, "");
    EXPECT_EQ(ordinary, "3");

    // Types the list does not accept are left to the list itself (refused here).
    QMimeData other;
    other.setData("application/x-orvella-ustl", "x");
    EXPECT_FALSE(dropOn(dropWidget(*window.topicsList), &other, Qt::CopyAction));
    EXPECT_EQ(r.count, 1);
}

TEST(DragDrop, FilesOfAcceptedTypeArriveOneItemEach)
{
    // Registered as "simpletext" and accepted below as "SimpleText": file type names are matched
    // without regard to case.
    FileTypeRegistry::add(FileType("simpletext", "txt", "TEXT", "ttxt"));
    ListWindow window;
    Received r;
    listen(*window.topicsList, r);
    window.topicsList->AcceptFileDrop("SimpleText");

    QMimeData images;
    images.setUrls({QUrl::fromLocalFile("/tmp/a.png")});
    EXPECT_FALSE(dropOn(dropWidget(*window.topicsList), &images, Qt::CopyAction));

    QMimeData texts;
    // One file of an accepted type is enough for the drop to be taken, and the others then come
    // along: a.png, refused alone above, is in the result.
    texts.setUrls({QUrl::fromLocalFile("/tmp/a.png"), QUrl::fromLocalFile("/tmp/notes.txt"),
                   QUrl::fromLocalFile("/tmp/more.TXT")});
    EXPECT_TRUE(dropOn(dropWidget(*window.topicsList), &texts, Qt::CopyAction));
    EXPECT_EQ(r.files, (QStringList{"a.png", "notes.txt", "more.TXT"}));
}

TEST(DragDrop, DragRunsThroughTheHookAndCarriesItsItems)
{
    DragItem drag;
    drag.setText("one");
    // The new item becomes the current one, so the "ustl" data goes to item two while "one" stays
    // on item one.
    drag.AddItem(0, 0, 1, 1);
    drag.setRawData("x", "ustl");
    EXPECT_EQ(drag.ItemCount(), 2);
    int seen = 0;
    DragItem::setDragHook([&](DragItem &d) {
        seen = d.ItemCount();
        EXPECT_EQ(d.Text(), "one"); // rewound to the first item
        EXPECT_TRUE(d.NextItem());
        EXPECT_TRUE(d.RawDataAvailable("ustl"));
        EXPECT_FALSE(d.NextItem());
        return int(DragItem::DragActionCopy);
    });
    EXPECT_EQ(drag.Drag(), DragItem::DragActionCopy);
    // The hook is static and refers to the local seen, so it has to be cleared before this test
    // returns.
    DragItem::setDragHook(nullptr);
    EXPECT_EQ(seen, 2);

    // Through MIME data inside the program the whole item comes back.
    auto mime = drag.toMimeData();
    DragItem back = DragItem::fromMimeData(*mime);
    EXPECT_TRUE(back.FromThisProgram());
    EXPECT_EQ(back.ItemCount(), 2);
    EXPECT_EQ(back.Text(), "one");
}
