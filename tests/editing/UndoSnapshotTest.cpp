// The typing undo snapshot shares the text area's pieces and runs: it holds what the text area
// showed when it was taken (text, runs read back from the document, selection), later edits leave
// it as it was, and Undo brings exactly that back.

#include "EditingTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

TEST_F(EditingTest, TheTypingSnapshotHoldsTheTextAndRunsAsTheyWere)
{
    QString prose;
    for (int i = 0; i < 3000; ++i)
        prose += QStringLiteral("word%1 ").arg(i) + (i % 40 == 39 ? QStringLiteral("\r") : QString());
    docWindow *w = shownDocument(prose);
    EditField &text = *w->wpText;
    for (int i = 0; i < 300; ++i)
        text.setBold(i * 50, 20, i % 2 == 0);
    text.setItalic(1000, 5000, true);
    text.setSelStart(7000);
    text.SetFocus();

    // A key after the typing wait takes the snapshot, before it types.
    TickClock::instance().advance(61);
    const QString shownText = text.Text();
    const StyledText shownRuns = text.StyledTextFromDocument();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    QApplication::sendEvent(text.qtWidget(), &key);
    ASSERT_EQ(text.Text().size(), shownText.size() + 1);
    ASSERT_EQ(QString(w->undoText), shownText);
    ASSERT_EQ(w->undoStyle, shownRuns);
    EXPECT_EQ(w->undoSelStart, 7000);
    EXPECT_EQ(w->undoSelLength, 0);

    // Edits within the wait change the text area, not the snapshot.
    TickClock::instance().advance(10);
    text.setSelText(QStringLiteral("inserted "));
    text.setBold(6990, 30, true);
    text.setSelStart(10);
    text.setSelLength(5);
    text.Clear();
    EXPECT_EQ(QString(w->undoText), shownText);
    EXPECT_EQ(w->undoStyle, shownRuns);
    EXPECT_NE(text.Text(), shownText);

    Editing::doUndo(*w);
    EXPECT_EQ(text.Text(), shownText);
    EXPECT_EQ(text.StyledText(), shownRuns);
    EXPECT_EQ(text.StyledTextFromDocument(), shownRuns);
    EXPECT_EQ(text.SelStart(), 7000);
}
