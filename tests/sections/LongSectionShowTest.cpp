#include "SectionListClicks.h"
#include "SectionsTestSupport.h"

#include "platform/testing/ProseNovel.h"
#include "platform/testing/Growth.h"
#include "platform/testing/KeyPress.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidget>

#include <map>
#include <memory>

namespace {

// One paragraph of the prose novel, exactly length characters long: with its blanks, or its
// words run together without one.
QString paragraphOf(bool blanks, int length)
{
    QString text = proseParagraph(blanks ? length + 64 : length * 3 / 2 + 64);
    if (!blanks)
        text.remove(QChar(32));
    text.truncate(length);
    return text;
}

} // namespace

class LongSectionShowTest : public SectionsTest {
protected:
    // A shown document window with a short section and one holding text, the short one shown.
    docWindow *documentWith(const QString &text)
    {
        docWindow *w = shownDocumentHolding(text);
        clickRow(w, 0);
        settle();
        return w;
    }

    // How much longer choosing the long section from the list takes at 4x its length, and back
    // to the short one.
    double showGrowth(bool blanks, int length)
    {
        std::map<int, docWindow *> windows;
        auto work = [&](int size) {
            docWindow *&w = windows[size];
            if (!w)
                w = documentWith(paragraphOf(blanks, size));
            clickRow(w, 1);
            settle();
            EXPECT_EQ(w->wpText->Text().size(), size);
            clickRow(w, 0);
            settle();
        };
        return cpuGrowthRatioBelow(5.0, work, length, 3);
    }

    // The best of `runs` shows from the list of a section that is one long paragraph, one that is
    // one long word and one of the same characters in paragraphs of about twenty words, in turn
    // so that a load on the machine weighs on all alike: the two long ones within three times the
    // paragraphs. With `caretAtEnd` each shows with its stored caret at its end.
    void expectShownAsFastAsParagraphs(int length, int runs, bool caretAtEnd)
    {
        // A return for a blank every 540 characters or so.
        QString paragraphs = paragraphOf(true, length);
        for (qsizetype i = paragraphs.indexOf(QChar(32), 540); i > 0; i = paragraphs.indexOf(QChar(32), i + 540))
            paragraphs[i] = QChar(13);
        docWindow *inParagraphs = documentWith(paragraphs);
        docWindow *oneParagraph = documentWith(paragraphOf(true, length));
        docWindow *noBlank = documentWith(paragraphOf(false, length));
        if (caretAtEnd) {
            for (docWindow *w : {inParagraphs, oneParagraph, noBlank})
                w->theText[2].selStart = length;
        }
        auto shown = [&](docWindow *w) {
            const double start = processCpuSeconds();
            clickRow(w, 1);
            settle();
            const double seconds = processCpuSeconds() - start;
            EXPECT_EQ(w->wpText->Text().size(), length);
            if (caretAtEnd) {
                EXPECT_EQ(w->wpText->SelStart(), length);
            }
            clickRow(w, 0);
            settle();
            return seconds;
        };
        double words = 1e9;
        double paragraph = 1e9;
        double withoutBlank = 1e9;
        for (int run = 0; run < runs; ++run) {
            words = std::min(words, shown(inParagraphs));
            paragraph = std::min(paragraph, shown(oneParagraph));
            withoutBlank = std::min(withoutBlank, shown(noBlank));
        }
        EXPECT_LT(paragraph, 3 * words) << paragraph << " s against " << words << " s";
        EXPECT_LT(withoutBlank, 3 * words) << withoutBlank << " s against " << words << " s";
    }
};

// Shown from the list, a section that is one long paragraph, with blanks or without, grows with
// its length no faster than its text.
TEST_F(LongSectionShowTest, ALongParagraphShowsFromTheListInTimeLinearInItsLength)
{
    EXPECT_LT(showGrowth(true, 2000000), 5.0) << "words";
    EXPECT_LT(showGrowth(false, 2000000), 5.0) << "no blank";
}

// And it shows about as fast as the same characters in paragraphs of words, which are measured
// only as far as they are shown: laid out as far as its stored caret and first line, not to its
// end. (Both are timed in turn, the best of several runs each, so that a load on the machine
// weighs on both alike.)
TEST_F(LongSectionShowTest, ALongParagraphShowsFromTheListAsFastAsParagraphsOfWords)
{
    expectShownAsFastAsParagraphs(4000000, 5, false);
}

// Shown from the list with its stored caret at its end (where the writer left it after typing
// there), a long paragraph, with blanks or without, shows about as fast as the same characters in
// paragraphs of words with the caret at their end: the lines before the caret are counted, as the
// paragraphs before it are measured, not all laid out. (Both are timed in turn, the best of
// several runs each.)
TEST_F(LongSectionShowTest, ALongParagraphShowsWithItsCaretAtTheEndAsFastAsParagraphsOfWords)
{
    expectShownAsFastAsParagraphs(4000000, 3, true);
}

// The stored caret and first line come back in a long paragraph as in any section, and the caret
// is where typing goes.
TEST_F(LongSectionShowTest, TheStoredCaretAndFirstLineHoldInALongParagraph)
{
    docWindow *w = documentWith(paragraphOf(true, 300000));
    clickRow(w, 1);
    settle();
    EXPECT_EQ(w->wpText->SelStart(), 0);
    EXPECT_EQ(w->wpText->ScrollPosition(), 0);
    w->wpText->setSelStart(5000);
    w->wpText->setSelLength(3);
    w->wpText->setScrollPosition(40);
    const int line = w->wpText->ScrollPosition();
    clickRow(w, 0);
    settle();
    clickRow(w, 1);
    settle();
    EXPECT_EQ(w->wpText->SelStart(), 5000);
    EXPECT_EQ(w->wpText->SelLength(), 3);
    EXPECT_EQ(w->wpText->ScrollPosition(), line);
}

// The divider moved (as the open does when it applies the stored divider, and a resize of the
// window does) while a section that is one long paragraph shows: the caret is put again where it
// stands, the whole paragraph never looked at, so that it costs the same at 4x the length, the
// caret at the start or far into the paragraph.
TEST_F(LongSectionShowTest, MovingTheDividerDoesNotGrowWithALongParagraph)
{
    struct Case {
        const char *name;
        double where; // the caret's place, as a share of the length
    } cases[] = {
        {"the caret at the start", 0.0},
        {"the caret far into the paragraph", 0.6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::map<int, docWindow *> windows;
        int column = 200;
        auto work = [&](int size) {
            docWindow *&w = windows[size];
            if (!w) {
                w = documentWith(paragraphOf(true, size));
                clickRow(w, 1);
                w->wpText->setSelStart(int(c.where * size));
                settle();
            }
            column = column == 200 ? 230 : 200;
            Sections::adjustColumns(*w, column);
            settle();
        };
        EXPECT_LT(cpuGrowthRatioBelow(2.0, work, 1000000, 5), 2.0);
        for (const auto &[size, w] : windows) {
            EXPECT_EQ(w->wpText->SelStart(), int(c.where * size));
            EXPECT_EQ(w->wpText->SelLength(), 0);
        }
    }
}

// A key typed in a section that is one long paragraph of prose, shown from the list with its
// stored caret at the start or at the end (where the writer left it), costs the same at 4x the
// length: a letter and a rub out in turn, each with the repaint it causes. The text and the caret
// are as they were after them.
TEST_F(LongSectionShowTest, AKeyInALongParagraphShownFromTheListDoesNotGrowWithIt)
{
    for (const bool atEnd : {false, true}) {
        SCOPED_TRACE(atEnd ? "the caret at the end" : "the caret at the start");
        std::map<int, docWindow *> windows;
        std::map<int, QString> texts;
        auto work = [&](int size) {
            docWindow *&w = windows[size];
            if (!w) {
                texts[size] = paragraphOf(true, size);
                w = documentWith(texts[size]);
                w->theText[2].selStart = atEnd ? size : 0;
                clickRow(w, 1);
                settle();
                w->wpText->SetFocus();
                settle();
            }
            QWidget *edit = w->wpText->qtWidget();
            for (int i = 0; i < 4; ++i) {
                pressKey(edit, Qt::Key_X, QStringLiteral("x"));
                settle();
                pressKey(edit, Qt::Key_Backspace, QStringLiteral("\b"));
                settle();
            }
        };
        EXPECT_LT(cpuGrowthRatioBelow(2.0, work, 1000000, 5), 2.0);
        for (const auto &[size, w] : windows) {
            EXPECT_EQ(w->wpText->SelStart(), atEnd ? size : 0);
            EXPECT_TRUE(w->wpText->Text() == texts[size]);
        }
    }
}
