// One run of a document window on a real X server (Xvfb) with a window manager (openbox): this
// test executable started again on the xcb platform as the child that opens the window, and
// xdotool as the writer pressing the keys of habit — Ctrl+Backspace, Escape, Ctrl+Z.

#include "AppShellTestSupport.h"

#include "tests/support/RealWindowRun.h"

#include "src/shared/MenuLists.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/ui/ListBox.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

#include <QApplication>
#include <QWidget>

#include <cstdlib>

namespace {

constexpr const char *kChildVariable = "ORVELLA_DOCUMENT_KEYS_SMOKE_CHILD";

using RealWindowRun::pump;
using RealWindowRun::xdotool;

void key(const char *keys) { xdotool({QStringLiteral("key"), QString::fromLatin1(keys)}); }

bool undoEnabled()
{
    Menus::EnableMenuItems();
    auto item = menuItem(QStringLiteral("EditUndo"));
    return item && item->Enabled();
}

} // namespace

class RealWindowKeysTest : public AppShellTest {
protected:
    void childRun()
    {
        launch();
        closeEveryWindowUnsaved(); // the first run's sample document
        Menus::choose("FileNew");
        docWindow *doc = application->returnFrontDoc();
        ASSERT_NE(doc, nullptr);
        TextClass notes;
        notes.name = QStringLiteral("Notes");
        notes.text = QStringLiteral("Second section");
        doc->theText.append(notes);
        doc->topicsList->AddRow(notes.name);
        doc->topicsList->setListIndex(0);
        EditField &text = *doc->wpText;
        text.setText(QStringLiteral("alpha beta gamma"));
        doc->history.clear(*doc); // the document as made is where its history starts
        doc->Show();
        // The window manager maps and activates the window in its own time on a busy machine.
        for (int i = 0; i < 100 && !doc->qtWidget()->isActiveWindow(); ++i)
            pump(100);

        // A click into the text gives it the keyboard; the caret goes to the end.
        const QPoint inside = text.qtWidget()->mapToGlobal(QPoint(40, 12));
        for (int i = 0; i < 10 && !text.HasFocus(); ++i)
            xdotool({QStringLiteral("mousemove"), QString::number(inside.x()), QString::number(inside.y()),
                     QStringLiteral("click"), QStringLiteral("1")});
        ASSERT_TRUE(text.HasFocus()) << "the click gave the text area no keyboard focus";
        // The window manager gives the X keyboard focus in its own time: the keys go to the window
        // only once it has it, which End moving the caret shows.
        const QString window = QString::number(doc->qtWidget()->winId());
        for (int i = 0; i < 10; ++i) {
            xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
            xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
            text.setSelStart(0);
            key("End");
            if (text.SelStart() == 16)
                break;
        }
        ASSERT_EQ(text.SelStart(), 16) << "no key reached the window";
        text.setSelStart(16);
        text.setSelLength(0);
        pump(200);

        // Ctrl+Backspace deletes the word; the sections stay; Ctrl+Z brings the word back.
        key("ctrl+BackSpace");
        EXPECT_EQ(text.Text(), QStringLiteral("alpha beta "));
        EXPECT_EQ(doc->topicsList->ListCount(), 2);
        EXPECT_EQ(doc->theText.size(), 3);
        key("ctrl+z");
        EXPECT_EQ(text.Text(), QStringLiteral("alpha beta gamma"));

        // A run of typing, then Escape, which does nothing; Ctrl+Z takes the whole run back.
        text.setSelStart(16);
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral(" delta")});
        EXPECT_EQ(text.Text(), QStringLiteral("alpha beta gamma delta"));
        key("Escape");
        EXPECT_EQ(text.Text(), QStringLiteral("alpha beta gamma delta"));
        EXPECT_EQ(doc->topicsList->ListIndex(), 0);
        EXPECT_TRUE(undoEnabled());
        key("ctrl+z");
        EXPECT_EQ(text.Text(), QStringLiteral("alpha beta gamma"));

        // Both steps undone, a section just shown has nothing to undo: Undo is disabled and Ctrl+Z
        // changes nothing.
        doc->topicsList->setListIndex(1);
        text.SetFocus();
        pump(200);
        EXPECT_FALSE(undoEnabled());
        key("ctrl+z");
        EXPECT_EQ(text.Text(), QStringLiteral("Second section"));

        // Alt+Left goes back to the section shown before: the list and the text alike.
        key("alt+Left");
        EXPECT_EQ(doc->topicsList->ListIndex(), 0);
        EXPECT_EQ(text.Text(), QStringLiteral("alpha beta gamma"));
        closeEveryWindowUnsaved();
    }
};

TEST_F(RealWindowKeysTest, KeysOfHabitInADocumentWindowUnderXvfbAndAWindowManager)
{
    if (std::getenv(kChildVariable)) {
        childRun();
        return;
    }
    RealWindowRun::inChild({.screen = QStringLiteral("1024x768x24"), .windowManager = QStringLiteral("openbox"),
                            .childVariable = kChildVariable,
                            .testFilter = QStringLiteral("RealWindowKeysTest.KeysOfHabitInADocumentWindowUnderXvfbAndAWindowManager"),
                            .limitMs = 120000});
}
