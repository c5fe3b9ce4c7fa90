#include "SectionListClicks.h"
#include "SectionsTestSupport.h"

#include "platform/testing/Growth.h"
#include "platform/testing/ProseNovel.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QTextEdit>
#include <QTreeWidget>

#include <map>

namespace {

QTextEdit *textAreaOf(docWindow *w) { return static_cast<QTextEdit *>(w->wpText->qtWidget()); }

// A press and a release of the left button at `at` on the text area's viewport.
void clickAt(docWindow *w, QPoint at)
{
    QWidget *viewport = textAreaOf(w)->viewport();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

} // namespace

class LongSectionClickTest : public SectionsTest {
protected:
    // A shown document window whose second section holds `text` in Monaco 12, that section
    // shown from the list as the user chooses it, the text area with the keyboard.
    docWindow *documentShowing(const QString &text)
    {
        docWindow *w = shownDocumentHolding(text);
        clickRow(w, 1);
        settle();
        w->wpText->SetFocus();
        settle();
        return w;
    }

    // The same, the section holding `paragraphs` paragraphs of the prose novel.
    docWindow *documentOfParagraphs(int paragraphs)
    {
        const QStringList &prose = proseParagraphs();
        QString text;
        for (int p = 0; p < paragraphs; ++p)
            text += prose[p % prose.size()] + QChar(13);
        return documentShowing(text);
    }

    // The growth of `clicks(window)` in the processor time of this thread (the layout's threads
    // go on with the text meanwhile) from a section of 6,000 paragraphs to one of 24,000 (nearly the whole novel).
    template <class Clicks>
    double clickGrowth(Clicks &&clicks)
    {
        std::map<int, docWindow *> windows;
        auto work = [&](int paragraphs) {
            docWindow *&w = windows[paragraphs];
            if (!w)
                w = documentOfParagraphs(paragraphs);
            clicks(w);
        };
        return growthRatioOnBelow(2.0, threadCpuSeconds, work, 6000);
    }
};

TEST_F(LongSectionClickTest, AClickInTheShownLinesCostsTheSameHoweverLongTheSection)
{
    ASSERT_FALSE(proseParagraphs().isEmpty()) << qPrintable(proseNovelPath());
    // Each click places the caret where Qt's own layout puts the point, and the window answers it
    // (the info line, the menus) before the next; a click that walks every paragraph of the
    // section makes four times the paragraphs nearly four times the time.
    const double growth = clickGrowth([](docWindow *w) {
        QTextEdit *edit = textAreaOf(w);
        for (int k = 0; k < 100; ++k) {
            const QPoint at(20 + 7 * (k % 30), 8 + 16 * (k % 6));
            const int expected = edit->cursorForPosition(at).position();
            clickAt(w, at);
            settle();
            ASSERT_EQ(w->wpText->SelStart(), expected);
            ASSERT_EQ(w->wpText->SelLength(), 0);
        }
    });
    EXPECT_LT(growth, 2.0) << "a click should not walk the section";
}

TEST_F(LongSectionClickTest, AClickInTheSelectionCostsTheSameHoweverLongTheSection)
{
    ASSERT_FALSE(proseParagraphs().isEmpty()) << qPrintable(proseNovelPath());
    // A press in the selected text may begin a drag of it; released where it was pressed, it puts
    // the caret there as any click does, and in no more time in a long section than in a short one.
    const double growth = clickGrowth([](docWindow *w) {
        QTextEdit *edit = textAreaOf(w);
        for (int k = 0; k < 100; ++k) {
            const QPoint at(40 + 7 * (k % 30), 8 + 16 * (k % 6));
            const int expected = edit->cursorForPosition(at).position();
            w->wpText->setSelStart(std::max(0, expected - 5));
            w->wpText->setSelLength(10);
            settle();
            clickAt(w, at);
            settle();
            ASSERT_EQ(w->wpText->SelStart(), expected);
            ASSERT_EQ(w->wpText->SelLength(), 0);
        }
    });
    EXPECT_LT(growth, 2.0) << "a click in the selection should not walk the section";
}

TEST_F(LongSectionClickTest, AClickInTheSelectionPlacesTheCaretWhereTheButtonIsLetGo)
{
    // Released before the pointer moves as far as a drag goes, a press in the selection is a click:
    // the selection goes and the caret stands where the button was let go, as Qt places it.
    const QString text = QStringLiteral("alpha beta gamma delta epsilon");
    docWindow *w = documentShowing(text);
    QTextEdit *edit = textAreaOf(w);
    QWidget *viewport = edit->viewport();
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
        settle();
    };
    QTextCursor c(edit->document());
    c.setPosition(2);
    const QPoint pressed = edit->cursorRect(c).center();
    c.setPosition(3);
    const QPoint letGo = edit->cursorRect(c).center();
    ASSERT_LT((letGo - pressed).manhattanLength(), QApplication::startDragDistance());
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(5); // "alpha"
    settle();
    send(QEvent::MouseButtonPress, pressed, Qt::LeftButton);
    EXPECT_EQ(w->wpText->SelLength(), 5) << "a press in the selection keeps it until the button is let go";
    send(QEvent::MouseMove, letGo, Qt::LeftButton);
    EXPECT_EQ(w->wpText->SelLength(), 5) << "a move shorter than a drag's changes nothing";
    send(QEvent::MouseButtonRelease, letGo, Qt::NoButton);
    EXPECT_EQ(w->wpText->SelStart(), edit->cursorForPosition(letGo).position());
    EXPECT_EQ(w->wpText->SelLength(), 0);
    EXPECT_EQ(w->wpText->Text(), text);
}
