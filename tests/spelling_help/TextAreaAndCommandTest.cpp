#include "tests/document/DocumentTestSupport.h"

#include "src/spelling_core/EFSpellingClass.h"
#include "src/shared/AppState.h"
#include "src/spelling_core/PhoneticKey.h"
#include "src/spelling_help/SpellingHelp.h"
#include "src/spelling_help/spellingWindow.h"

#include "platform/ui/StaticText.h"

#include "platform/system/Desktop.h"
#include "platform/testing/KeyPress.h"
#include "platform/testing/TestResponder.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

#include <QFile>
#include <QUrl>

namespace {

class TextAreaAndCommand : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        spellingModule::reset();
    }
    void TearDown() override
    {
        spellingModule::reset();
        DocumentTest::TearDown();
    }
    // The words with their own keys, each key on its own index line.
    void loadDictionary(const QStringList &words = {QStringLiteral("hello")})
    {
        QByteArray list, index;
        for (const QString &w : words) {
            const QString key = spellingModule::soundexRedefined(w);
            list += (w + u'\t' + key + u'\n').toUtf8();
            QStringList same;
            for (const QString &other : words)
                if (spellingModule::soundexRedefined(other) == key)
                    same << other;
            index += (key + u'\t' + same.join(u'|') + u'\n').toUtf8();
        }
        for (const auto &[name, bytes] : {std::pair{"EnglishUS.txt", list}, std::pair{"EnglishUSdx.txt", index}}) {
            QFile f(path(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        spellingModule::initSpellingSystem(GetFolderItem(path("EnglishUS.txt")), GetFolderItem(path("EnglishUSdx.txt")),
                                           GetFolderItem(path("userdictionary.txt")));
        ASSERT_TRUE(spellingModule::initialized);
    }
    docWindow *shown(const QString &text, int start, int length)
    {
        docWindow *w = newDocument();
        w->topicsList->setListIndex(0);
        w->wpText->setText(text);
        w->wpText->setSelStart(start);
        w->wpText->setSelLength(length);
        w->textHasChanged(false);
        return w;
    }
};

TEST_F(TextAreaAndCommand, PasteClearAndCutTakeTheUndoSnapshotFirstCopyDoesNot)
{
    // Plain functions rather than member-function pointers: called through those (from a braced
    // list or a named array alike), this test's locals read back corrupt under AddressSanitizer
    // with detect_stack_use_after_return (GCC 12).
    using Command = bool (*)(EFSpellingClass &);
    const Command commands[] = {
        [](EFSpellingClass &field) { return field._EditPaste_Action(); },
        [](EFSpellingClass &field) { return field._EditClear_Action(); },
        [](EFSpellingClass &field) { return field._EditCut_Action(); },
    };
    for (const Command command : commands) {
        docWindow *w = shown("hello world", 6, 5);
        EXPECT_FALSE(command(*w->wpText)); // the field's own command runs afterwards
        EXPECT_TRUE(w->theTextHasChanged);
        w->wpText->Clear();
        EXPECT_EQ(undone(w).text, "hello world");
        EXPECT_EQ(undone(w).selStart, 6);
        EXPECT_EQ(undone(w).selLength, 5);
        w->dontSave = true;
        w->Close();
    }
    docWindow *w = shown("hello world", 3, 0);
    GlobalsModule::gLastCopyText = QStringLiteral("styled copy");
    EXPECT_FALSE(w->wpText->_EditCopy_Action());
    EXPECT_EQ(GlobalsModule::gLastCopyText, "");
    EXPECT_FALSE(GlobalsModule::gLastCopyStyle.has_value());
    EXPECT_FALSE(w->theTextHasChanged);
}

QStringList texts(const MenuItem &menu)
{
    QStringList out;
    for (const auto &item : menu.children())
        out << item->Text();
    return out;
}

std::shared_ptr<MenuItem> itemNamed(const MenuItem &menu, const QString &name)
{
    for (const auto &item : menu.children())
        if (item->Name() == name || item->Text() == name)
            return item;
    return nullptr;
}

// The document window's own text area: the spelling rows come first, the window's editing rows
// follow, a chosen row goes to the field or, when it is not a spelling row, to the window.
TEST_F(TextAreaAndCommand, ContextualMenuPutsSpellingRowsBeforeTheWindowsOwn)
{
    loadDictionary({"the", "tea", "hello", "world"});
    QStringList opened;
    Desktop::setOpener([&](const QUrl &url) {
        opened << url.toString(QUrl::FullyEncoded);
        return true;
    });
    docWindow *w = shown("hello teh world", 7, 8); // the word at the selection's start counts
    EFSpellingClass &field = *w->wpText;
    MenuItem base;
    ASSERT_TRUE(field.Event_ConstructContextualMenu(base, 5, 5));
    EXPECT_EQ(field.SelStart(), 6);
    EXPECT_EQ(field.SelText(), "teh");
    const QStringList rows = texts(base);
    ASSERT_GE(rows.size(), 8);
    EXPECT_EQ(rows.mid(0, 6), QStringList({"the", "tea", "-", "Learn \u2018teh\u2019", "Ignore \u2018teh\u2019", "-"}));
    EXPECT_EQ(rows.at(6), "Copy"); // the window's rows follow
    EXPECT_TRUE(rows.contains("Select All"));

    // A suggestion is an ordinary text change: the document is marked changed.
    ASSERT_TRUE(field.Event_ContextualMenuAction(*itemNamed(base, "guess")));
    EXPECT_EQ(field.Text(), "hello the world");
    EXPECT_TRUE(w->theTextHasChanged);

    // A row of the window's own goes on to the window.
    EXPECT_FALSE(field.Event_ContextualMenuAction(*itemNamed(base, "Select All")));
    EXPECT_EQ(field.SelLength(), int(field.Text().size()));

    // A correct word: the look-up, recorded by the desktop's opener, nothing else changes.
    field.setSelStart(1);
    MenuItem correct;
    ASSERT_TRUE(field.Event_ConstructContextualMenu(correct, 0, 0));
    EXPECT_EQ(texts(correct).mid(0, 2), QStringList({"Lookup in Dictionary", "-"}));
    EXPECT_TRUE(field.Event_ContextualMenuAction(*itemNamed(correct, "lookup")));
    EXPECT_EQ(opened, QStringList({"dict:///hello"}));

    // Learn and Ignore on the text area's own menu.
    field.setText("wrold qzx");
    field.setSelStart(0);
    MenuItem learn;
    ASSERT_TRUE(field.Event_ConstructContextualMenu(learn, 0, 0));
    EXPECT_TRUE(field.Event_ContextualMenuAction(*itemNamed(learn, "learn")));
    EXPECT_TRUE(spellingModule::checkWord("wrold", false, false));
    QFile user(path("userdictionary.txt"));
    ASSERT_TRUE(user.open(QIODevice::ReadOnly));
    EXPECT_EQ(user.readAll(), "wrold");
    field.setSelStart(7);
    MenuItem ignore;
    ASSERT_TRUE(field.Event_ConstructContextualMenu(ignore, 0, 0));
    EXPECT_TRUE(field.Event_ContextualMenuAction(*itemNamed(ignore, "ignore")));
    EXPECT_TRUE(spellingModule::checkWord("qzx", false, false));
    Desktop::resetOpener();
}

// The contextual menu is the first use of spelling here: it loads the dictionaries, and with
// none to be had it says so once and shows the window's rows only, then and after.
TEST_F(TextAreaAndCommand, ContextualMenuWithoutDictionariesHasTheWindowsRowsOnly)
{
    docWindow *w = shown("hello teh", 7, 0);
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        TestResponder responder;
        if (time == 0)
            responder.press("OK");
        MenuItem base;
        ASSERT_TRUE(w->wpText->Event_ConstructContextualMenu(base, 0, 0));
        const QStringList rows = texts(base);
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_FALSE(rows.contains("Lookup in Dictionary"));
        EXPECT_EQ(rows.first(), "Copy"); // the word was selected, so Copy comes first
        EXPECT_FALSE(spellingModule::initialized);
        EXPECT_EQ(spellingModule::wordCount(), 0);
        const QStringList told = responder.messages();
        if (time == 0) {
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].startsWith("Error: Couldn't load the dictionary files.")) << told[0].toStdString();
        } else {
            EXPECT_TRUE(told.isEmpty()) << "a failed load is not tried again";
        }
    }
    Menus::EnableMenuItems();
    EXPECT_FALSE(spellingModule::available()) << "Check Spelling is off after the failed load";
}

TEST_F(TextAreaAndCommand, CheckSpellingLinksTheWindowToTheTextArea)
{
    loadDictionary();
    docWindow *w = shown("hello wrold", 0, 0);
    EXPECT_FALSE(SpellingHelp::checkSpelling(*w));
    spellingWindow *window = spellingWindow::existing();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->linkedEF(), w->wpText);
    window->findNext();
    EXPECT_EQ(w->wpText->SelText(), "wrold");
    EXPECT_EQ(window->lbSuggestions->List(0), spellingModule::noSuggestions);
}

// Utilities > Check Spelling opens the window with the keyboard on Find Next; Escape and Ctrl+W
// close the window and leave the document open, also after a search selected a word in it.
TEST_F(TextAreaAndCommand, CheckSpellingWindowTakesTheKeyboardAndItsKeysCloseIt)
{
    application.install(); // the menu bar, whose shortcuts the keys are
    loadDictionary();
    docWindow *w = shown("hello wrold", 0, 0);
    WindowRef<docWindow> doc(w);
    struct Case {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *text;
        bool searchFirst;
    };
    const Case cases[] = {
        {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", false},
        {"Ctrl+W", Qt::Key_W, Qt::ControlModifier, "\x17", false},
        {"Escape after Find Next", Qt::Key_Escape, Qt::NoModifier, "\x1b", true},
        {"Ctrl+W after Find Next", Qt::Key_W, Qt::ControlModifier, "\x17", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        w->wpText->setSelStart(0);
        w->Activate(); // the document the user works in
        ASSERT_TRUE(waitUntilActive(w->qtWidget()));
        Menus::choose(QStringLiteral("CheckSpelling"));
        spellingWindow *window = spellingWindow::existing();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(waitUntilActive(window->qtWidget()));
        EXPECT_EQ(window->Focus(), window->pbFindNext);
        if (c.searchFirst) {
            pressKey(keyboardTarget(), Qt::Key_Space, QStringLiteral(" ")); // presses Find Next
            EXPECT_EQ(w->wpText->SelText(), "wrold");
            EXPECT_EQ(window->stBadWord->Text(), "wrold");
        }
        pressKey(keyboardTarget(), c.key, QString::fromLatin1(c.text), c.modifiers);
        EXPECT_EQ(spellingWindow::existing(), nullptr);
        ASSERT_TRUE(doc.isOpen());
        EXPECT_TRUE(w->Visible());
    }
    Menus::setApplicationMenuBar(nullptr);
}

// Escape pressed while a long search runs cancels the search; the window stays.
TEST_F(TextAreaAndCommand, EscapeDuringASearchCancelsItAndKeepsTheWindow)
{
    loadDictionary({"hello"});
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("hello ");
    docWindow *w = shown(text + QStringLiteral("wrold"), 0, 0);
    ASSERT_FALSE(SpellingHelp::checkSpelling(*w));
    spellingWindow *window = spellingWindow::existing();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitUntilActive(window->qtWidget()));
    QApplication::postEvent(keyboardTarget(),
                            new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")));
    window->pbFindNext->Push();
    EXPECT_TRUE(window->lastScan.cancelled);
    EXPECT_EQ(spellingWindow::existing(), window);
    EXPECT_EQ(window->stBadWord->Text(), "");
    Keyboard::forgetKeysDown();
}

TEST_F(TextAreaAndCommand, CheckSpellingWithoutDictionariesSaysSoAndStops)
{
    docWindow *w = shown("hello", 0, 0);
    TestResponder responder;
    responder.press("OK");
    EXPECT_TRUE(SpellingHelp::checkSpelling(*w));
    EXPECT_EQ(responder.messages(),
              QStringList({"Error: Couldn't load the dictionary files. I can't check spelling without them!"}));
    EXPECT_FALSE(SpellingHelp::initialized);
}

} // namespace
