/*
 * Checks that a choice from the application's menu bar ends in the text field that has the
 * keyboard focus. FieldWindow opens a window filled by one field, and the test installs a bar with
 * an Edit menu; `choose` looks an item up by name and hands it to Menus::choose. The steps build
 * on each other, since the word copied and cut early on is what the later paste inserts.
 */
#include "src/code_editor_control/CodeEditField.h"

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/clipboard/Clipboard.h"
#include "platform/ui/menus/Menus.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

class FieldWindow : public Window {
public:
    FieldWindow()
    {
        applyLayout({.Title = "Code", .Width = 300, .Height = 200});
        field = add<CodeEditField>({.Name = "field", .Left = 0, .Top = 0, .Width = 300, .Height = 200});
        open();
    }
    CodeEditField *field = nullptr;
};

} // namespace

// The menu bar's Edit items reach the focused field's own handlers through the dispatch chain.
TEST(FieldMenuBar, EditItemsChosenFromTheBarRunTheFieldsHandlers)
{
    Application application;
    auto bar = std::make_shared<MenuBar>();
    auto edit = std::make_shared<MenuItem>("UntitledMenu16", "Edit");
    bar->Append(edit);
    for (const char *name : {"EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"})
        edit->Append(std::make_shared<MenuItem>(name, name));
    Menus::setApplicationMenuBar(bar);
    {
        FieldWindow window;
        window.Show();
        QApplication::setActiveWindow(window.qtWidget());
        window.field->SetFocus();
        // GTEST_SKIP returns from the test at once, so the application-wide bar has to be taken
        // down before it.
        if (window.Focus() != window.field) {
            Menus::setApplicationMenuBar(nullptr);
            GTEST_SKIP() << "no keyboard focus on this platform";
        }
        CodeEditField &f = *window.field;
        f.setText(QStringLiteral("hello world"));
        auto choose = [&](const char *name) { return Menus::choose(*bar->Lookup(name)); };

        f.changeSelection(0, 5);
        EXPECT_TRUE(choose("EditCopy"));
        EXPECT_EQ(Clipboard().Text(), QStringLiteral("hello"));
        EXPECT_TRUE(choose("EditCut"));
        EXPECT_EQ(f.Text(), QStringLiteral(" world"));
        // The cut left six characters, so 6 is the end of the text and the paste makes it eleven
        // long.
        f.changeSelection(6, 0);
        EXPECT_TRUE(choose("EditPaste"));
        EXPECT_EQ(f.Text(), QStringLiteral(" worldhello"));
        EXPECT_TRUE(choose("EditSelectAll"));
        EXPECT_EQ(f.SelLength(), 11);
        EXPECT_TRUE(choose("EditClear"));
        EXPECT_EQ(f.Text(), QString());
        f.Undo();
        EXPECT_EQ(f.Text(), QStringLiteral(" worldhello"));
        window.Close();
    }
    Menus::setApplicationMenuBar(nullptr);
}
