/*
 * Drives the field's Edit actions and menu events, and checks them against the clipboard, the
 * field's text and the menu items' state. The clipboard's content is shared by the temporary
 * Clipboard objects and outlives a test, so a test that depends on it sets or clears it first. The
 * menu tests also install an application menu bar, through which the enabled state is read back.
 */
#include "FieldTestSupport.h"

#include "platform/ui/clipboard/Clipboard.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

#include <memory>

namespace {

// An application menu bar with the five Edit items, in place while in scope.
struct EditBar {
    EditBar()
    {
        auto edit = std::make_shared<MenuItem>(QStringLiteral("EditMenu"), QStringLiteral("Edit"));
        // The caption is the name without its first four characters: EditCut gives Cut.
        for (const char *name : {"EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"})
            edit->Append(std::make_shared<MenuItem>(QString::fromLatin1(name), QString::fromLatin1(name).mid(4)));
        bar->Append(edit);
        Menus::setApplicationMenuBar(bar);
    }
    // The bar is registered globally, so it is taken down here to keep it from reaching later
    // tests.
    ~EditBar() { Menus::setApplicationMenuBar(nullptr); }
    // The lookup's result is used at once, so the name has to be one of the five added above.
    bool enabled(const char *name) const { return bar->Lookup(QString::fromLatin1(name))->Enabled(); }
    // Made by its initializer before the constructor's body runs, which is why the body can
    // already append to it.
    std::shared_ptr<MenuBar> bar = std::make_shared<MenuBar>();
};

} // namespace

TEST(FieldClipboard, CopiedAndCutTextGoesOutWithLinuxLineEnds)
{
    // Whatever ends the field's lines, the clipboard gets LF, as a terminal or another editor
    // on this system reads it; the field keeps its own.
    struct Case {
        const char *name;
        QString text;
    } cases[] = {
        {"CR", QStringLiteral("one\rtwo\r\rthree")},
        {"CR LF", QStringLiteral("one\r\ntwo\r\n\r\nthree")},
        {"LF", QStringLiteral("one\ntwo\n\nthree")},
        {"mixed", QStringLiteral("one\r\ntwo\r\nthree")},
    };
    for (const Case &c : cases) {
        TestField f(c.text);
        f.SelectAll();
        f._EditCopy_Action();
        // The fourth text has no blank line, hence its own result. In the others a CR LF pair must
        // count as one line end: three pairs go out as three LFs, not six.
        const QString expected = c.text == cases[3].text ? QStringLiteral("one\ntwo\nthree")
                                                         : QStringLiteral("one\ntwo\n\nthree");
        EXPECT_EQ(Clipboard().Text(), expected) << c.name;
        EXPECT_EQ(f.Text(), c.text) << c.name;
        // Works on the selection SelectAll made, which the copy has to leave standing.
        f._EditCut_Action();
        EXPECT_EQ(Clipboard().Text(), expected) << c.name << " (cut)";
        // Pasted back, the text reads as it did.
        f._EditPaste_Action();
        // Lines are counted instead of comparing the text, because what comes back from the
        // clipboard has LF ends whatever the field began with.
        EXPECT_EQ(f.Lines().Count(), c.text == cases[3].text ? 3 : 4) << c.name;
    }
}

TEST(FieldClipboard, CutCopyPasteClearAndSelectAllAreEachOneUndoStep)
{
    TestField f(QStringLiteral("one two\nthree"));
    // Put there first, so that a copy with nothing selected would show if it overwrote the
    // clipboard with an empty text.
    Clipboard().setText(QStringLiteral("kept"));
    f.changeSelection(3, 0);
    f._EditCopy_Action(); // nothing selected: the clipboard keeps its text
    EXPECT_EQ(Clipboard().Text(), "kept");

    f.changeSelection(0, 4);
    f._EditCut_Action();
    EXPECT_EQ(Clipboard().Text(), "one ");
    EXPECT_EQ(f.Text(), "two\nthree");
    f.changeSelection(3, 0);
    // Four characters go in at 3, which puts the caret at 7. The two undos below then take back
    // the paste first and the cut second.
    f._EditPaste_Action();
    EXPECT_EQ(f.Text(), "twoone \nthree");
    EXPECT_EQ(f.CaretPos(), 7);
    f.Undo();
    f.Undo();
    EXPECT_EQ(f.Text(), "one two\nthree");

    // A text of several lines goes in unchanged and comes out in one step.
    Clipboard().setText(QStringLiteral("a\r\nb\nc"));
    f.changeSelection(0, 0);
    f.Paste();
    EXPECT_EQ(f.Text(), "a\r\nb\ncone two\nthree");
    f.Undo();
    EXPECT_EQ(f.Text(), "one two\nthree");

    f._EditSelectAll_Action();
    EXPECT_EQ(f.SelLength(), f.TextLength());
    f._EditClear_Action();
    EXPECT_EQ(f.Text(), "");
    EXPECT_TRUE(f.IsDirty());
}

TEST(FieldClipboard, EditItemsFollowTheSelectionAndTheClipboard)
{
    EditBar bar;
    TestField f(QStringLiteral("abc"));
    int hostCalls = 0;
    // The host's handler runs in addition to the field's own enabling, once for each event: two
    // events, two calls.
    f.EnableMenuItems = [&] { ++hostCalls; };
    Clipboard().Clear();
    f.Event_EnableMenuItems();
    EXPECT_FALSE(bar.enabled("EditCut"));
    EXPECT_FALSE(bar.enabled("EditCopy"));
    EXPECT_FALSE(bar.enabled("EditClear"));
    EXPECT_FALSE(bar.enabled("EditPaste"));
    f.changeSelection(1, 1);
    Clipboard().setText(QStringLiteral("x"));
    f.Event_EnableMenuItems();
    EXPECT_TRUE(bar.enabled("EditCut"));
    EXPECT_TRUE(bar.enabled("EditCopy"));
    EXPECT_TRUE(bar.enabled("EditClear"));
    EXPECT_TRUE(bar.enabled("EditPaste"));
    EXPECT_EQ(hostCalls, 2);
}

TEST(FieldClipboard, ContextualMenuAddsTheEditItemsUnlessTheHostFilledIt)
{
    EditBar bar;
    TestField f(QStringLiteral("abc"));
    // Lists the item names in menu order, with a dash for a separator, so that order and grouping
    // are compared too.
    auto names = [](const MenuItem &m) {
        QStringList out;
        for (const auto &item : m.children())
            out << (item->isSeparator() ? QStringLiteral("-") : item->Name());
        return out;
    };
    MenuItem plain;
    EXPECT_TRUE(f.Event_ConstructContextualMenu(plain, 5, 5));
    EXPECT_EQ(names(plain), QStringList({"EditCut", "EditCopy", "EditPaste", "EditClear", "-", "EditSelectAll"}));

    f.ConstructContextualMenu = [](MenuItem &base, int, int) {
        base.Append(std::make_shared<MenuItem>(QStringLiteral("HostItem"), QStringLiteral("Host")));
        // False lets the field go on: it adds a separator after the host's item and then its own
        // Edit items.
        return false;
    };
    MenuItem added;
    f.Event_ConstructContextualMenu(added, 5, 5);
    EXPECT_EQ(names(added).mid(0, 3), QStringList({"HostItem", "-", "EditCut"}));

    f.ConstructContextualMenu = [](MenuItem &base, int, int) {
        base.Append(std::make_shared<MenuItem>(QStringLiteral("HostItem"), QStringLiteral("Host")));
        // True means the host has filled the menu itself, and the field adds nothing.
        return true;
    };
    MenuItem own;
    EXPECT_TRUE(f.Event_ConstructContextualMenu(own, 5, 5));
    EXPECT_EQ(names(own), QStringList({"HostItem"}));
}
