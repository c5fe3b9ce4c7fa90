/*
 * Builds menu trees in memory and checks how items are found, placed, closed and watched, then how
 * shortcut text and key events turn into the same kind of value. The menu tests that need a full
 * bar get a fresh one from makeBar, so they may close or rename items without affecting one
 * another. Items are reached by name from the bar, changed directly, and the effect is read back
 * through parents, indexes, title lists or listener calls. The shortcut tests run over tables, and
 * the event test relies on the parsing that the test before it checks.
 */
#include "platform/core/RuntimeException.h"
#include "platform/ui/menus/KeyShortcut.h"
#include "platform/ui/menus/MenuItem.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

std::shared_ptr<MenuItem> item(const QString &name, const QString &text, const QString &shortcut = {})
{
    return std::make_shared<MenuItem>(name, text, shortcut);
}

// Members of a family share one name and differ only by index. The index is set before the item is
// appended, so the member enters its menu already numbered; items made with item() alone report
// -1.
std::shared_ptr<MenuItem> member(const QString &name, int index, const QString &text)
{
    auto m = item(name, text);
    m->setIndex(index);
    return m;
}

// File > Open Recent > RecentMenuItem(0); Type > Size > TypeSizeSize(0..2), "Other...".
std::shared_ptr<MenuBar> makeBar()
{
    auto bar = std::make_shared<MenuBar>();
    // The order of the Append calls matters, because the tests below count positions and list
    // titles in child order.
    auto file = item("UntitledMenu24", "File");
    bar->Append(file);
    file->Append(item("FileNew", "New...", "Cmd+N"));
    auto recent = item("FileOpenRecent", "Open Recent");
    file->Append(recent);
    recent->Append(member("RecentMenuItem", 0, "No Recent Items"));
    file->Append(item("UntitledMenu28", "-"));
    file->Append(std::make_shared<QuitMenuItem>("FileQuit", "Quit", "Cmd+Q"));
    auto type = item("Type", "Type");
    bar->Append(type);
    auto size = item("TypeSize", "Size");
    type->Append(size);
    // Gives the texts 9, 10 and 11 at indexes 0, 1 and 2. "Other..." comes after them under a
    // different name, so the family does not reach the end of its menu.
    for (int i = 0; i < 3; ++i)
        size->Append(member("TypeSizeSize", i, QString::number(9 + i)));
    size->Append(item("TypeSizeOther", "Other..."));
    return bar;
}

// Lists the direct children as text/index in menu order, for example "9/0". One comparison then
// covers order, text and numbering together.
QStringList titles(const MenuItem &menu)
{
    QStringList out;
    for (const auto &c : menu.children())
        out << c->Text() + QLatin1Char('/') + QString::number(c->Index());
    return out;
}

} // namespace

TEST(MenuModel, LooksUpByNameAtAnyDepthIgnoringCase)
{
    auto bar = makeBar();
    ASSERT_TRUE(bar->Lookup("filenew"));
    EXPECT_EQ(bar->Lookup("FILENEW")->Text(), "New...");
    EXPECT_EQ(bar->Lookup("TypeSizeSize", 2)->Text(), "11");
    // Without an index the lookup settles on member 0 here, while an index past the last member, 3
    // in the next line, finds nothing.
    EXPECT_EQ(bar->Lookup("TypeSizeSize")->Index(), 0);
    EXPECT_EQ(bar->Lookup("TypeSizeSize", 3), nullptr);
    EXPECT_EQ(bar->Lookup("NoSuchItem"), nullptr);
    // Child looks only one level down.
    EXPECT_EQ(bar->Child("UntitledMenu24")->Child("FileOpenRecent")->Text(), "Open Recent");
    // FileNew sits under File, two levels below the bar, so only Lookup reaches it.
    EXPECT_EQ(bar->Child("FileNew"), nullptr);
    EXPECT_EQ(bar->Lookup("FileQuit")->kind(), MenuItem::Kind::Quit);
    EXPECT_TRUE(bar->Lookup("UntitledMenu28")->isSeparator());
}

TEST(MenuModel, ItemOutOfRangeThrows)
{
    auto bar = makeBar();
    // Only the direct children File and Type are counted, so the valid positions are 0 and 1. The
    // first position past either end has to throw instead of returning null.
    EXPECT_EQ(bar->Count(), 2);
    EXPECT_EQ(bar->Item(1)->Text(), "Type");
    EXPECT_THROW(bar->Item(2), OutOfBoundsException);
    EXPECT_THROW(bar->Item(-1), OutOfBoundsException);
}

// InstallClone finds the place from the item's name alone: it looks for the last member of that
// family, puts the new item right after it and gives it the next index. The placeholder has index
// 0, so the two files become 1 and 2.
TEST(MenuModel, FamilyMembersAreAddedAfterTheLastAndClosed)
{
    auto bar = makeBar();
    auto recent = bar->Lookup("FileOpenRecent");
    auto first = std::make_shared<MenuItem>("RecentMenuItem", "a.ovx");
    auto second = std::make_shared<MenuItem>("RecentMenuItem", "b.ovx");
    ASSERT_TRUE(bar->InstallClone(first));
    ASSERT_TRUE(bar->InstallClone(second));
    EXPECT_EQ(titles(*recent), (QStringList{"No Recent Items/0", "a.ovx/1", "b.ovx/2"}));
    // Compares addresses: the bar holds the very object that was passed in, so closing second
    // below acts on the item in the menu.
    EXPECT_EQ(bar->Lookup("recentmenuitem", 2).get(), second.get());

    // Closing members from the last down leaves the placeholder; the next member is index 1 again.
    second->Close();
    first->Close();
    EXPECT_EQ(titles(*recent), (QStringList{"No Recent Items/0"}));
    // The item itself lives on through the test's own shared pointer; closing only takes it out of
    // its menu and clears its parent.
    EXPECT_EQ(first->Parent(), nullptr);
    auto again = std::make_shared<MenuItem>("RecentMenuItem", "c.ovx");
    ASSERT_TRUE(bar->InstallClone(again));
    EXPECT_EQ(again->Index(), 1);

    // A member closed in the middle leaves a gap; the new one follows the last.
    auto size = bar->Lookup("TypeSize");
    // Takes out "10/1" and leaves indexes 0 and 2. The new index is the last one plus one, 3, not
    // the number of members left, which would give a second 2. "Other..." stays at the bottom.
    bar->Lookup("TypeSizeSize", 1)->Close();
    auto big = std::make_shared<MenuItem>("TypeSizeSize", "24");
    ASSERT_TRUE(bar->InstallClone(big));
    EXPECT_EQ(titles(*size), (QStringList{"9/0", "11/2", "24/3", "Other.../-1"}));

    // No member to follow: nothing is placed.
    EXPECT_FALSE(bar->InstallClone(std::make_shared<MenuItem>("bookmarkMenuItem", "x")));
}

TEST(MenuModel, ItemShownInAnotherMenuKeepsItsOwner)
{
    auto bar = makeBar();
    auto quit = bar->Lookup("FileQuit");
    // A plain pointer is enough here, since bar keeps the File menu alive for the whole test.
    MenuItem *file = quit->Parent();
    {
        auto contextual = std::make_shared<MenuItem>();
        contextual->Append(quit); // "as it is"
        EXPECT_EQ(quit->Parent(), file);
    }
    EXPECT_EQ(quit->Parent(), file); // the contextual menu went, the owner stays
    auto newer = std::make_shared<MenuItem>("RecentMenuItem", "x");
    // Placing a member still works after the temporary menu is gone, so its end has left the bar's
    // tree usable.
    EXPECT_TRUE(bar->InstallClone(newer));

    auto shared = item("", "Views");
    auto button = item("", "");
    auto overflow = item("", "");
    // The first menu to take the item becomes its owner, here button. Close removes it from that
    // one only, which is why overflow still counts one child.
    button->Append(shared);
    overflow->Append(shared);
    shared->Close(); // leaves its owner
    EXPECT_EQ(button->Count(), 0);
    EXPECT_EQ(overflow->Count(), 1);
}

TEST(MenuModel, ChangesReachListenersOfTheRoot)
{
    auto bar = makeBar();
    int calls = 0;
    // The listener sits on the bar, yet the changes happen one or more levels below it. The first
    // setEnabled and the Append make two calls. It captures calls by reference, and calls goes out
    // of scope before bar does.
    const int id = bar->addChangeListener([&] { ++calls; });
    bar->Lookup("FileNew")->setEnabled(false);
    bar->Lookup("FileNew")->setEnabled(false); // no change, no call
    bar->Lookup("TypeSize")->Append(item("x", "y"));
    EXPECT_EQ(calls, 2);
    bar->removeChangeListener(id);
    bar->Lookup("FileNew")->setText("New");
    EXPECT_EQ(calls, 2);
}

// A doubled ampersand shrinks to one, while a single one stays, so a file name such as "Tom &
// Jerry.ovx" is shown unchanged.
TEST(MenuModel, DisplayTextKeepsSingleAmpersands)
{
    struct Case {
        const char *text;
        const char *shown;
    } cases[] = {
        {"Icon && Text", "Icon & Text"},
        {"Tom & Jerry.ovx", "Tom & Jerry.ovx"},
        {"Save", "Save"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(item("", c.text)->displayText(), QString::fromUtf8(c.shown)) << c.text;
}

TEST(KeyShortcutTest, ParsesModifierWordsAndShiftedSymbols)
{
    // The flags and key are what parse must yield, and shown is the text for display. A shifted
    // symbol is stored as its base key plus shift: "Cmd+?" becomes '/' with shift and still shows
    // as "Ctrl+?". A bare "1" gains the command modifier. Command shows as Ctrl, and Control shows
    // as Meta.
    struct Case {
        const char *text;
        bool command, shift, option, control;
        int key;
        const char *shown;
    } cases[] = {
        {"Cmd+N", true, false, false, false, 'N', "Ctrl+N"},
        {"Cmd+Shift+O", true, true, false, false, 'O', "Ctrl+Shift+O"},
        {"Cmd+Option+P", true, false, true, false, 'P', "Ctrl+Alt+P"},
        {"Cmd+Shift+Option+C", true, true, true, false, 'C', "Ctrl+Shift+Alt+C"},
        {"Cmd+?", true, true, false, false, '/', "Ctrl+?"},
        {"Cmd+Shift+`", true, true, false, false, '`', "Ctrl+Shift+`"},
        {"Cmd+`", true, false, false, false, '`', "Ctrl+`"},
        {"Cmd+Shift+,", true, true, false, false, ',', "Ctrl+Shift+,"},
        {"Cmd+=", true, false, false, false, '=', "Ctrl+="},
        {"Cmd++", true, true, false, false, '=', "Ctrl++"},
        {"Cmd+[", true, false, false, false, '[', "Ctrl+["},
        {"1", true, false, false, false, '1', "Ctrl+1"},
        {"Control+X", false, false, false, true, 'X', "Meta+X"},
    };
    for (const auto &c : cases) {
        const KeyShortcut s = KeyShortcut::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(s.command(), c.command) << c.text;
        EXPECT_EQ(s.shift(), c.shift) << c.text;
        EXPECT_EQ(s.option(), c.option) << c.text;
        EXPECT_EQ(s.control(), c.control) << c.text;
        EXPECT_EQ(s.key(), c.key) << c.text;
        EXPECT_EQ(s.displayText(), QString::fromUtf8(c.shown)) << c.text;
    }
    EXPECT_FALSE(KeyShortcut::parse("").isValid());
}

TEST(KeyShortcutTest, KeyEventsMatchTheirShortcuts)
{
    // Qt reports the symbol that was typed, so Shift with the backquote key arrives as a tilde and
    // has to be brought back to '`' plus shift before it can equal "Cmd+Shift+`". Rows with false
    // make sure an extra or absent modifier breaks the match. The keypad flag must not count, or
    // Ctrl+1 would work from one part of the keyboard only.
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        const char *shortcut;
        bool matches;
    } cases[] = {
        {Qt::Key_S, Qt::ControlModifier, "Cmd+S", true},
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "Cmd+S", false},
        {Qt::Key_Question, Qt::ControlModifier | Qt::ShiftModifier, "Cmd+?", true},
        {Qt::Key_AsciiTilde, Qt::ControlModifier | Qt::ShiftModifier, "Cmd+Shift+`", true},
        {Qt::Key_QuoteLeft, Qt::ControlModifier, "Cmd+`", true},
        {Qt::Key_AsciiTilde, Qt::ControlModifier | Qt::ShiftModifier, "Cmd+`", false},
        {Qt::Key_Less, Qt::ControlModifier | Qt::ShiftModifier, "Cmd+Shift+,", true},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, "Cmd+Shift+=", true},
        {Qt::Key_P, Qt::ControlModifier | Qt::AltModifier, "Cmd+Option+P", true},
        {Qt::Key_P, Qt::ControlModifier, "Cmd+Option+P", false},
        {Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier, "Cmd+1", true},
    };
    for (const auto &c : cases) {
        QKeyEvent e(QEvent::KeyPress, c.key, c.mods);
        EXPECT_EQ(KeyShortcut::fromKeyEvent(e) == KeyShortcut::parse(QString::fromUtf8(c.shortcut)), c.matches)
            << c.shortcut << " key " << c.key;
    }
    // Pressing a modifier by itself sends a key event too; it must not count as a shortcut.
    QKeyEvent ctrlOnly(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_FALSE(KeyShortcut::fromKeyEvent(ctrlOnly).isValid());
}
