#include "EditingTestSupport.h"

#include "src/sections/Sections.h"
#include "src/shared/AppState.h"
#include "src/spelling_core/EFSpellingClass.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

TEST_F(EditingTest, UndoAndRedoRestoreTextRunsAndSelection)
{
    docWindow *w = shownDocument(QStringLiteral("plain bold red"));
    EditField &text = *w->wpText;
    text.setBold(6, 4, true);
    text.setTextColor(11, 3, Color(255, 0, 0));
    text.setSize(0, 5, 18);
    text.setSelStart(6);
    text.setSelLength(4);
    Editing::saveUndo(*w);
    const StyledText before = text.StyledText();

    TickClock::instance().advance(30); // within the typing wait: the change takes no snapshot
    text.setSelText(QStringLiteral("X"));
    text.setItalic(0, 3, true);
    const StyledText after = text.StyledText();
    const int afterStart = text.SelStart();
    ASSERT_NE(after.Text(), before.Text());

    w->textHasChanged(false);
    Editing::doUndo(*w);
    EXPECT_TRUE(w->textHasChanged());
    EXPECT_EQ(text.StyledText(), before);
    EXPECT_EQ(text.SelStart(), 6);
    EXPECT_EQ(text.SelLength(), 4);

    Editing::doRedo(*w);
    EXPECT_EQ(text.StyledText(), after);
    EXPECT_EQ(text.SelStart(), afterStart);
    EXPECT_EQ(text.SelLength(), 0);
    EXPECT_FALSE(w->doingUndo);
}

// A run of typing is one step, from before its first key: the keys that follow within the typing
// wait of the one before belong to it; a pause, a selection or a moving key ends it. Edits that
// are no keys belong to the step they come in.
TEST_F(EditingTest, ARunOfTypingIsOneStepFromBeforeItsFirstKey)
{
    docWindow *w = shownDocument(QStringLiteral("abc"), 3);
    auto typeKey = [w](Qt::Key key, const QString &typed) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
        QApplication::sendEvent(w->wpText->qtWidget(), &press);
    };
    w->history.clear(*w);
    TickClock::instance().advance(100);
    for (int i = 0; i < 5; ++i) { // keys 50 ticks apart: one run for 200 ticks
        typeKey(Qt::Key_D, QStringLiteral("d"));
        TickClock::instance().advance(50);
    }
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("abcddddd"));

    // A key 61 ticks after the last starts a run; Backspace belongs to it, and the two leave the
    // text as it was: no step. An arrow ends the run.
    TickClock::instance().advance(11);
    typeKey(Qt::Key_E, QStringLiteral("e"));
    typeKey(Qt::Key_Backspace, QString());
    typeKey(Qt::Key_Left, QString());
    typeKey(Qt::Key_F, QStringLiteral("f"));
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("abcddddfd"));

    // Typing over a selection starts a run of its own; an edit that is no key, however long
    // after, and a key while doingUndo belong to it.
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(3);
    typeKey(Qt::Key_Z, QStringLiteral("Z"));
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("Zddddfd"));
    TickClock::instance().advance(500);
    w->textHasChanged(false);
    w->wpText->setSelText(QStringLiteral("Y"));
    EXPECT_TRUE(w->textHasChanged());
    w->doingUndo = true;
    typeKey(Qt::Key_X, QStringLiteral("x"));
    w->doingUndo = false;

    EXPECT_EQ(w->history.undoName(), QStringLiteral("Typing"));
    Editing::doUndo(*w);
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("abcddddfd"));
    EXPECT_EQ(w->wpText->SelStart(), 0);
    EXPECT_EQ(w->wpText->SelLength(), 3);
    Editing::doUndo(*w);
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("abcddddd"));
    EXPECT_EQ(w->wpText->SelStart(), 7);
    Editing::doUndo(*w);
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("abc"));
    EXPECT_EQ(w->wpText->SelStart(), 3);
    EXPECT_FALSE(w->history.undo(*w)) << "three steps: the run that changed nothing is none";
}

TEST_F(EditingTest, SaveUndoDoesNothingWhileDoingUndo)
{
    docWindow *w = shownDocument(QStringLiteral("abc"), 1);
    Editing::saveUndo(*w);
    const int stamped = w->typingTime;
    w->wpText->setText(QStringLiteral("changed"));
    TickClock::instance().advance(500);
    w->doingUndo = true;
    Editing::saveUndo(*w);
    w->doingUndo = false;
    EXPECT_EQ(w->typingTime, stamped);
    EXPECT_EQ(undone(w).text, QStringLiteral("abc"));
    EXPECT_EQ(undone(w).selStart, 1);
}

TEST_F(EditingTest, SelectAllOnAnEmptyAndAFullText)
{
    docWindow *w = shownDocument(QString());
    Editing::selectAll(*w);
    EXPECT_EQ(w->wpText->SelStart(), 0);
    EXPECT_EQ(w->wpText->SelLength(), 0);
    w->wpText->setText(u"ab\U0001F600"_qs);
    w->wpText->setSelStart(1);
    Editing::selectAll(*w);
    EXPECT_EQ(w->wpText->SelStart(), 0);
    EXPECT_EQ(w->wpText->SelLength(), 4);
}

TEST_F(EditingTest, SelectionEventTracksSizeDragSourceAndHotLinks)
{
    docWindow *w = shownDocument(QStringLiteral("see Notes here"), 0, 0,
                                 {QStringLiteral("Chapter 1"), QStringLiteral("Notes")});
    w->wpText->changed = false;
    w->wpText->setSelStart(3);
    EXPECT_FALSE(w->wpText->changed);
    w->wpText->setSelStart(4);
    w->wpText->setSelLength(5);
    EXPECT_TRUE(w->wpText->changed);
    EXPECT_EQ(w->wpText->oldSelSize, 5);
    EXPECT_EQ(GlobalsModule::gDragClassItem.theDoc.get(), w);
    EXPECT_EQ(GlobalsModule::gDragClassItem.theItem, 1);

    // With Command held, selecting a section's name shows that section.
    w->wpText->setSelStart(0);
    modifiers(Keyboard::Command);
    w->wpText->setSelStart(4);
    w->wpText->setSelLength(5);
    modifiers(0);
    EXPECT_EQ(w->topicsList->ListIndex(), 1);
}

TEST_F(EditingTest, MouseEnterOnADisabledTextAreaExplains)
{
    docWindow *w = shownDocument(QStringLiteral("abc"));
    GlobalsModule::isActive = true; // the information line is drawn only in the foreground
    w->wpText->setEnabled(false);
    w->wpText->onMouseEnter();
    EXPECT_EQ(w->infoText(), QStringLiteral("Click on a Section name to edit its text."));
    GlobalsModule::isActive = false;
}
