/*
 * Exercises the commands on a document's sections as the user reaches them: the list's contextual
 * menu, the six buttons of sectionCanvas, drops on those buttons, double clicks and the menu bar.
 * The tests bring a docWindow into a state through its selection, row count or record colours,
 * then call the handlers directly and read back menus, rows and records. By index the buttons add,
 * rename, duplicate, merge, rearrange and delete. Row n belongs to theText[n + 1]. The keyboard's
 * test modifiers outlive a call, so a test that sets them puts them back.
 */
#include "SectionsTestSupport.h"

#include "src/document/canvasIconClass.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"

#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/drag/DragItem.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

namespace {

QStringList titlesOf(const MenuItem &menu)
{
    QStringList titles;
    for (int i = 0; i < menu.Count(); ++i)
        titles.append(menu.Item(i)->Text());
    return titles;
}

QStringList checkedOf(const MenuItem &menu)
{
    QStringList checked;
    for (int i = 0; i < menu.Count(); ++i) {
        if (menu.Item(i)->Checked())
            checked.append(menu.Item(i)->Text());
    }
    return checked;
}

// The result is a reference into the menu, so it must not be used after the menu is gone. With no
// match the test is marked failed but goes on with an empty item.
const MenuItem &itemTitled(const MenuItem &menu, const QString &title)
{
    for (int i = 0; i < menu.Count(); ++i) {
        if (menu.Item(i)->Text() == title)
            return *menu.Item(i);
    }
    // A fatal assertion would not compile here, since GoogleTest allows those only in functions
    // returning void.
    ADD_FAILURE() << "no item " << title.toStdString();
    // Static, so that the returned reference is still valid after the call.
    static const MenuItem none;
    return none;
}

// The y of the middle of a row.
int rowY(const docWindow *w, int row)
{
    // No scroll offset is added, so this holds for a list showing its first row at the top. With a
    // row height of 20, row 1 gives 20 + 10 = 30.
    return row * w->topicsList->RowHeight() + w->topicsList->RowHeight() / 2;
}

QStringList colourItems()
{
    QStringList items;
    // Entry 0 of the colour table is left out, and None and Custom follow the named colours.
    for (int i = 1; i < GlobalsModule::gColorByName.Count(); ++i)
        items.append(QStringLiteral("Section Color: ") + GlobalsModule::returnColorName(i));
    items << QStringLiteral("Section Color: None") << QStringLiteral("Section Color: Custom");
    return items;
}

} // namespace

// Section commands depend on the selection and the row count, while the colour items close the
// menu either way. A lone section can't be merged, rearranged or deleted, so those three are
// missing from its menu.
TEST_F(SectionsTest, TheContextualMenuOffersWhatAppliesThenTheColours)
{
    docWindow *one = documentOf({QStringLiteral("Only")});
    one->topicsList->setListIndex(0);
    MenuItem single;
    Sections::buildContextualMenu(*one, single, 5, rowY(one, 0));
    EXPECT_EQ(titlesOf(single), QStringList({"Open View Window", "-", "New Section", "Rename Section",
                                             "Duplicate Section", "-"})
                                    + colourItems());

    docWindow *three = documentOf({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    MenuItem none;
    // The pointer is over row 1, but no row is selected, so rename, duplicate and delete are not
    // offered.
    Sections::buildContextualMenu(*three, none, 5, rowY(three, 1));
    EXPECT_EQ(titlesOf(none), QStringList({"New Section", "Merge Sections", "Rearrange Sections", "-"}) + colourItems());

    three->topicsList->setListIndex(0);
    // An italic cell marks a section whose view window is open, so "Open View Window" drops out of
    // this menu.
    three->topicsList->setCellItalic(0, 0, true);
    MenuItem italic;
    Sections::buildContextualMenu(*three, italic, 5, rowY(three, 0));
    EXPECT_EQ(titlesOf(italic).mid(0, 6), QStringList({"New Section", "Rename Section", "Duplicate Section",
                                                       "Merge Sections", "Rearrange Sections", "Delete Section"}));
}

TEST_F(SectionsTest, TheColourItemCheckedFollowsTheSectionsRowColour)
{
    ASSERT_GE(GlobalsModule::gColorByName.Count(), 3);
    const QString named = GlobalsModule::returnColorName(2);
    const Color namedColour = GlobalsModule::returnColor(named);
    docWindow *w = documentOf({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // Black stands for no colour, so row 0 checks None. Color(1, 2, 3) is expected to match no
    // named colour, so row 2 falls to Custom.
    w->theText[1].bgColor = Color(0, 0, 0);
    w->theText[2].bgColor = namedColour;
    w->theText[3].bgColor = Color(1, 2, 3);
    const QStringList expected = {"Section Color: None", "Section Color: " + named, "Section Color: Custom"};
    for (int row = 0; row < 3; ++row) {
        MenuItem menu;
        Sections::buildContextualMenu(*w, menu, 5, rowY(w, row));
        EXPECT_EQ(checkedOf(menu), QStringList{expected[row]}) << "row " << row;
        for (int i = 0; i < menu.Count(); ++i) {
            if (menu.Item(i)->Text().startsWith(QStringLiteral("Section Color"))) {
                // The tag carries the row the menu was built for, counted from 0, so a later
                // choice can find its row without the pointer or the selection.
                EXPECT_EQ(menu.Item(i)->Tag().toInt(), row);
            }
        }
    }
}

TEST_F(SectionsTest, ChoosingAColourActsOnTheRowUnderThePointerAndMarksTheDocumentChanged)
{
    docWindow *w = documentOf({QStringLiteral("A"), QStringLiteral("B")});
    w->topicsList->setListIndex(0);
    MenuItem menu;
    // Built over row 1 while row 0 is selected, so a colour landing in theText[1] would show that
    // the selection was used.
    Sections::buildContextualMenu(*w, menu, 5, rowY(w, 1));
    const QString named = GlobalsModule::returnColorName(1);
    // Cleared here so that the flag read below can only come from the colour choice.
    w->textHasChanged(false);
    Sections::doContextualMenuItem(*w, itemTitled(menu, QStringLiteral("Section Color: ") + named));
    EXPECT_EQ(w->theText[2].bgColor, GlobalsModule::returnColor(named));
    EXPECT_EQ(w->theText[1].bgColor, Color(0, 0, 0));
    EXPECT_TRUE(w->textHasChanged());

    {
        TestResponder responder;
        responder.cancel();
        Sections::doContextualMenuItem(*w, itemTitled(menu, QStringLiteral("Section Color: Custom")));
        EXPECT_EQ(w->theText[2].bgColor, GlobalsModule::returnColor(named));
    }
    {
        TestResponder responder;
        responder.chooseColor(Color(12, 34, 56));
        Sections::doContextualMenuItem(*w, itemTitled(menu, QStringLiteral("Section Color: Custom")));
        EXPECT_EQ(w->theText[2].bgColor, Color(12, 34, 56));
    }
    Sections::doContextualMenuItem(*w, itemTitled(menu, QStringLiteral("Section Color: None")));
    EXPECT_TRUE(w->theText[2].hasNoRowColor());
}

TEST_F(SectionsTest, SectionButtonsFollowTheSelectionAndRowCountWithTheirSentences)
{
    struct Case {
        QStringList sections;
        int selected;
        QList<bool> disabled;
        QString deleteSentence;
    };
    // One section disables merge, rearrange and delete; a missing selection disables rename,
    // duplicate and delete. Delete thus has two possible reasons, and its sentence names the one
    // that applies.
    const QList<Case> cases = {
        {{"Only"}, 0, {false, false, false, true, true, true},
         "Deletes the selected Section. Disabled because there's only one Section in your document."},
        {{"A", "B", "C"}, -1, {false, true, true, false, false, true},
         "Deletes the selected Section. Disabled because no Section is currently selected."},
        {{"A", "B", "C"}, 1, {false, false, false, false, false, false},
         "Deletes the selected Section. Shift+click to delete without confirmation dialog."},
    };
    GlobalsModule::isActive = true; // the info line shows nothing while the application is in the background
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sections.join(",").toStdString());
        docWindow *w = documentOf(c.sections);
        w->topicsList->setListIndex(c.selected);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(w->sectionCanvas[i]->disabled, c.disabled[i]) << i;
        EXPECT_EQ(Sections::sectionButtonHelp(*w, 5), c.deleteSentence);
        // The info line shows it, shortened to its width.
        w->sectionCanvas[5]->onMouseEnter();
        // The first 40 characters are the 30 of "Deletes the selected Section. " and ten more,
        // "Disabled b" or "Shift+clic", enough to tell a disabled sentence from the enabled one.
        EXPECT_TRUE(w->infoText().startsWith(c.deleteSentence.left(40)));
        w->sectionCanvas[5]->onMouseExit();
        EXPECT_TRUE(w->infoText().isEmpty());
        w->dontSave = true;
        w->Close();
    }
    docWindow *w = documentOf({QStringLiteral("A")});
    // Only three, because merge and rearrange stay disabled with one section even when it is
    // selected.
    const QStringList enabled = {"Add a new Section.", "Rename current Section.", "Duplicate current Section."};
    const QStringList disabled = {"Add a new Section.",
                                  "Rename current Section. Disabled because no Section is currently selected.",
                                  "Duplicate current Section. Disabled because no Section is currently selected.",
                                  "Merge multiple Sections into one. Disabled because there's only one Section in "
                                  "your document.",
                                  "Rearrange Section order. Disabled because there's only one Section in your "
                                  "document."};
    for (int i = 0; i < disabled.size(); ++i)
        EXPECT_EQ(Sections::sectionButtonHelp(*w, i), disabled[i]);
    w->topicsList->setListIndex(0);
    for (int i = 0; i < enabled.size(); ++i)
        EXPECT_EQ(Sections::sectionButtonHelp(*w, i), enabled[i]);
}

// A button acts on release, and only if the pointer is inside it then. A disabled one refuses the
// press itself, so pressed stays false.
TEST_F(SectionsTest, ADisabledButtonIgnoresAPressAndAPressReleasedOutsideRunsNothing)
{
    docWindow *w = documentOf({QStringLiteral("A")});
    EXPECT_FALSE(w->sectionCanvas[5]->onMouseDown(3, 3));
    EXPECT_FALSE(w->pressed);

    ASSERT_TRUE(w->sectionCanvas[0]->onMouseDown(3, 3));
    w->sectionCanvas[0]->onMouseDrag(40, 3);
    w->sectionCanvas[0]->onMouseUp(40, 3);
    EXPECT_EQ(w->topicsList->ListCount(), 1);
    EXPECT_FALSE(w->pressed);

    ASSERT_TRUE(w->sectionCanvas[0]->onMouseDown(3, 3));
    w->sectionCanvas[0]->onMouseDrag(40, 3);
    // Coming back inside before the release arms the button again, so this time the section is
    // added.
    w->sectionCanvas[0]->onMouseDrag(4, 4);
    w->sectionCanvas[0]->onMouseUp(4, 4);
    EXPECT_EQ(rowNames(w), (QStringList{"A", "Untitled"}));
}

// The row to act on comes from gDragClassItem, not from the selection: theDoc must be the button's
// own window, and theItem counts from 1.
TEST_F(SectionsTest, ADropOnDeleteCountsOnlyForARowOfThisWindowAndActsOnThatRow)
{
    docWindow *w = documentOf({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    docWindow *other = documentOf({QStringLiteral("X"), QStringLiteral("Y")});
    w->topicsList->setListIndex(0);
    DragItem drag;
    drag.setRawData(QByteArray("C"), QStringLiteral("dragSection"));
    // Option stays down for both drops on Delete, which run with no TestResponder to answer a
    // dialog.
    Keyboard::setTestModifiers(Keyboard::Option);

    // A row dragged from the other window.
    other->dragging = true;
    GlobalsModule::gDragClassItem.theDoc = WindowRef<docWindow>(other);
    GlobalsModule::gDragClassItem.theItem = 2;
    w->dragging = true;
    // A refused drop still ends the drag, so w's flag falls although neither list loses a row.
    w->sectionCanvas[5]->onDropObject(drag, DragItem::DragActionMove);
    EXPECT_EQ(w->topicsList->ListCount(), 3);
    EXPECT_EQ(other->topicsList->ListCount(), 2);
    EXPECT_FALSE(w->dragging);

    // A row of this window's own list: the dragged row goes, not the selected one.
    w->dragging = true;
    GlobalsModule::gDragClassItem.theDoc = WindowRef<docWindow>(w);
    // Item 3 is row 2, "C"; if the selection were used instead, "A" would go.
    GlobalsModule::gDragClassItem.theItem = 3;
    w->sectionCanvas[5]->onDropObject(drag, DragItem::DragActionMove);
    // The test modifiers are static state and would otherwise still apply to the duplicate drop
    // below.
    Keyboard::setTestModifiers(std::nullopt);
    EXPECT_EQ(rowNames(w), (QStringList{"A", "B"}));
    EXPECT_FALSE(w->dragging);

    // A duplicate drop of row 0.
    w->dragging = true;
    GlobalsModule::gDragClassItem.theDoc = WindowRef<docWindow>(w);
    GlobalsModule::gDragClassItem.theItem = 1;
    w->sectionCanvas[2]->onDropObject(drag, DragItem::DragActionCopy);
    EXPECT_EQ(rowNames(w), (QStringList{"A", "A copy", "B"}));
}

// Reads single pixels: (50, 0) lies on the line along the top of a selected row, and (88, 8)
// inside the colour swatch near the right edge.
TEST_F(SectionsTest, TheSelectedRowIsDrawnWithLinesAndAColouredRowWithASwatch)
{
    docWindow *w = documentOf({QStringLiteral("A"), QStringLiteral("B")});
    w->theText[2].bgColor = Color(0, 0, 255);
    w->topicsList->setListIndex(0);
    const int width = 100;
    const int height = 16;
    auto paint = [&](int row) {
        auto picture = std::make_shared<Picture>(width, height);
        Graphics *g = picture->Graphics();
        g->setForeColor(Color(255, 255, 255));
        g->FillRect(0, 0, width, height);
        EXPECT_FALSE(w->topicsList->onCellTextPaint(*g, row, 0, 2, 12));
        return picture;
    };
    const auto selected = paint(0);
    EXPECT_EQ(selected->Graphics()->Pixel(50, 0), Color(85, 85, 85));
    EXPECT_EQ(selected->Graphics()->Pixel(width - 12, height / 2), Color(255, 255, 255));
    const auto coloured = paint(1);
    EXPECT_EQ(coloured->Graphics()->Pixel(width - 12, height / 2), Color(0, 0, 255));
    EXPECT_EQ(coloured->Graphics()->Pixel(50, 0), Color(255, 255, 255));
}

TEST_F(SectionsTest, DuringARowDragTheEnabledDuplicateAndDeleteButtonsAreFramedInBlue)
{
    docWindow *w = documentOf({QStringLiteral("A"), QStringLiteral("B")});
    w->topicsList->setListIndex(0);
    // A pixel at the left edge, halfway down, stands for the whole frame. The button draws itself
    // from the window's present state, so the dragging flag has to be set before the call.
    auto framed = [&](int index) {
        canvasIconClass *button = w->sectionCanvas[index];
        auto picture = std::make_shared<Picture>(button->Width(), button->Height());
        button->drawInto(*picture->Graphics());
        return picture->Graphics()->Pixel(0, button->Height() / 2) == Color(0, 0, 255);
    };
    w->dragging = true;
    EXPECT_TRUE(framed(2));
    EXPECT_TRUE(framed(5));
    EXPECT_FALSE(framed(1));
    w->dragging = false;
    EXPECT_FALSE(framed(2));
}

// A move with no drag under way notes the selected row in theOriginalDragSection. A move while
// dragging is still set means that the drag ended elsewhere, so it clears the flag and selects the
// noted row again, here 0 in place of 2.
TEST_F(SectionsTest, APointerMoveOverTheListAfterADragElsewhereBringsTheSelectionBack)
{
    docWindow *w = documentOf({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    w->topicsList->setListIndex(0);
    w->topicsList->onMouseMove(5, 5);
    EXPECT_EQ(w->theOriginalDragSection, 0);
    w->dragging = true;
    w->topicsList->setListIndex(2);
    w->dragging = true; // the switch's button update cleared it; the drag is still under way
    w->topicsList->onMouseMove(5, 5);
    EXPECT_FALSE(w->dragging);
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
    EXPECT_EQ(w->wpText->Text(), w->theText[1].text);
}

// Option opens a view window only for a row that has none; Command opens a further one regardless,
// which is why the count goes from 1 to 2.
TEST_F(SectionsTest, DoubleClickRenamesOrWithOptionOrCommandOpensAViewWindow)
{
    docWindow *w = documentOf({QStringLiteral("A"), QStringLiteral("B")});
    w->topicsList->setListIndex(1);
    {
        TestResponder responder;
        responder.setFieldAndPress(QStringLiteral("NameEdit"), QStringLiteral("Renamed"), QStringLiteral("OK"));
        w->topicsList->onDoubleClick();
    }
    EXPECT_EQ(w->topicsList->List(1), QStringLiteral("Renamed"));

    Keyboard::setTestModifiers(Keyboard::Option);
    w->topicsList->onDoubleClick();
    EXPECT_EQ(w->viewWindows.size(), 1);
    EXPECT_TRUE(w->topicsList->CellItalic(1, 0));
    {
        // Option on a row whose view window is open renames instead.
        TestResponder responder;
        responder.cancel();
        w->topicsList->onDoubleClick();
        EXPECT_EQ(w->viewWindows.size(), 1);
        EXPECT_EQ(responder.messages(), QStringList{QStringLiteral("Rename Section")});
    }
    Keyboard::setTestModifiers(Keyboard::Command);
    w->topicsList->onDoubleClick();
    Keyboard::setTestModifiers(std::nullopt);
    EXPECT_EQ(w->viewWindows.size(), 2);
}

TEST_F(SectionsTest, SectionToolsItemsAreEnabledBySelectionAndRowCount)
{
    docWindow *w = documentOf({QStringLiteral("A"), QStringLiteral("B")});
    auto bar = std::make_shared<MenuBar>();
    auto menu = std::make_shared<MenuItem>(QStringLiteral("Section Tools"));
    bar->Append(menu);
    // The same string is both text and name, because the items are looked up and reported by name.
    for (const char *name : {"AddSection", "RenameSection", "DuplicateSection", "RemoveSection",
                             "UtilitiesMergeSections", "UtilitiesOpenViewWindow"})
        menu->Append(std::make_shared<MenuItem>(QString::fromLatin1(name), QString::fromLatin1(name)));
    Menus::setWindowMenuBar(*w, bar);
    // Runs the window's enabling pass first, so each list reflects the selection at that moment.
    auto enabled = [&] {
        QStringList names;
        w->Event_EnableMenuItems();
        for (int i = 0; i < menu->Count(); ++i) {
            if (menu->Item(i)->Enabled())
                names.append(menu->Item(i)->Name());
        }
        return names;
    };
    // Two rows are enough for merging, but with no row selected the commands that act on one
    // section stay off.
    EXPECT_EQ(enabled(), QStringList({"AddSection", "UtilitiesMergeSections"}));
    w->topicsList->setListIndex(0);
    EXPECT_EQ(enabled(), QStringList({"AddSection", "RenameSection", "DuplicateSection", "RemoveSection",
                                      "UtilitiesMergeSections", "UtilitiesOpenViewWindow"}));
    Menus::choose(*bar->Lookup(QStringLiteral("DuplicateSection")));
    EXPECT_EQ(rowNames(w), (QStringList{"A", "A copy", "B"}));
    // Detached again so that the window does not keep this test's bar.
    Menus::setWindowMenuBar(*w, nullptr);
}
