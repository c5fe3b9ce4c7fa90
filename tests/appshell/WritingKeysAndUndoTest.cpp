// A document window as a writer used to a Linux desktop meets it: keys and menu items into a real
// window, and what one Undo gives back after each kind of edit.

#include "AppShellTestSupport.h"

#include "src/document/DocumentCommands.h"
#include "src/document/records/styleClass.h"
#include "src/findmarks/FindGlobals.h"
#include "src/findmarks/Findmarks.h"
#include "src/interchange/RangeDialog.h"
#include "src/sections/Sections.h"
#include "src/shared/AppState.h"
#include "src/shared/ConfirmDialog.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/FindState.h"
#include "src/shared/MenuLists.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/core/Strings.h"
#include "platform/core/Ticks.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/clipboard/Clipboard.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

#include <QApplication>
#include <QTest>

#include <functional>

using namespace GlobalsModule;

namespace {

// A key pressed with modifiers; the modifier queries answer as the keyboard would meanwhile.
void press(Control &control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    int bits = 0;
    if (modifiers & Qt::ControlModifier)
        bits |= Keyboard::Command;
    if (modifiers & Qt::ShiftModifier)
        bits |= Keyboard::Shift;
    if (modifiers & Qt::AltModifier)
        bits |= Keyboard::Option;
    Keyboard::setTestModifiers(bits);
    QTest::keyClick(keyTarget(control), key, modifiers);
    Keyboard::setTestModifiers(std::nullopt);
}

void type(Control &control, const QString &text) { QTest::keyClicks(keyTarget(control), text); }

bool undoEnabled()
{
    Menus::EnableMenuItems();
    auto item = menuItem(QStringLiteral("EditUndo"));
    return item && item->Enabled();
}

} // namespace

class WritingKeysTest : public AppShellTest {
protected:
    // A new document with two sections, the first shown holding "alpha beta gamma" with "beta"
    // bold; a style "Big" on Command-3. The typing wait has passed.
    docWindow *openDocument()
    {
        launch();
        closeEveryWindowUnsaved(); // the first run's sample document
        Menus::choose("FileNew");
        docWindow *doc = application->returnFrontDoc();
        TextClass second;
        second.name = QStringLiteral("Notes");
        second.text = QStringLiteral("Second section");
        doc->theText.append(second);
        doc->topicsList->AddRow(second.name);
        styleClass big;
        big.name = QStringLiteral("Big");
        big.textFont = doc->wpText->TextFont();
        big.textSize = 20;
        big.fkey = 3;
        doc->theStylesheet.append(big);
        doc->topicsList->setListIndex(0);
        EditField &text = *doc->wpText;
        text.setText(QStringLiteral("alpha beta gamma"));
        text.setBold(6, 4, true);
        text.setSelStart(16);
        doc->history.clear(*doc); // the document as made is where its history starts
        gCurrentDoc = WindowRef<docWindow>(doc);
        QApplication::setActiveWindow(doc->qtWidget());
        text.SetFocus();
        pause();
        return doc;
    }

    // More than the typing wait goes by.
    static void pause() { TickClock::instance().advance(200); }
};

// After each edit one Ctrl+Z brings back the text and the runs as they were before it.
TEST_F(WritingKeysTest, OneUndoAfterEachEditGivesBackTheTextAndRunsBeforeIt)
{
    struct Row {
        const char *what;
        std::function<void(docWindow &)> edit;
    };
    const Row rows[] = {
        {"a run of typing", [](docWindow &d) { type(*d.wpText, QStringLiteral(" delta epsilon")); }},
        {"a run of typing after a pause in the middle of the text",
         [](docWindow &d) {
             d.wpText->setSelStart(5);
             pause();
             type(*d.wpText, QStringLiteral("X more"));
         }},
        {"Cut",
         [](docWindow &d) {
             d.wpText->setSelStart(6);
             d.wpText->setSelLength(5);
             press(*d.wpText, Qt::Key_X, Qt::ControlModifier);
         }},
        {"Paste",
         [](docWindow &d) {
             Clipboard().setText(QStringLiteral("pasted "));
             d.wpText->setSelStart(0);
             press(*d.wpText, Qt::Key_V, Qt::ControlModifier);
         }},
        {"Clear",
         [](docWindow &d) {
             d.wpText->setSelStart(0);
             d.wpText->setSelLength(6);
             Menus::choose("EditClear");
         }},
        {"a style applied",
         [](docWindow &d) {
             d.wpText->setSelStart(0);
             d.wpText->setSelLength(10);
             press(*d.wpText, Qt::Key_3, Qt::ControlModifier);
         }},
        {"Select All, Delete and typing",
         [](docWindow &d) {
             press(*d.wpText, Qt::Key_A, Qt::ControlModifier);
             press(*d.wpText, Qt::Key_Backspace);
             type(*d.wpText, QStringLiteral("new words"));
         }},
        {"Ctrl+Backspace", [](docWindow &d) { press(*d.wpText, Qt::Key_Backspace, Qt::ControlModifier); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        docWindow *doc = openDocument();
        EditField &text = *doc->wpText;
        const QString textBefore = text.Text();
        const StyledText runsBefore = text.StyledText();
        row.edit(*doc);
        ASSERT_NE(text.StyledText(), runsBefore) << "the edit changed nothing";
        EXPECT_TRUE(undoEnabled());
        press(text, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(text.Text(), textBefore);
        EXPECT_EQ(text.StyledText(), runsBefore);
        closeEveryWindowUnsaved();
    }
}

// Bold is a step of its own after the typing before it: Undo takes back the bold, a second Undo
// the typing, and Ctrl+Shift+Z does both again.
TEST_F(WritingKeysTest, UndoAfterBoldTakesBackTheBoldThenTheTyping)
{
    docWindow *doc = openDocument();
    EditField &text = *doc->wpText;
    const StyledText before = text.StyledText();
    type(text, QStringLiteral(" delta"));
    pause();
    text.setSelStart(0);
    text.setSelLength(5);
    press(text, Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(text.SelBold());
    const StyledText edited = text.StyledText();
    press(text, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(text.SelBold());
    EXPECT_NE(text.StyledText(), before);
    press(text, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text.StyledText(), before);
    press(text, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    press(text, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(text.StyledText(), edited);
}

// Edit > Undo is enabled exactly when there is a step to take back: not on a section just shown;
// a Replace All over every section, which asks first, is one step.
TEST_F(WritingKeysTest, UndoIsEnabledOnlyWhenItChangesSomething)
{
    docWindow *doc = openDocument();
    EditField &text = *doc->wpText;
    doc->topicsList->setListIndex(1);
    EXPECT_FALSE(undoEnabled()) << "a section just shown";
    type(text, QStringLiteral("x"));
    EXPECT_TRUE(undoEnabled());
    press(text, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text.Text(), QStringLiteral("Second section"));
    EXPECT_FALSE(undoEnabled()) << "the typing was the only step";

    // Replace All over every section: the question first, Cancel on Return.
    gFindQuery.find = QStringLiteral("section");
    gFindQuery.replace = QStringLiteral("part");
    gFindPressed = QStringLiteral("Replace All");
    gFindQuery.shownSectionOnly = false;
    gFindFast = true;
    {
        TestResponder responder;
        responder.onWindow([](Window &w) {
            auto &question = dynamic_cast<ConfirmDialog &>(w);
            EXPECT_EQ(question.question->Text(), QStringLiteral("Replace 1 occurrence in 1 section?"));
            QTest::keyClick(question.qtWidget(), Qt::Key_Return);
        });
        Findmarks::FindAndReplaceIt(*doc, GlobalsModule::gFindQuery, Findmarks::Report::InMessageBoxes);
    }
    EXPECT_EQ(text.Text(), QStringLiteral("Second section")) << "Return answered Cancel";
    documentCommands().sections().storeShownSection(*doc);
    EXPECT_EQ(doc->theText[2].text, QStringLiteral("Second section"));
    {
        TestResponder responder;
        responder.press(QStringLiteral("Replace")).press(QStringLiteral("OK"));
        Findmarks::FindAndReplaceIt(*doc, GlobalsModule::gFindQuery, Findmarks::Report::InMessageBoxes);
    }
    EXPECT_EQ(text.Text(), QStringLiteral("Second part"));
    EXPECT_TRUE(undoEnabled());
    press(text, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text.Text(), QStringLiteral("Second section"));
}

// Ctrl+Backspace and Ctrl+Delete delete a word and the section stays; Escape does nothing in the
// text; Alt+Left shows the section shown before.
TEST_F(WritingKeysTest, WordDeletionEscapeAndThePreviousSectionKey)
{
    docWindow *doc = openDocument();
    EditField &text = *doc->wpText;
    press(text, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(text.Text(), QStringLiteral("alpha beta "));
    EXPECT_EQ(doc->topicsList->ListCount(), 2);
    text.setSelStart(0);
    press(text, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(text.Text(), QStringLiteral("beta "));
    EXPECT_EQ(doc->topicsList->ListCount(), 2);
    EXPECT_EQ(doc->theText.size(), 3);

    // An empty section stays too.
    press(text, Qt::Key_A, Qt::ControlModifier);
    press(text, Qt::Key_Backspace);
    press(text, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(doc->topicsList->ListCount(), 2);

    doc->topicsList->setListIndex(1);
    text.SetFocus();
    press(text, Qt::Key_Escape);
    EXPECT_EQ(doc->topicsList->ListIndex(), 1);
    EXPECT_EQ(text.Text(), QStringLiteral("Second section"));
    press(text, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(doc->topicsList->ListIndex(), 0);
    press(text, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(doc->topicsList->ListIndex(), 1);
}

// Delete Section asks with Cancel as the default button: a Return keeps the section.
TEST_F(WritingKeysTest, TheDeleteSectionQuestionDefaultsToCancel)
{
    docWindow *doc = openDocument();
    {
        TestResponder responder;
        responder.onWindow([](Window &w) {
            auto &question = dynamic_cast<ConfirmDialog &>(w);
            EXPECT_TRUE(question.cancelButton->Default());
            EXPECT_FALSE(question.okButton->Default());
            QTest::keyClick(question.qtWidget(), Qt::Key_Return);
        });
        Keyboard::setTestModifiers(0); // Alt held would delete without asking
        Menus::choose("RemoveSection");
        Keyboard::setTestModifiers(std::nullopt);
    }
    EXPECT_EQ(doc->topicsList->ListCount(), 2);
    EXPECT_EQ(gTheResult, QStringLiteral("Cancel"));
}

// Copy Sections puts the sections on the clipboard in the desktop's line ends; Ctrl+V pastes them
// back, in this document and in another one, with their paragraphs and runs.
TEST_F(WritingKeysTest, CopySectionsPastesBackLikeAnyCopiedText)
{
    docWindow *doc = openDocument();
    doc->topicsList->SetFocus(); // chosen with the keyboard in the section list
    {
        TestResponder responder;
        responder.onWindow([](Window &window) {
            auto &dialog = dynamic_cast<RangeDialog &>(window);
            dialog.unCheckAll();
            for (int r = 0; r < dialog.ListBox1->ListCount(); ++r)
                dialog.ListBox1->setCell(r, 0, QString(QChar(0x221A)));
            dialog.OKButton_Action();
        });
        responder.press(QStringLiteral("OK"));
        Menus::choose("EditCopySections");
        EXPECT_EQ(responder.messages().last(), QStringLiteral("2 Sections placed on clipboard."));
    }
    const QString copied = Clipboard().Text();
    ASSERT_TRUE(copied.contains(QStringLiteral("alpha beta gamma\n"))) << copied.toStdString();
    EXPECT_FALSE(copied.contains(QChar(13)));

    // The keyboard is back in the text: Paste is enabled and Ctrl+V pastes there.
    EditField &text = *doc->wpText;
    EXPECT_EQ(doc->Focus(), doc->wpText);
    Menus::EnableMenuItems();
    EXPECT_TRUE(menuItem(QStringLiteral("EditPaste"))->Enabled());
    text.setSelStart(0);
    text.setSelLength(0);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(text.Text().startsWith(ReplaceLineEndings(copied))) << text.Text().toStdString();
    EXPECT_FALSE(text.Text().contains(QChar(10)));

    // Into another document, bold where the section was bold.
    Menus::choose("FileNew");
    docWindow *other = application->returnFrontDoc();
    ASSERT_NE(other, doc);
    other->topicsList->setListIndex(0);
    EditField &into = *other->wpText;
    into.setText(QString());
    QApplication::setActiveWindow(other->qtWidget());
    into.SetFocus();
    press(into, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(into.Text(), ReplaceLineEndings(copied));
    const int beta = int(into.Text().indexOf(QStringLiteral("beta")));
    ASSERT_GE(beta, 0);
    into.setSelStart(beta);
    into.setSelLength(4);
    EXPECT_TRUE(into.SelBold());
}

// Pasted text reads alike whatever its line ends: CR, LF or CR LF each end a paragraph.
TEST_F(WritingKeysTest, PastedLineEndsReadAlike)
{
    docWindow *doc = openDocument();
    EditField &text = *doc->wpText;
    for (const char *pasted : {"one\rtwo\r", "one\ntwo\n", "one\r\ntwo\r\n"}) {
        SCOPED_TRACE(pasted);
        text.setText(QString());
        Clipboard().setText(QString::fromLatin1(pasted));
        press(text, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(text.Text(), QStringLiteral("one\rtwo\r"));
    }
    // And a copy leaves in the desktop's line ends.
    text.setSelStart(0);
    text.setSelLength(8);
    press(text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard().Text(), QStringLiteral("one\ntwo\n"));
}

// The sample document a new user meets has one bookmark called "opening", not two.
TEST_F(WritingKeysTest, TheSampleDocumentHasOneOpeningBookmark)
{
    launch();
    docWindow *sample = application->returnFrontDoc();
    ASSERT_NE(sample, nullptr);
    ASSERT_TRUE(sample->Title().contains(QStringLiteral("Sample")));
    Findmarks::buildNamedBookmarks(*sample);
    EXPECT_EQ(sample->namedBookmarks, (QStringList{QString(), QStringLiteral("opening")}));
}

// Clear All Bookmarks on the sample takes its code out whole: no word is added to the prose it
// stands before.
TEST_F(WritingKeysTest, ClearingTheSamplesBookmarkAddsNoWord)
{
    launch();
    docWindow *sample = application->returnFrontDoc();
    ASSERT_NE(sample, nullptr);
    Sections::storeShownSection(*sample);
    const QString code = QStringLiteral("<bookmark opening>");
    int section = 0;
    for (int i = 1; i < sample->theText.size() && section == 0; ++i)
        section = sample->theText[i].text.contains(code) ? i : 0;
    ASSERT_GT(section, 0);
    const QString text = sample->theText[section].text;
    const QString expected = QString(text).remove(code);
    Menus::choose(QStringLiteral("ClearAllBookmarks"));
    Sections::storeShownSection(*sample);
    EXPECT_EQ(sample->theText[section].text, expected);
    EXPECT_FALSE(sample->theText[section].text.contains(QStringLiteral("opening") + text.mid(text.indexOf(code) + code.size(), 6)));
    closeEveryWindowUnsaved();
}

// A bookmark put on a selected word through the menu, then Clear Section Bookmarks or Clear All
// Bookmarks: the word stays where it was, and Ctrl+Z takes a section's clearing back.
TEST_F(WritingKeysTest, ClearingBookmarksFromTheMenuKeepsTheWordTheyStoodOn)
{
    for (const char *clear : {"ClearSectionBookmarks", "ClearAllBookmarks"}) {
        SCOPED_TRACE(clear);
        docWindow *doc = openDocument();
        EditField &text = *doc->wpText;
        const QString prose = QStringLiteral("This sample keeps a short novel");
        text.setText(prose);
        text.setSelStart(12);
        text.setSelLength(5);
        press(text, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(text.Text(), "This sample <bookmark keeps>keeps a short novel");
        ASSERT_EQ(doc->namedBookmarks, (QStringList{QString(), "keeps"}));

        Menus::choose(QString::fromLatin1(clear));
        EXPECT_EQ(text.Text(), prose);
        documentCommands().sections().storeShownSection(*doc);
        EXPECT_EQ(doc->theText[1].text, prose);
        EXPECT_EQ(doc->namedBookmarks, QStringList{QString()});
        if (QLatin1String(clear) == QLatin1String("ClearSectionBookmarks")) {
            press(text, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(text.Text(), "This sample <bookmark keeps>keeps a short novel");
        }
        closeEveryWindowUnsaved();
    }
}
