/*
 * Follows menu commands from the choice of an item to the handler that runs. An item is chosen by
 * Menus::choose, by a key press or by triggering its QAction; it is then offered to the focused
 * control, the window and the application in that order until a handler returns true. Before a
 * shortcut runs, and when a menu opens, an enabling pass resets the items and asks the application
 * and the window to enable theirs. The fixture sets up the application bar before the window opens
 * and undoes both afterwards. The later tests add a window with its own bar and floating palettes,
 * which change where commands go.
 */
#include "platform/testing/KeyPress.h"
#include "platform/ui/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EditField.h"
#include "platform/ui/Window.h"
#include "platform/ui/clipboard/Clipboard.h"
#include "platform/ui/menus/KeyShortcut.h"
#include "platform/ui/menus/Menus.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

class EnablingApp : public Application {
public:
    void Event_EnableMenuItems() override
    {
        ++passes;
        // The bar may be null, as after the fixture's TearDown, but FileNew is taken for granted:
        // an application bar used with this class has to contain it.
        if (auto bar = Menus::applicationMenuBar())
            bar->Lookup("FileNew")->setEnabled(true);
    }
    int passes = 0;
};

class DocWindow : public Window {
public:
    DocWindow()
    {
        applyLayout({.Title = "Doc", .Width = 300, .Height = 200});
        canvas = add<Canvas>({.Name = "canvas", .Left = 10, .Top = 10, .Width = 50, .Height = 50});
        field = add<EditField>({.Name = "field", .Left = 70, .Top = 10, .Width = 200, .Height = 60});
        open();
    }
    void Event_EnableMenuItems() override
    {
        ++passes;
        // This is the window's own bar if it has one, else the application's. An own bar may lack
        // these items, as the Script bar below does, hence the null checks.
        auto bar = Menus::menuBarOf(this);
        if (auto save = bar->Lookup("FileSave"); save && saveEnabled)
            save->setEnabled(true);
        if (auto selectAll = bar->Lookup("EditSelectAll"))
            selectAll->setEnabled(true);
    }
    Canvas *canvas = nullptr;
    EditField *field = nullptr;
    // When false, the window leaves Save alone in the pass, and Save stays disabled as the reset
    // left it.
    bool saveEnabled = true;
    int passes = 0;
};

std::shared_ptr<MenuItem> item(const QString &name, const QString &text, const QString &shortcut = {})
{
    return std::make_shared<MenuItem>(name, text, shortcut);
}

// The tests below rely on this order: File and Edit are actions 0 and 1 of the bar, and Toolbar is
// at position 4 of Edit, counting the separator.
std::shared_ptr<MenuBar> makeBar()
{
    auto bar = std::make_shared<MenuBar>();
    auto file = item("UntitledMenu24", "File");
    bar->Append(file);
    file->Append(item("FileNew", "New...", "Cmd+N"));
    file->Append(item("FileSave", "Save", "Cmd+S"));
    file->Append(item("HelpInstructions", "Manual", "Cmd+?"));
    auto quit = std::make_shared<QuitMenuItem>("FileQuit", "Quit", "Cmd+Q");
    // The pass turns Quit on without asking anybody. The other items keep the default and are
    // reset to disabled.
    quit->setAutoEnable(true);
    file->Append(quit);
    auto edit = item("UntitledMenu16", "Edit");
    bar->Append(edit);
    edit->Append(item("EditCopy", "Copy", "Cmd+C"));
    edit->Append(item("EditPaste", "Paste", "Cmd+V"));
    edit->Append(item("EditSelectAll", "Select All", "Cmd+A"));
    edit->Append(item("-", "-"));
    auto toolbar = item("EditToolbar", "Toolbar");
    edit->Append(toolbar);
    // The model may hold an ampersand doubled, as here, or single, as in the next item; both show
    // as "&&" in the Qt menu.
    toolbar->Append(item("ToolbarIconText", "Icon && Text"));
    auto recent = item("RecentMenuItem", "Tom & Jerry.ovx");
    // An index makes the item the first of a family that shares one name; the clone installed in a
    // later test gets index 1.
    recent->setIndex(0);
    edit->Append(recent);
    return bar;
}

void sendKey(QWidget *to, int key, Qt::KeyboardModifiers mods)
{
    // The event is delivered synchronously, so the effects of the shortcut can be checked on the
    // next line.
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(to, &press);
}

class MenuDispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application bar has to be in place before the window opens, so that the window shows
        // it.
        bar = makeBar();
        Menus::setApplicationMenuBar(bar);
        window = std::make_unique<DocWindow>();
        ASSERT_EQ(Menus::frontWindow(), window.get());
    }
    void TearDown() override
    {
        window.reset();
        // Handlers refer to calls and to locals of the test by reference, so none may stay
        // registered after the test that added it.
        Menus::removeApplicationMenuHandlers();
        Menus::setApplicationMenuBar(nullptr);
    }

    EnablingApp application;
    std::shared_ptr<MenuBar> bar;
    std::unique_ptr<DocWindow> window;
    QStringList calls;
};

} // namespace

TEST_F(MenuDispatch, ReachesWindowThenFallsThroughToApplication)
{
    Menus::addMenuHandler("FileSave", [&] { calls << "app"; return true; });
    // Handler names are matched without regard to case: "filesave" gets the FileSave item.
    // Returning false passes the command on to the application's handler.
    Menus::addMenuHandler(*window, "filesave", [&] { calls << "window"; return false; });
    EXPECT_TRUE(Menus::choose(*bar->Lookup("FileSave")));
    EXPECT_EQ(calls, (QStringList{"window", "app"}));

    // A window handler that takes the command ends it.
    calls.clear();
    Menus::addMenuHandler(*window, "FileSave", [&] { calls << "window"; return true; });
    EXPECT_TRUE(Menus::choose(*bar->Lookup("FileSave")));
    EXPECT_EQ(calls, QStringList{"window"});

    // No window handler at all: the application's.
    calls.clear();
    Menus::addMenuHandler("FileNew", [&] { calls << "app new"; return true; });
    EXPECT_TRUE(Menus::choose(*bar->Lookup("FileNew")));
    EXPECT_EQ(calls, QStringList{"app new"});

    // Nobody: not taken.
    EXPECT_FALSE(Menus::choose(*bar->Lookup("FileQuit")));

    // A window command that lets the item go on, with nobody after it, still ran.
    calls.clear();
    Menus::addMenuHandler(*window, "FileQuit", [&] { calls << "window quit"; return false; });
    // The result tells whether a handler ran, not whether one returned true.
    EXPECT_TRUE(Menus::choose(*bar->Lookup("FileQuit")));
    EXPECT_EQ(calls, QStringList{"window quit"});
}

TEST_F(MenuDispatch, FocusedControlComesFirstAndFamiliesGetTheirIndex)
{
    window->canvas->SetFocus();
    QApplication::setActiveWindow(window->qtWidget());
    Menus::addMenuHandler(*window->field, "EditCopy", [&] { calls << "field"; return false; });
    Menus::addMenuHandler(*window, "EditCopy", [&] { calls << "window"; return true; });
    window->field->SetFocus();
    // Some platforms give the window no keyboard focus. The field would then not be asked, so the
    // test is skipped instead of failing.
    if (window->Focus() != window->field)
        GTEST_SKIP() << "no keyboard focus on this platform";
    EXPECT_TRUE(Menus::choose(*bar->Lookup("EditCopy")));
    EXPECT_EQ(calls, (QStringList{"field", "window"}));

    // A start value that is neither of the two indexes in play, 0 and 1, so a handler that did not
    // run would show.
    int got = -2;
    Menus::addMenuHandler(*window, "RecentMenuItem", [&](int index) { got = index; return true; });
    auto second = item("RecentMenuItem", "b.ovx");
    // The clone joins the existing family after index 0 and gets index 1. The one handler serves
    // the whole family and learns from its argument which item was chosen.
    ASSERT_TRUE(bar->InstallClone(second));
    EXPECT_TRUE(Menus::choose(*second));
    EXPECT_EQ(got, 1);
}

TEST_F(MenuDispatch, FocusedTextFieldDoesEditCommandsNobodyTakes)
{
    QApplication::setActiveWindow(window->qtWidget());
    window->field->SetFocus();
    if (window->Focus() != window->field)
        GTEST_SKIP() << "no keyboard focus on this platform";
    window->field->setText("hello world");
    window->field->setSelStart(0);
    window->field->setSelLength(5);
    // No handler is registered for EditCopy, so the focused field does its own copy of characters
    // 0 to 4, "hello". The paste at the end of this test uses that clipboard content.
    EXPECT_TRUE(Menus::choose(*bar->Lookup("EditCopy")));
    EXPECT_EQ(Clipboard().Text(), "hello");

    EXPECT_TRUE(Menus::choose("EditSelectAll"));
    // The length of "hello world".
    EXPECT_EQ(window->field->SelLength(), 11);

    // The field enables Copy by its selection, Paste by the clipboard.
    Menus::EnableMenuItems();
    EXPECT_TRUE(bar->Lookup("EditCopy")->Enabled());
    window->field->setSelLength(0);
    // Losing the selection does not change the item by itself; its state is worked out anew in the
    // next pass.
    Menus::EnableMenuItems();
    EXPECT_FALSE(bar->Lookup("EditCopy")->Enabled());

    // Its shortcut then does the field's own paste.
    window->field->setSelStart(11);
    sendKey(window->qtWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window->field->Text(), "hello worldhello");
}

TEST_F(MenuDispatch, EnablingPassResetsByAutoEnableThenAsksAppAndWindow)
{
    // Gives these items the opposite of their reset state, so that a pass that did nothing would
    // be noticed: Quit starts disabled and has to come on, Copy starts enabled and has to go off.
    for (const char *name : {"FileNew", "FileSave", "FileQuit", "EditCopy", "EditToolbar"})
        bar->Lookup(name)->setEnabled(!bar->Lookup(name)->AutoEnable());
    bar->Lookup("FileSave")->setChecked(true);
    bar->Lookup("FileSave")->setText("Save Now");
    window->saveEnabled = false;
    Menus::EnableMenuItems();
    EXPECT_EQ(application.passes, 1);
    EXPECT_EQ(window->passes, 1);
    EXPECT_TRUE(bar->Lookup("FileNew")->Enabled());   // by the application
    EXPECT_FALSE(bar->Lookup("FileSave")->Enabled()); // nobody enabled it
    EXPECT_TRUE(bar->Lookup("FileQuit")->Enabled());  // auto-enabled
    EXPECT_FALSE(bar->Lookup("EditCopy")->Enabled());
    EXPECT_FALSE(bar->Lookup("EditToolbar")->Enabled()); // a sub-menu header is reset too
    EXPECT_TRUE(bar->Child("UntitledMenu24")->Enabled()); // the bar's titles are not
    // The pass touches the enabled state only; the check mark and a changed text survive it.
    EXPECT_TRUE(bar->Lookup("FileSave")->Checked());
    EXPECT_EQ(bar->Lookup("FileSave")->Text(), "Save Now");
}

TEST_F(MenuDispatch, ShortcutOfItemTheEnablingPassDisablesRunsNothing)
{
    int saves = 0;
    Menus::addMenuHandler(*window, "FileSave", [&] { ++saves; return true; });
    bar->Lookup("FileSave")->setEnabled(true); // enabled before the pass: the pass decides

    window->saveEnabled = false;
    // "Cmd" in a shortcut stands for Qt's ControlModifier here, so this is Cmd+S.
    sendKey(window->qtWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(window->passes, 1);
    EXPECT_FALSE(bar->Lookup("FileSave")->Enabled());

    window->saveEnabled = true;
    sendKey(window->qtWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);

    // A shifted symbol reaches its item.
    int manuals = 0;
    Menus::addMenuHandler("HelpInstructions", [&] { ++manuals; return true; });
    // The two presses of Ctrl+S asked the application as well, so the count starts again for this
    // one.
    application.passes = 0;
    // Neither the application nor the window enables this item, so without auto-enable the pass
    // would disable it and the shortcut would run nothing.
    bar->Lookup("HelpInstructions")->setAutoEnable(true);
    // The event carries Shift, needed to type the question mark, while the item's shortcut "Cmd+?"
    // does not mention it; they still have to match.
    sendKey(window->qtWidget(), Qt::Key_Question, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(manuals, 1);
    EXPECT_EQ(application.passes, 1);

    // A hidden item's shortcut is no shortcut.
    bar->Lookup("FileSave")->setVisible(false);
    EXPECT_EQ(Menus::itemForShortcut(KeyShortcut::parse("Cmd+S")), nullptr);
}

TEST_F(MenuDispatch, WindowShowsTheBarWithEscapedTitlesAndShortcutTexts)
{
    QMenuBar *qbar = window->qtMainWindow()->menuBar();
    ASSERT_EQ(qbar->actions().size(), 2);
    EXPECT_EQ(qbar->actions().at(0)->text(), "File");
    QMenu *edit = qbar->actions().at(1)->menu();
    ASSERT_TRUE(edit);
    window->passes = 0;
    // Qt emits this signal just before a menu pops up. Emitting it by hand runs the pass and
    // assigns the Alt letters without a menu on the screen.
    emit edit->aboutToShow();
    EXPECT_EQ(window->passes, 1);
    // Toolbar has the letter T, so "Tom & Jerry.ovx" gets its J instead.
    QStringList texts;
    QAction *selectAll = nullptr;
    for (QAction *a : edit->actions()) {
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        if (a->text().startsWith("&Select All"))
            selectAll = a;
    }
    // Opening the menu gives its items Alt letters, unique in the menu, at word starts.
    EXPECT_EQ(texts, (QStringList{"&Copy\tCtrl+C", "&Paste\tCtrl+V", "&Select All\tCtrl+A", "-", "&Toolbar",
                                  "Tom && &Jerry.ovx"}));
    ASSERT_TRUE(selectAll);
    EXPECT_TRUE(selectAll->isEnabled());
    QMenu *toolbar = edit->actions().at(4)->menu();
    ASSERT_TRUE(toolbar);
    // The sub-menu's item has its letter too, though only the parent menu was opened.
    EXPECT_EQ(toolbar->actions().at(0)->text(), "&Icon && Text");

    // Triggering an action dispatches its item.
    Menus::addMenuHandler(*window, "EditSelectAll", [&] { calls << "select all"; return true; });
    selectAll->trigger();
    EXPECT_EQ(calls, QStringList{"select all"});

    // A new title in the model shows in the bar once the event loop runs.
    bar->Append(item("Utilities", "Utilities"));
    QApplication::processEvents();
    ASSERT_EQ(qbar->actions().size(), 3);
    EXPECT_EQ(qbar->actions().at(2)->text(), "Utilities");
}

TEST_F(MenuDispatch, WindowWithItsOwnBarShowsAndEnablesThatOne)
{
    auto own = std::make_shared<MenuBar>();
    auto script = item("ScriptMenu", "Script");
    own->Append(script);
    script->Append(item("ScriptRun", "Run", "Cmd+R"));
    Menus::setWindowMenuBar(*window, own);
    EXPECT_EQ(Menus::menuBarOf(window.get()), own);
    QMenuBar *qbar = window->qtMainWindow()->menuBar();
    // Switching to another bar shows at once, whereas the title appended to a bar in the test
    // above needed a turn of the event loop.
    ASSERT_EQ(qbar->actions().size(), 1);
    EXPECT_EQ(qbar->actions().at(0)->text(), "Script");

    int runs = 0;
    Menus::addMenuHandler(*window, "ScriptRun", [&] { ++runs; return true; });
    // The window's pass knows just Save and Select All, which this bar does not have, so Run has
    // to enable itself.
    own->Lookup("ScriptRun")->setAutoEnable(true);
    sendKey(window->qtWidget(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(runs, 1);
    // The application bar's shortcuts do not apply to this window.
    EXPECT_EQ(Menus::itemForShortcut(KeyShortcut::parse("Cmd+N")), nullptr);

    // A null bar takes the window back to the application's, with its two menus.
    Menus::setWindowMenuBar(*window, nullptr);
    EXPECT_EQ(Menus::menuBarOf(window.get()), bar);
    EXPECT_EQ(qbar->actions().size(), 2);
}

namespace {
class PaletteWindow : public Window {
public:
    PaletteWindow()
    {
        applyLayout({.Title = "Palette", .Width = 120, .Height = 200, .Kind = WindowKind::FloatingPalette});
        field = add<EditField>({.Name = "field", .Left = 10, .Top = 10, .Width = 100, .Height = 22});
        open();
    }
    // Enables nothing and just counts, so the tests can tell whether the palette was asked.
    void Event_EnableMenuItems() override { ++passes; }
    EditField *field = nullptr;
    int passes = 0;
};
} // namespace

TEST_F(MenuDispatch, FloatingWindowInFrontLeavesCommandsToTheDocumentBehindIt)
{
    int saves = 0;
    Menus::addMenuHandler(*window, "FileSave", [&] { ++saves; return true; });
    PaletteWindow palette;
    palette.Show();
    // The front window may be a floating one; the command window passes over it to the document
    // behind.
    ASSERT_EQ(Menus::frontWindow(), &palette);
    EXPECT_EQ(Menus::commandWindow(), window.get());

    // The shortcut typed in the document: enabled by the document's pass, run by its handler.
    sendKey(window->field->qtWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(window->passes, 1);
    EXPECT_EQ(palette.passes, 0);
    window->saveEnabled = false;
    // The second press runs a pass that leaves Save disabled, so the count stays at 1.
    sendKey(window->field->qtWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);

    // Another window that does not float, once in front, takes them.
    DocWindow other;
    other.Show();
    EXPECT_EQ(Menus::commandWindow(), &other);
    other.Close();
    EXPECT_EQ(Menus::commandWindow(), window.get());

    // With the palette alone the palette stays the command window.
    window->Hide();
    EXPECT_EQ(Menus::commandWindow(), &palette);
}

TEST_F(MenuDispatch, FloatingWindowWithTheFocusIsAskedFirst)
{
    PaletteWindow palette;
    palette.Show();
    QApplication::setActiveWindow(palette.qtWidget());
    palette.field->SetFocus();
    if (palette.Focus() != palette.field)
        GTEST_SKIP() << "no keyboard focus on this platform";
    EXPECT_EQ(Menus::focusedFloatingWindow(), &palette);
    // The document's handler is registered first but called second: the focus decides the order,
    // not the registration.
    Menus::addMenuHandler(*window, "EditCopy", [&] { calls << "document"; return true; });
    Menus::addMenuHandler(palette, "EditCopy", [&] { calls << "palette"; return false; });
    EXPECT_TRUE(Menus::choose("EditCopy"));
    EXPECT_EQ(calls, (QStringList{"palette", "document"}));

    // The palette's own field keeps the Edit commands nobody takes: Select All by its shortcut.
    palette.field->setText("abc");
    // Clears the selection, so that the 3 below can only come from the shortcut.
    palette.field->setSelLength(0);
    sendKey(palette.field->qtWidget(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(palette.field->SelLength(), 3);
}

// A palette holding the keyboard closes on File > Close (Ctrl+W) with no handler of its own, and
// on Escape, and the document behind it is not asked.
TEST_F(MenuDispatch, APaletteWithTheKeyboardClosesOnCtrlWAndEscape)
{
    bar->Lookup("UntitledMenu24")->Append(item("FileClose", "Close", "Cmd+W"));
    // This handler would take the command if it were asked, so an empty calls shows that the
    // palette kept Ctrl+W to itself.
    Menus::addMenuHandler(*window, "FileClose", [&] { calls << "document"; return true; });
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Ctrl+W");
        // A new palette for each round, as the one before has been closed.
        PaletteWindow palette;
        palette.Show();
        palette.Activate();
        // The window system may grant activation some time after Activate() returns, and keys
        // pressed earlier could go to another window.
        ASSERT_TRUE(waitUntilActive(palette.qtWidget()));
        EXPECT_EQ(Menus::focusedFloatingWindow(), &palette);
        if (escape)
            pressKey(keyboardTarget(), Qt::Key_Escape, QStringLiteral("\x1b"));
        else
            pressKey(keyboardTarget(), Qt::Key_W, QStringLiteral("\x17"), Qt::ControlModifier);
        EXPECT_TRUE(palette.isClosed());
        EXPECT_TRUE(calls.isEmpty());
        EXPECT_FALSE(window->isClosed());
    }
}
