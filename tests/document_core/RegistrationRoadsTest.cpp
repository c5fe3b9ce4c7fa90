// The document window on its own: what a subsystem registers reaches it by each road, and with
// nothing registered it opens and closes cleanly. This program links nothing above the document.

#include "src/document/DocumentCommands.h"
#include "src/document/docWindow.h"
#include "src/shared/GlobalsModule.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/WindowList.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

#include "tests/support/CloseWindows.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

namespace {

std::shared_ptr<MenuBar> makeBar()
{
    auto bar = std::make_shared<MenuBar>();
    auto tools = std::make_shared<MenuItem>(QStringLiteral("SectionTools"), QStringLiteral("Section Tools"));
    bar->Append(tools);
    tools->Append(std::make_shared<MenuItem>(QStringLiteral("AddSection"), QStringLiteral("New Section")));
    tools->Append(std::make_shared<MenuItem>(QStringLiteral("FileSave"), QStringLiteral("Save")));
    return bar;
}

class DocumentAlone : public ::testing::Test {
protected:
    void SetUp() override
    {
        GlobalsModule::setLaunchValues();
        Menus::setApplicationMenuBar(bar);
    }
    void TearDown() override
    {
        closeEveryWindowUnsaved();
        documentCommands().setParts({});
        Menus::setApplicationMenuBar(nullptr);
    }

    std::shared_ptr<MenuBar> bar = makeBar();
};

TEST_F(DocumentAlone, WithNothingRegisteredTheWindowOpensAndClosesCleanly)
{
    const QStringList own = {"FileSave",          "FileSaveAs",      "FileClose",       "FileRevert",
                             "FileMakeBackup",    "EditShowButtonbar", "ToolbarIconText", "ToolbarIconOnly",
                             "ToolbarTextOnly"};
    auto *w = newWindow<docWindow>();
    ASSERT_TRUE(w);
    EXPECT_EQ(docWindow::menuHandlerNames(), own);
    // Events whose subsystems are not there do nothing and answer "not handled".
    w->topicsList->onChange();
    documentCommands().sections().storeShownSection(*w);
    EXPECT_FALSE(w->wpText->onKeyDown(QStringLiteral("a")));
    EXPECT_FALSE(w->Event_MouseDown(1, 1));
    w->updateDisplay();
    Menus::EnableMenuItems();
    WindowRef<docWindow> ref(w);
    w->dontSave = true;
    w->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ref.isOpen());
}

TEST_F(DocumentAlone, RegisteredHandlerStepAndPartsReachTheWindow)
{
    DocumentCommands &commands = documentCommands();
    ASSERT_TRUE(commands.firstRegistration(QStringLiteral("a test subsystem")));
    EXPECT_FALSE(commands.firstRegistration(QStringLiteral("a test subsystem")));

    docWindow *chosenOn = nullptr;
    commands.addMenuHandler(QStringLiteral("AddSection"), [&chosenOn](docWindow &doc, int) {
        chosenOn = &doc;
        return true;
    });
    int steps = 0;
    commands.addEnablingStep([&steps](docWindow &doc, const MenuPass &pass) {
        ++steps;
        pass.enable("AddSection", doc.topicsList->ListCount() > 0);
    });
    struct ListChanges final : SectionEvents {
        QStringList titles;
        void topicsList_Change(docWindow &doc) override { titles.append(doc.Title()); }
    } sections;
    struct KeyX final : EditingEvents {
        bool wpText_KeyDown(docWindow &, const QString &key) override { return key == QLatin1String("x"); }
    } editing;
    commands.setParts({.sections = &sections, .editing = &editing});
    QStringList &changes = sections.titles;

    auto *w = newWindow<docWindow>();
    ASSERT_EQ(Menus::frontWindow(), w);
    EXPECT_TRUE(docWindow::menuHandlerNames().contains(QStringLiteral("AddSection")));

    // The handler, through the layer's menu dispatch to the front window.
    EXPECT_TRUE(Menus::choose(QStringLiteral("AddSection")));
    EXPECT_EQ(chosenOn, w);

    // The enabling step, in the window's enabling pass.
    std::shared_ptr<MenuItem> item = bar->Lookup(QStringLiteral("AddSection"));
    Menus::EnableMenuItems();
    EXPECT_GE(steps, 1);
    EXPECT_FALSE(item->Enabled());
    w->topicsList->AddRow(QStringLiteral("Chapter 1"));
    Menus::EnableMenuItems();
    EXPECT_TRUE(item->Enabled());

    // The parts: the section list's change as the control raises it, and a key the text area gets.
    changes.clear();
    w->topicsList->setListIndex(0);
    EXPECT_EQ(changes, QStringList{w->Title()});
    EXPECT_TRUE(w->wpText->onKeyDown(QStringLiteral("x")));
    EXPECT_FALSE(w->wpText->onKeyDown(QStringLiteral("y")));
    // The window closes while the parts it was handed still exist: its close reaches them.
    closeEveryWindowUnsaved();
    commands.setParts({});
}

} // namespace
