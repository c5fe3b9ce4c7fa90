// The keyboard reaches every place a writer works in, with the keys the menus show: the section
// list, the stylesheet palette and the Scripts palette and back to the text, Save As, and Quit
// from the script editor.

#include "tests/appshell/AppShellTestSupport.h"

#include "src/scripting/ScriptWindow.h"
#include "src/scripting/scriptModule.h"
#include "src/scripting/scriptPalette.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/stylesheets/StylePalette.h"

#include "platform/testing/KeyPress.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QPushButton>

using namespace GlobalsModule;

namespace {

// Sends the keys as the keyboard does, to whatever holds the keyboard, and lets the windows
// system's activations run.
void press(int key, Qt::KeyboardModifiers modifiers, const QString &text = {})
{
    QWidget *target = keyboardTarget();
    ASSERT_NE(target, nullptr) << "no window holds the keyboard";
    pressKey(target, key, text, modifiers);
    QApplication::processEvents();
}

bool holdsKeyboard(Window &window, Control *control)
{
    return waitUntilActive(window.qtWidget()) && window.Focus() == control;
}

} // namespace

TEST_F(AppShellTest, TheWindowMenusKeysTakeTheKeyboardToEveryPlaceAndBack)
{
    launch();
    ASSERT_FALSE(documents().isEmpty());
    docWindow *doc = documents().first();
    doc->topicsList->setListIndex(0);
    doc->Activate();
    ASSERT_TRUE(waitUntilActive(doc->qtWidget()));

    // The Window menu lists the places with their keys.
    const struct {
        const char *name, *text, *keys;
    } items[] = {
        {"WindowGoToText", "Go to Text", "Cmd+Shift+X"},
        {"WindowGoToSectionList", "Go to Section List", "Cmd+Shift+K"},
        {"WindowGoToStylesheetPalette", "Go to Stylesheet Palette", "Cmd+Shift+Y"},
        {"WindowGoToScriptsPalette", "Go to Scripts Palette", "Cmd+Shift+J"},
    };
    for (const auto &item : items) {
        const std::shared_ptr<MenuItem> found = Menu::get()->Lookup(QString::fromLatin1(item.name));
        ASSERT_TRUE(found) << item.name;
        EXPECT_EQ(found->Text(), item.text);
        EXPECT_EQ(found->KeyboardShortcut(), item.keys);
        EXPECT_EQ(found->Parent()->Text(), "Window");
    }

    press(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(holdsKeyboard(*doc, doc->topicsList)) << "Ctrl+Shift+K: the section list";
    press(Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(holdsKeyboard(*doc, doc->wpText)) << "Ctrl+Shift+X: the text";

    // The stylesheet palette: opened if need be, its first style chosen; Return applies it to the
    // paragraph at the insertion point, Escape goes back to the text.
    doc->wpText->setSelStart(0);
    doc->wpText->setSelLength(0);
    press(Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier);
    styleDialog *styles = styleDialog::openInstance();
    ASSERT_NE(styles, nullptr);
    ASSERT_TRUE(holdsKeyboard(*styles, styles->styleListBox)) << "Ctrl+Shift+Y: the stylesheet palette";
    ASSERT_GT(styles->styleListBox->ListCount(), 0) << "the sample document has styles";
    EXPECT_EQ(styles->styleListBox->ListIndex(), 0);
    const int row = styles->styleListBox->ListCount() > 1 ? 1 : 0;
    press(row == 1 ? Qt::Key_Down : Qt::Key_Home, Qt::NoModifier);
    ASSERT_EQ(styles->styleListBox->ListIndex(), row) << "the arrows choose the style";
    const styleClass &chosen = doc->theStylesheet[row + 1];
    press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(doc->wpText->SelTextSize(), chosen.textSize) << "Return applied the style";
    EXPECT_TRUE(doc->textHasChanged());
    press(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_TRUE(holdsKeyboard(*doc, doc->wpText)) << "Escape: back to the text";

    // The Scripts palette: Return runs the script chosen with the arrows.
    press(Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
    scriptPalette *scripts = scriptPalette::existing();
    ASSERT_NE(scripts, nullptr);
    ASSERT_TRUE(holdsKeyboard(*scripts, scripts->scriptLB)) << "Ctrl+Shift+J: the Scripts palette";
    int index = -1;
    for (int r = 0; r < scripts->scriptLB->ListCount(); ++r)
        if (scripts->scriptLB->List(r) == QLatin1String("Section Index.ovs"))
            index = r;
    ASSERT_GE(index, 0) << "a sample script";
    while (scripts->scriptLB->ListIndex() < index)
        press(Qt::Key_Down, Qt::NoModifier);
    ASSERT_EQ(scripts->scriptLB->ListIndex(), index);
    const QString before = doc->wpText->Text();
    press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_TRUE(doc->wpText->Text().startsWith(before));
    EXPECT_GT(doc->wpText->Text().size(), before.size()) << "Return ran the script, which appends the section names";
    press(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_TRUE(holdsKeyboard(*doc, doc->wpText)) << "Escape: back to the text";
}

// Ctrl+Shift+S is Save As in a document window and in the script editor, and Ctrl+Q quits from
// the script editor too.
TEST_F(AppShellTest, SaveAsAndQuitHaveTheirKeysInEveryWindow)
{
    launch();
    ASSERT_FALSE(documents().isEmpty());
    docWindow *doc = documents().first();
    doc->Activate();
    ASSERT_TRUE(waitUntilActive(doc->qtWidget()));
    doc->wpText->SetFocus();
    {
        TestResponder responder;
        responder.cancel();
        press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(responder.shown().size(), 1u) << "Ctrl+Shift+S in the document";
        EXPECT_EQ(responder.shown()[0].proposedName,
                  doc->document ? doc->document.Name() : doc->Title() + QStringLiteral(".ovx"));
    }
    ScriptWindow *editor = scriptModule::NewDocument();
    editor->Activate();
    ASSERT_TRUE(waitUntilActive(editor->qtWidget()));
    {
        TestResponder responder;
        responder.cancel();
        press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(responder.shown().size(), 1u) << "Ctrl+Shift+S in the script editor";
        EXPECT_EQ(responder.shown()[0].proposedName, editor->Title());
    }
    WindowRef<docWindow> document(doc);
    WindowRef<ScriptWindow> script(editor);
    press(Qt::Key_Q, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(script.isOpen()) << "Ctrl+Q in the script editor quits";
    EXPECT_FALSE(document.isOpen());
}

// The buttons of the question before closing and of Document Settings show their letters, and
// Alt with the letter is the button's key: Alt+D is "Don't Save".
TEST_F(AppShellTest, AltWithTheUnderlinedLetterPressesTheButton)
{
    launch();
    ASSERT_FALSE(documents().isEmpty());
    docWindow *doc = documents().first();
    doc->textHasChanged(true);
    // The captions as shown, each with the key Alt gives it.
    auto keysOf = [](Window &window) {
        QStringList keys;
        for (QPushButton *b : window.qtWidget()->findChildren<QPushButton *>())
            if (!b->shortcut().isEmpty())
                keys << b->text() + QLatin1Char('=') + b->shortcut().toString();
        keys.sort();
        return keys;
    };
    QStringList question;
    {
        TestResponder responder;
        responder.onWindow([&](Window &window) {
            question = keysOf(window);
            for (QPushButton *b : window.qtWidget()->findChildren<QPushButton *>())
                if (b->shortcut() == QKeySequence(Qt::ALT | Qt::Key_D))
                    b->animateClick();
            QElapsedTimer t;
            t.start();
            while (!window.isClosed() && t.elapsed() < 2000)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
        });
        doc->Close();
    }
    EXPECT_EQ(question, (QStringList{"&Cancel=Alt+C", "&Don't Save=Alt+D", "&Save=Alt+S"}));
    EXPECT_EQ(application->theResult, "Nosave");
    EXPECT_TRUE(documents().isEmpty()) << "the window closed unsaved";

    Menus::choose("FileNew");
    ASSERT_FALSE(documents().isEmpty());
    QStringList settings;
    {
        TestResponder responder;
        responder.onWindow([&](Window &window) {
            settings = keysOf(window);
            window.Close();
        });
        Menus::choose("FileDocumentPreferences");
    }
    EXPECT_TRUE(settings.contains("&Don't Save=Alt+D")) << settings.join(", ").toStdString();
    EXPECT_TRUE(settings.contains("&Save=Alt+S")) << settings.join(", ").toStdString();
}
