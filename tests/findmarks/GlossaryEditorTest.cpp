/*
 * Drives the glossary editing window through its own controls and handlers, then checks the list
 * rows, the shared gGlossaryItems and the menu built from them. Items are added before
 * editGlossaryWindow::get(), whose list then shows them. The window works on its own glossaryList:
 * Save carries the edits into gGlossaryItems in sorted order, while Cancel leaves that list as it
 * was. One test looks at the text field alone, with its stack of typing steps and the Edit menu
 * items that follow it.
 */
#include "GlossaryTestSupport.h"

#include "src/findmarks/editGlossaryWindow.h"
#include "src/findmarks/undoEditFieldClass.h"
#include "src/shared/PreferenceValues.h"
#include "src/toolbar/OVToolbarMenuButton.h"

#include "platform/ui/BevelButton.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

using namespace GlobalsModule;

namespace {

class GlossaryEditor : public GlossaryTest {
protected:
    // Index 0 of gGlossaryItems is an empty placeholder, so the loop starts at 1 and a glossary
    // without items gives an empty list.
    static QStringList names()
    {
        QStringList all;
        for (int i = 1; i < gGlossaryItems.size(); ++i)
            all.append(gGlossaryItems[i].name);
        return all;
    }

    // Rows count from 0 but items from 1: row r shows the entry glossaryList[r + 1].
    static QStringList rows(const editGlossaryWindow &w)
    {
        QStringList all;
        for (int r = 0; r < w.gList->ListCount(); ++r)
            all.append(w.gList->Cell(r, 0));
        return all;
    }

    // A key typed into the field as the user types it.
    static void type(EditField &field, Qt::Key key, const QString &text)
    {
        // sendEvent delivers at once and takes no ownership, so the event can live on the stack.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(field.qtWidget(), &press);
    }

    // Renames row r in place, as the cell editor reports a change.
    static void rename(editGlossaryWindow &w, int r, const QString &typed)
    {
        // The handler is given only the row and column, so the cell must hold the new name before
        // it is called.
        w.gList->setCell(r, 0, typed);
        w.gList_CellTextChange(r, 0);
    }
};

} // namespace

TEST_F(GlossaryEditor, TheFieldsTypingUndoStack)
{
    editGlossaryWindow &w = editGlossaryWindow::get();
    undoEditFieldClass &field = *w.textEdit;
    auto bar = std::make_shared<MenuBar>();
    auto edit = std::make_shared<MenuItem>(QStringLiteral("EditMenu"), QStringLiteral("Edit"));
    auto undo = std::make_shared<MenuItem>(QStringLiteral("EditUndo"), QStringLiteral("Undo"));
    auto selectAll = std::make_shared<MenuItem>(QStringLiteral("EditSelectAll"), QStringLiteral("Select All"));
    edit->Append(undo);
    edit->Append(selectAll);
    bar->Append(edit);
    // Event_EnableMenuItems is expected to change these items, so the bar has to be on the window
    // before the first call.
    Menus::setWindowMenuBar(w, bar);
    // With no item chosen the window keeps its text field disabled; the test enables it to type
    // without one.
    field.setEnabled(true);
    // Qt's key codes for letters are those of the capitals: 'a' becomes 'A', 65, which is
    // Qt::Key_A.
    for (const char *letter : {"a", "b", "c"})
        type(field, Qt::Key(QChar::fromLatin1(*letter).toUpper().unicode()), QString::fromLatin1(letter));
    EXPECT_EQ(field.Text(), "abc");
    field.Event_EnableMenuItems();
    EXPECT_EQ(undo->Text(), "Undo Typing 3");
    EXPECT_TRUE(undo->Enabled());
    // An arrow key is recorded too.
    type(field, Qt::Key_Left, QString());
    // Three letters and the arrow key make four steps, though the arrow left the text alone.
    EXPECT_EQ(field.undoDepth(), 4);
    // Moves the caret off the end, so that the caret checks below hold only if undo itself places
    // it there.
    field.setSelStart(1);
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(field._EditUndo_Action());
        seen.append(field.Text());
        EXPECT_EQ(field.SelStart(), field.Text().size());
        EXPECT_EQ(field.SelLength(), 0);
    }
    // The first undo takes back the arrow key, so "abc" is seen once more before the letters go
    // one by one.
    EXPECT_EQ(seen, (QStringList{"abc", "ab", "a", ""}));
    // Enabled by hand, so that the check below proves the empty stack disables it again.
    undo->setEnabled(true);
    field.Event_EnableMenuItems();
    EXPECT_EQ(undo->Text(), "No Undo");
    EXPECT_FALSE(undo->Enabled());
    EXPECT_FALSE(selectAll->Enabled()); // an empty text is wholly selected

    // Text set by the program records nothing; clear empties text and stack together.
    field.setText(QStringLiteral("xyz"));
    field.setSelStart(1);
    field.Event_EnableMenuItems();
    EXPECT_TRUE(selectAll->Enabled());
    field._EditSelectAll_Action();
    EXPECT_EQ(field.SelLength(), 3);
    type(field, Qt::Key_Q, QStringLiteral("q"));
    field.clear();
    EXPECT_EQ(field.Text(), "");
    EXPECT_EQ(field.undoDepth(), 0);
    w.cancelButton_Action();
}

TEST_F(GlossaryEditor, NewNamesAndTheShownItem)
{
    // The lower-case "untitled" already blocks the name "Untitled", as names are compared without
    // regard to case; New therefore begins at Untitled_01.
    userItem(QStringLiteral("untitled"), QStringLiteral("old"));
    editGlossaryWindow &w = editGlossaryWindow::get();
    EXPECT_FALSE(w.textEdit->Enabled());
    EXPECT_FALSE(w.delButton->Enabled());
    w.newButton_Action();
    w.newButton_Action();
    EXPECT_EQ(rows(w), (QStringList{"untitled", "Untitled_01", "Untitled_02"}));
    // currentItem counts from 1, with 0 for no item: the third row is item 3.
    EXPECT_EQ(w.currentItem, 3);
    EXPECT_EQ(w.textEdit->Text(), "Put your expanded glossary text here.");
    // The starting text is wholly selected, so the first key typed replaces it.
    EXPECT_EQ(w.textEdit->SelLength(), w.textEdit->Text().size());
    EXPECT_TRUE(w.delButton->Enabled());
    // Deleting Untitled_01 frees its name for the next New.
    w.gList->setListIndex(1);
    w.delButton_Action();
    EXPECT_EQ(w.currentItem, 0);
    EXPECT_FALSE(w.delButton->Enabled());
    EXPECT_FALSE(w.textEdit->Enabled());
    w.newButton_Action();
    // New takes the lowest free number but adds its row at the end, hence 02 before 01.
    EXPECT_EQ(rows(w), (QStringList{"untitled", "Untitled_02", "Untitled_01"}));
    w.cancelButton_Action();
    EXPECT_EQ(names(), QStringList{"untitled"});
}

TEST_F(GlossaryEditor, ARefusedRenameIsPutBack)
{
    userItem(QStringLiteral("sig"), QStringLiteral("Yours"));
    // Character 7 is the line break inside a stored item; the field shows it as a return,
    // character 13.
    userItem(QStringLiteral("addr"), QStringLiteral("1 Road") + QChar(7) + QStringLiteral("Town"));
    userItem(QStringLiteral("tel"), QStringLiteral("555"));
    editGlossaryWindow &w = editGlossaryWindow::get();
    w.gList->setListIndex(1);
    EXPECT_EQ(w.textEdit->Text(), QStringLiteral("1 Road") + QChar(13) + QStringLiteral("Town"));
    w.textEdit->setText(QStringLiteral("typed for nothing"));
    // "Sig" differs from row 0's "sig" only in case, so it is refused with a beep and Save is
    // disabled.
    rename(w, 1, QStringLiteral("Sig"));
    EXPECT_EQ(beepCount(), 1);
    EXPECT_FALSE(w.okButton->Enabled());
    // Leaving the row puts the old name back and drops the text set meanwhile, so entry 2 below is
    // unchanged.
    w.gList->setListIndex(2);
    EXPECT_EQ(rows(w), (QStringList{"sig", "addr", "tel"}));
    EXPECT_EQ(w.textEdit->Text(), "555");
    // An entry is the name, a tab and the text, with character 7 still as the line break.
    EXPECT_EQ(w.glossaryList[2], QStringLiteral("addr\t1 Road") + QChar(7) + QStringLiteral("Town"));

    // Blanks and tabs become underscores; an empty name keeps Save disabled.
    rename(w, 2, QStringLiteral("my tel\tno"));
    EXPECT_EQ(w.gList->Cell(2, 0), "my_tel_no");
    EXPECT_TRUE(w.okButton->Enabled());
    rename(w, 2, QString());
    EXPECT_FALSE(w.okButton->Enabled());
    rename(w, 2, QStringLiteral("phone"));
    EXPECT_TRUE(w.okButton->Enabled());
    // True for a blank and false for a letter, in line with names holding no blanks.
    EXPECT_TRUE(w.gList_CellKeyDown(2, 0, QStringLiteral(" ")));
    EXPECT_FALSE(w.gList_CellKeyDown(2, 0, QStringLiteral("x")));
    EXPECT_TRUE(w.gList_HeaderPressed(0));
    EXPECT_TRUE(w.gList_SortColumn(0));
    w.okButton_Action();
    // The rows stood as sig, addr, phone; saving sorts them by name.
    EXPECT_EQ(names(), (QStringList{"addr", "phone", "sig"}));
    EXPECT_EQ(gGlossaryItems[1].text, QStringLiteral("1 Road") + QChar(7) + QStringLiteral("Town"));
}

TEST_F(GlossaryEditor, DateTagsTabsDeleteAndSortedSave)
{
    userItem(QStringLiteral("cherry"), QStringLiteral("c"));
    userItem(QStringLiteral("Banana"), QStringLiteral("b"));
    userItem(QStringLiteral("apple"), QStringLiteral("a"));
    userItem(QStringLiteral("gone"), QStringLiteral("g"));
    editGlossaryWindow &w = editGlossaryWindow::get();
    w.gList->setListIndex(0);
    w.textEdit->setSelStart(0);
    w.textEdit->setSelLength(1);
    // Setting the index acts as a choice by the user: "#d" replaces the selected "c" and the popup
    // returns to row 0.
    w.dtPopup->setListIndex(1);
    EXPECT_EQ(w.dtPopup->ListIndex(), 0);
    w.textEdit->setSelStart(2);
    w.dtPopup->setListIndex(2);
    w.textEdit->setSelStart(4);
    // The tab is turned into the visible "<tab>", since a real one would be taken for the
    // separator between name and text in an entry.
    w.textEdit->setSelText(QStringLiteral("\tend")); // a pasted tab
    EXPECT_EQ(w.textEdit->Text(), "#d#t<tab>end");
    w.gList->setListIndex(3);
    w.delButton_Action();
    w.okButton_Action();
    // The order ignores case; by character code "Banana" would come before "apple".
    EXPECT_EQ(names(), (QStringList{"apple", "Banana", "cherry"}));
    // The edited item moved from first to third place and took its new text along.
    EXPECT_EQ(gGlossaryItems[3].text, "#d#t<tab>end");
}

TEST_F(GlossaryEditor, CancelKeepsTheGlossaryAndTheMenusFollowSave)
{
    userItem(QStringLiteral("one"), QStringLiteral("1"));
    docWindow *doc = showing(QStringLiteral("x"));
    Findmarks::buildGlossaryMenu(*doc);
    EXPECT_TRUE(doc->glossaryButton->Enabled());
    {
        // The callback must be in place before editGlossary opens the window. Each responder lives
        // in its own block, so the first one is gone before the second call.
        TestResponder responder;
        responder.onWindow([](Window &window) {
            // A cast to a reference throws if another kind of window opens, so the callback can't
            // work on the wrong one.
            auto &w = dynamic_cast<editGlossaryWindow &>(window);
            w.gList->setListIndex(0);
            w.delButton_Action();
            w.cancelButton_Action();
        });
        Findmarks::editGlossary(*doc);
    }
    EXPECT_EQ(names(), QStringList{"one"});
    {
        TestResponder responder;
        responder.onWindow([](Window &window) {
            auto &w = dynamic_cast<editGlossaryWindow &>(window);
            w.newButton_Action();
            TestResponder::pressWindowButton(window, QStringLiteral("Save"));
        });
        Findmarks::editGlossary(*doc);
    }
    EXPECT_EQ(names(), (QStringList{"one", "Untitled"}));
    // The test does not call buildGlossaryMenu after Save, so the new entry shows that
    // editGlossary rebuilt the menu.
    QStringList menu;
    for (const auto &item : doc->glossaryButton->menu->children())
        menu.append(item->Text());
    EXPECT_EQ(menu, (QStringList{"one", "Untitled"}));
    // Choosing from the menu inserts the item; a name no longer there inserts nothing.
    doc->glossaryButton->onChange(QStringLiteral("Untitled"), 1);
    EXPECT_EQ(doc->wpText->Text(), "xPut your expanded glossary text here.");
    doc->glossaryButton->onChange(QStringLiteral("missing"), 0);
    EXPECT_EQ(doc->wpText->Text(), "xPut your expanded glossary text here.");

    // Only the placeholder is left, which is an empty glossary. Assigning the list does not touch
    // the menu, so it is built again.
    gGlossaryItems = {glossaryClass()};
    Findmarks::buildGlossaryMenu(*doc);
    EXPECT_FALSE(doc->glossaryButton->Enabled());
    EXPECT_TRUE(doc->glossaryButton->menu->children().empty());
}
