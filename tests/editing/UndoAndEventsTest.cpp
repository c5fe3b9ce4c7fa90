#include "EditingTestSupport.h"

#include "src/sections/Sections.h"
#include "src/shared/AppState.h"
#include "src/spelling_core/EFSpellingClass.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

TEST_F(EditingTest, UndoTwiceRestoresTextRunsAndSelection)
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

    Editing::doUndo(*w);
    EXPECT_EQ(text.StyledText(), after);
    EXPECT_EQ(text.SelStart(), afterStart);
    EXPECT_EQ(text.SelLength(), 0);
    EXPECT_FALSE(w->doingUndo);
}

// A run of typing keeps the snapshot from before its first key: the keys that follow within the
// typing wait of the one before belong to it; a pause, a selection or a moving key ends it. Edits
// that are no keys take no snapshot of their own.
TEST_F(EditingTest, ARunOfTypingKeepsTheSnapshotFromBeforeItsFirstKey)
{
    docWindow *w = shownDocument(QStringLiteral("abc"), 3);
    auto typeKey = [w](Qt::Key key, const QString &typed) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
        QApplication::sendEvent(w->wpText->qtWidget(), &press);
    };
    TickClock::instance().advance(100);
    for (int i = 0; i < 5; ++i) { // keys 50 ticks apart: one run for 200 ticks
        typeKey(Qt::Key_D, QStringLiteral("d"));
        TickClock::instance().advance(50);
    }
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("abcddddd"));
    EXPECT_EQ(w->undoText, QStringLiteral("abc"));
    EXPECT_EQ(w->undoSelStart, 3);

    TickClock::instance().advance(11); // 61 ticks after the last key
    typeKey(Qt::Key_E, QStringLiteral("e"));
    EXPECT_EQ(w->undoText, QStringLiteral("abcddddd"));

    // Backspace belongs to the run; an arrow ends it.
    typeKey(Qt::Key_Backspace, QString());
    EXPECT_EQ(w->undoText, QStringLiteral("abcddddd"));
    typeKey(Qt::Key_Left, QString());
    typeKey(Qt::Key_F, QStringLiteral("f"));
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("abcddddfd"));
    EXPECT_EQ(w->undoText, QStringLiteral("abcddddd"));
    EXPECT_EQ(w->undoSelStart, 7);

    // Typing over a selection starts a run of its own.
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(3);
    typeKey(Qt::Key_Z, QStringLiteral("Z"));
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("Zddddfd"));
    EXPECT_EQ(w->undoText, QStringLiteral("abcddddfd"));
    EXPECT_EQ(w->undoSelLength, 3);

    // An edit that is no key keeps the snapshot as it is, however long after.
    TickClock::instance().advance(500);
    w->textHasChanged(false);
    w->wpText->setSelText(QStringLiteral("Y"));
    EXPECT_TRUE(w->textHasChanged());
    EXPECT_EQ(w->undoText, QStringLiteral("abcddddfd"));

    // While doingUndo keys take none either.
    w->doingUndo = true;
    typeKey(Qt::Key_X, QStringLiteral("x"));
    w->doingUndo = false;
    EXPECT_EQ(w->undoText, QStringLiteral("abcddddfd"));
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
    EXPECT_EQ(w->undoText, QStringLiteral("abc"));
    EXPECT_EQ(w->undoSelStart, 1);
    EXPECT_EQ(w->typingTime, stamped);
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
