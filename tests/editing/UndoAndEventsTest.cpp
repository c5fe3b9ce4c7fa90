#include "EditingTestSupport.h"

#include "src/sections/Sections.h"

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

TEST_F(EditingTest, TypingRenewsTheSnapshotOnlyAfterSixtyTicks)
{
    docWindow *w = shownDocument(QStringLiteral("abc"), 3);
    Editing::saveUndo(*w);
    const int stamped = w->typingTime;
    EXPECT_EQ(w->undoText, QStringLiteral("abc"));

    TickClock::instance().advance(60);
    w->wpText->setSelText(QStringLiteral("d"));
    EXPECT_EQ(w->undoText, QStringLiteral("abc"));
    EXPECT_EQ(w->typingTime, stamped);

    TickClock::instance().advance(1);
    w->wpText->setSelText(QStringLiteral("e"));
    EXPECT_EQ(w->undoText, QStringLiteral("abcde"));
    EXPECT_EQ(w->typingTime, stamped + 61);

    // Selecting text restarts the wait; changes under doingUndo mark but take no snapshot.
    TickClock::instance().advance(100);
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(2);
    EXPECT_EQ(w->typingTime, stamped + 161);
    TickClock::instance().advance(30);
    w->wpText->setSelText(QStringLiteral("Z"));
    EXPECT_EQ(w->undoText, QStringLiteral("abcde"));

    TickClock::instance().advance(100);
    w->doingUndo = true;
    w->textHasChanged(false);
    w->wpText->setSelText(QStringLiteral("Y"));
    w->doingUndo = false;
    EXPECT_TRUE(w->textHasChanged());
    EXPECT_EQ(w->undoText, QStringLiteral("abcde"));
    EXPECT_EQ(w->typingTime, stamped + 161);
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
    w->wpText_MouseEnter();
    EXPECT_EQ(w->infoText(), QStringLiteral("Click on a Section name to edit its text."));
    GlobalsModule::isActive = false;
}
