// A run of typing is one step of the history, over the text area's shared pieces and runs: Undo
// brings back exactly what the text area showed before its first key (text, runs read back from
// the document, selection), whatever edits came in the run after it.

#include "EditingTestSupport.h"

#include "platform/testing/ProseNovel.h"
#include "platform/testing/Growth.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <map>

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

    // Edits within the wait change the text area, not the snapshot.
    TickClock::instance().advance(10);
    text.setSelText(QStringLiteral("inserted "));
    text.setBold(6990, 30, true);
    text.setSelStart(10);
    text.setSelLength(5);
    text.Clear();
    EXPECT_NE(text.Text(), shownText);

    Editing::doUndo(*w);
    EXPECT_EQ(text.Text(), shownText);
    EXPECT_EQ(text.StyledText(), shownRuns);
    EXPECT_EQ(text.StyledTextFromDocument(), shownRuns);
    EXPECT_EQ(text.SelStart(), 7000);
}

// A section that is one paragraph in one style run, 4M and 16M characters: the key after a pause,
// which takes the typing snapshot, and the key after a click placed the caret elsewhere cost about
// the same at either length. (A snapshot that copied the run, or a key that moved its characters,
// would take four times as long at four times the length.)
TEST_F(EditingTest, TheSnapshotKeyAndTheKeyAfterAClickDoNotGrowWithALongParagraph)
{
    constexpr int kLength = 4000000;
    std::map<int, docWindow *> windows;
    for (const int length : {kLength, 4 * kLength}) {
        QString paragraph = proseParagraph(length + 64);
        ASSERT_GE(paragraph.size(), length) << "the prose corpus is missing";
        paragraph.truncate(length);
        docWindow *w = shownDocument(paragraph, length / 2);
        w->Show();
        w->wpText->SetFocus();
        QApplication::processEvents();
        windows[length] = w;
    }
    auto press = [](QWidget *target, int key, const QString &text) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &up);
        QApplication::processEvents();
    };
    int snapshots = 0;
    int turn = 0;
    auto keys = [&](int length) {
        docWindow *w = windows[length];
        QWidget *edit = w->wpText->qtWidget();
        QWidget *viewport = static_cast<QAbstractScrollArea *>(edit)->viewport();
        w->wpText->SetFocus();
        QApplication::processEvents();
        for (int i = 0; i < 20; ++i, ++turn) {
            TickClock::instance().advance(2 * Editing::kTypingWait);
            const int before = w->typingTime;
            press(edit, Qt::Key_X, QStringLiteral("x"));
            snapshots += w->typingTime != before;
            press(edit, Qt::Key_Backspace, QStringLiteral("\b"));
            const QPoint at(30 + 41 * (turn % 7), 20 + 37 * (turn % 6));
            QMouseEvent down(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &down);
            QMouseEvent up(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &up);
            QApplication::processEvents();
            press(edit, Qt::Key_X, QStringLiteral("x"));
            press(edit, Qt::Key_Backspace, QStringLiteral("\b"));
        }
        EXPECT_EQ(w->wpText->Text().size(), length);
    };
    EXPECT_LT(cpuGrowthRatioBelow(2.0, keys, kLength, 5), 2.0);
    EXPECT_GT(snapshots, 0);
    for (auto [length, w] : windows) {
        w->dontSave = true;
        w->Close();
    }
}
