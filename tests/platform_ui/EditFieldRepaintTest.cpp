// What a key leaves on the screen: the window's own pixels after typing, as the screen shows them
// (only what the text area drew again since the last frame), against the same text drawn afresh.

#include "platform/ui/EditField.h"

#include "platform/testing/KeyPress.h"
#include "platform/ui/Window.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QRegion>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class RepaintWindow : public Window {
public:
    RepaintWindow()
    {
        applyLayout({.Title = "Repaint", .Width = 400, .Height = 300, .Visible = false});
        field = add<EditField>({.Name = "field", .Left = 10, .Top = 10, .Width = 300, .Height = 260});
        open();
        Show();
    }
    EditField *field = nullptr;
};

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The window's pixels as last put on the screen, not drawn again for the asking.
QImage onScreen(RepaintWindow &w)
{
    QWidget *top = w.field->qtWidget()->window();
    return QGuiApplication::primaryScreen()->grabWindow(top->windowHandle()->winId()).toImage();
}

// The field without caret (no focus, unless focused), its text and caret place as given, drawn
// from scratch.
QImage drawnAfresh(const QString &text, int caret, bool focused = false)
{
    RepaintWindow w;
    w.field->setText(text);
    w.field->setSelStart(caret);
    if (focused)
        w.field->SetFocus();
    settle();
    if (!focused)
        w.field->qtWidget()->clearFocus();
    settle();
    return onScreen(w);
}

// One paragraph long enough to be laid out in slices: words of 1 to 9 letters.
QString longParagraph()
{
    QString text;
    unsigned seed = 5;
    while (text.size() < 60000) {
        seed = seed * 1103515245 + 12345;
        const int letters = 1 + int(seed >> 16) % 9;
        for (int i = 0; i < letters; ++i)
            text += QChar('a' + int((seed >> (i + 3)) % 26));
        text += QChar(' ');
    }
    return text;
}

QString paragraphs()
{
    QString text;
    for (int p = 0; p < 6; ++p)
        text += QStringLiteral("Paragraph %1 holds a few words that wrap over two lines here.\r").arg(p);
    return text;
}

struct Typing {
    const char *name;
    int key;
    QString typed;    // what the key types ("\b" rubs out)
    int times;
};

// The field given the text and the focus, the caret at caret, and the typing typed there.
void typeInto(RepaintWindow &w, const QString &text, int caret, const Typing &typing)
{
    w.field->setText(text);
    w.field->setSelStart(caret);
    w.field->SetFocus();
    settle();
    for (int i = 0; i < typing.times; ++i) {
        pressKey(w.field->qtWidget(), typing.key, typing.typed);
        settle();
    }
}

// Typing inside a paragraph that keeps its height draws only that paragraph again; typing that
// adds or removes a line (or a paragraph) moves everything under it. Either way the screen ends up
// as a fresh drawing of the same text.
TEST(EditFieldRepaint, TheScreenAfterTypingIsTheTextDrawnAfresh)
{
    const Typing cases[] = {
        {"a letter inside a paragraph", Qt::Key_X, QStringLiteral("x"), 1},
        {"letters until the paragraph takes another line", Qt::Key_X, QStringLiteral("x"), 40},
        {"rubbing out a line's worth", Qt::Key_Backspace, QStringLiteral("\b"), 30},
        {"a paragraph end", Qt::Key_Return, QStringLiteral("\r"), 1},
    };
    for (const Typing &typing : cases) {
        SCOPED_TRACE(typing.name);
        RepaintWindow w;
        typeInto(w, paragraphs(), int(paragraphs().indexOf(QStringLiteral("Paragraph 2"))) + 40, typing);
        // Without focus the caret is not drawn, in the fresh drawing either.
        w.field->qtWidget()->clearFocus();
        settle();
        const QString text = w.field->Text();
        const int at = w.field->SelStart();
        ASSERT_NE(text, paragraphs());
        const QImage seen = onScreen(w);
        const QImage fresh = drawnAfresh(text, at);
        ASSERT_EQ(seen.size(), fresh.size());
        EXPECT_TRUE(seen == fresh);
    }
}

// In a paragraph laid out in slices the text control's own caret and selection rectangles are not
// right, so the field works out what to draw again itself: the lines a key changed and the
// caret's old and new places. The screen, caret included, ends up as the text drawn afresh.
TEST(EditFieldRepaint, TheScreenAfterTypingInALongParagraphIsTheTextDrawnAfresh)
{
    const Typing cases[] = {
        {"a letter inside a line", Qt::Key_X, QStringLiteral("x"), 1},
        {"letters until words move to the next line", Qt::Key_X, QStringLiteral("x"), 25},
        {"blanks", Qt::Key_Space, QStringLiteral(" "), 12},
        {"rubbing out until words come up a line", Qt::Key_Backspace, QStringLiteral("\b"), 30},
        {"the caret moved back", Qt::Key_Left, QString(), 7},
        {"the caret moved down", Qt::Key_Down, QString(), 2},
    };
    const QString text = longParagraph();
    for (const Typing &typing : cases) {
        SCOPED_TRACE(typing.name);
        RepaintWindow w;
        typeInto(w, text, 330, typing);
        const QImage seen = onScreen(w);
        const QImage fresh = drawnAfresh(w.field->Text(), w.field->SelStart(), true);
        ASSERT_FALSE(fresh == drawnAfresh(w.field->Text(), w.field->SelStart(), false)) << "the caret is drawn";
        ASSERT_EQ(seen.size(), fresh.size());
        EXPECT_TRUE(seen == fresh);
    }
}

// A key in the middle of a line of a long paragraph, or a caret move, draws a line or two again,
// not the window.
TEST(EditFieldRepaint, AKeyInALongParagraphRedrawsItsLineAlone)
{
    RepaintWindow w;
    w.field->setText(longParagraph());
    w.field->setSelStart(330);
    w.field->SetFocus();
    settle();
    QWidget *viewport = static_cast<QTextEdit *>(w.field->qtWidget())->viewport();
    struct Painted : QObject {
        QRegion region;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                region += static_cast<QPaintEvent *>(event)->region();
            return false;
        }
    } painted;
    viewport->installEventFilter(&painted);
    const int lineHeight = QFontMetrics(w.field->qtWidget()->font()).height();
    for (const auto &[key, typed] : {std::pair{Qt::Key_X, QStringLiteral("x")}, std::pair{Qt::Key_Backspace, QStringLiteral("\b")},
                                     std::pair{Qt::Key_Left, QString()}, std::pair{Qt::Key_Down, QString()}}) {
        painted.region = QRegion();
        pressKey(w.field->qtWidget(), key, typed);
        settle();
        ASSERT_FALSE(painted.region.isEmpty());
        EXPECT_LE(painted.region.boundingRect().height(), 3 * lineHeight) << "key " << key << ", viewport " << viewport->height();
    }
    viewport->removeEventFilter(&painted);
}

// The region a key in a paragraph of unchanged height asks to draw again is that paragraph alone.
TEST(EditFieldRepaint, AKeyThatKeepsTheParagraphHeightRedrawsOnlyTheParagraph)
{
    RepaintWindow w;
    w.field->setText(paragraphs());
    w.field->setSelStart(int(paragraphs().indexOf(QStringLiteral("Paragraph 2"))) + 40);
    w.field->SetFocus();
    settle();
    QAbstractTextDocumentLayout *layout = static_cast<QTextEdit *>(w.field->qtWidget())->document()->documentLayout();
    std::vector<QRectF> asked;
    QObject::connect(layout, &QAbstractTextDocumentLayout::update, [&](const QRectF &r) { asked.push_back(r); });
    pressKey(w.field->qtWidget(), Qt::Key_X, QStringLiteral("x"));
    ASSERT_FALSE(asked.empty());
    const QTextBlock block = static_cast<QTextEdit *>(w.field->qtWidget())->document()->findBlockByNumber(2);
    const QRectF paragraph = layout->blockBoundingRect(block);
    for (const QRectF &r : asked) {
        EXPECT_GE(r.top(), paragraph.top() - 0.5);
        EXPECT_LE(r.bottom(), paragraph.bottom() + 0.5);
    }
}

} // namespace
