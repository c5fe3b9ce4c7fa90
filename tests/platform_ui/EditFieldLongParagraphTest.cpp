// A paragraph of tens of thousands of characters or more (no paragraph end, words and blanks
// wrapping in the text area), which the field's layout lays out in slices: its lines are those of
// one line layout over the whole paragraph, through edits, and drawing, hit testing, the caret and
// its moves work across the slices; a key costs the same at 4x the length.

#include "platform/ui/EditField.h"

#include "platform/testing/Growth.h"
#include "platform/ui/Window.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <map>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

class ParagraphWindow : public Window {
public:
    explicit ParagraphWindow(int width = 380)
    {
        applyLayout({.Title = "Paragraph", .Width = width + 20, .Height = 300, .Visible = false});
        field = add<EditField>({.Name = "field", .Left = 10, .Top = 10, .Width = width, .Height = 250});
        open();
        Show();
    }
    EditField *field = nullptr;
};

QTextEdit *editOf(EditField *field)
{
    return static_cast<QTextEdit *>(field->qtWidget());
}

void press(QWidget *w, int key, const QString &text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(w, &up);
}

// Words of 1 to 12 letters and a blank, some of them two blanks.
QString words(std::mt19937 &random, int length)
{
    QString text;
    text.reserve(length + 16);
    while (text.size() < length) {
        const int letters = 1 + int(random() % 12);
        for (int i = 0; i < letters; ++i)
            text += QChar('a' + int(random() % 26));
        text += random() % 9 == 0 ? QStringLiteral("  ") : QStringLiteral(" ");
    }
    text.truncate(length);
    return text;
}

// The whole paragraph laid out by one line layout, as the field lays out a short paragraph: the
// same font, text option and width.
std::unique_ptr<QTextLayout> wholeLayout(EditField *field)
{
    QTextDocument *doc = editOf(field)->document();
    auto layout = std::make_unique<QTextLayout>(doc->begin().text(), doc->defaultFont());
    layout->setTextOption(doc->defaultTextOption());
    layout->setCacheEnabled(true);
    const qreal width = doc->pageSize().width() - 2 * doc->documentMargin();
    qreal y = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

// Every line starts where the whole paragraph's layout starts it, and each position is on its
// line.
void expectLinesOfTheWhole(EditField *field, const char *step)
{
    const auto whole = wholeLayout(field);
    ASSERT_GT(whole->lineCount(), 100) << step;
    for (int l = 0; l < whole->lineCount(); ++l) {
        ASSERT_EQ(field->CharPosAtLineNum(l), whole->lineAt(l).textStart()) << step << ", line " << l;
    }
    EXPECT_EQ(field->LineNumAtCharPos(int(field->Text().size())), whole->lineCount() - 1) << step;
    for (int p = 0; p < int(field->Text().size()); p += 97) {
        ASSERT_EQ(field->LineNumAtCharPos(p), whole->lineForTextPosition(p).lineNumber()) << step << ", position " << p;
    }
}

} // namespace

TEST(EditFieldLongParagraph, LinesAreThoseOfTheWholeParagraphThroughEdits)
{
    ParagraphWindow w;
    std::mt19937 random(11);
    w.field->setText(words(random, 60000));
    QCoreApplication::processEvents();
    expectLinesOfTheWhole(w.field, "as set");
    // Edits at the start, the end and in between, some at a line's start (where the line before
    // can take a word back), words and blanks typed, removed and replaced.
    for (int n = 0; n < 60; ++n) {
        const int length = int(w.field->Text().size());
        const int line = int(random() % 40);
        int at = int(random() % length);
        if (n % 3 == 0)
            at = w.field->CharPosAtLineNum(w.field->LineNumAtCharPos(at) + (n % 2)); // a line's start
        if (n % 10 == 1)
            at = line; // near the start
        if (n % 10 == 2)
            at = length - line;
        at = std::clamp(at, 0, length);
        const int cut = std::min(length - at, int(random() % 3 == 0 ? random() % 300 : random() % 4));
        w.field->setSelStart(at);
        w.field->setSelLength(cut);
        w.field->setSelText(n % 4 == 0 ? QString() : words(random, 1 + int(random() % (n % 5 == 0 ? 2000 : 14))));
        QCoreApplication::processEvents();
        if (n % 6 == 0)
            expectLinesOfTheWhole(w.field, "after an edit");
    }
    expectLinesOfTheWhole(w.field, "after the edits");
}

TEST(EditFieldLongParagraph, CaretMovesAndTypingCrossTheSlices)
{
    ParagraphWindow w;
    std::mt19937 random(5);
    w.field->setText(words(random, 200000));
    w.field->SetFocus();
    QWidget *edit = w.field->qtWidget();
    QScrollBar *scroll = editOf(w.field)->verticalScrollBar();
    QCoreApplication::processEvents();

    // Down from line 500 for 150 lines, over several slices: one line each time, about the
    // same place in the line, the caret kept in view.
    const int from = w.field->CharPosAtLineNum(500) + 5;
    w.field->setSelStart(from);
    QCoreApplication::processEvents();
    const QRect first = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    for (int i = 1; i <= 150; ++i) {
        press(edit, Qt::Key_Down);
        ASSERT_EQ(w.field->LineNumAtCharPos(w.field->SelStart()), 500 + i) << "down " << i;
        const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        ASSERT_NEAR(caret.left(), first.left(), 12) << "down " << i;
        ASSERT_GE(caret.top(), 0) << "down " << i;
        ASSERT_LE(caret.bottom(), editOf(w.field)->viewport()->height()) << "down " << i;
    }
    for (int i = 1; i <= 150; ++i)
        press(edit, Qt::Key_Up);
    EXPECT_EQ(w.field->LineNumAtCharPos(w.field->SelStart()), 500);

    // Home and End keep to the display line; Right and Left step a character; Delete removes one.
    const int line = w.field->LineNumAtCharPos(w.field->SelStart());
    press(edit, Qt::Key_End);
    EXPECT_EQ(w.field->LineNumAtCharPos(w.field->SelStart()), line);
    EXPECT_GE(w.field->SelStart(), w.field->CharPosAtLineNum(line + 1) - 2);
    press(edit, Qt::Key_Home);
    EXPECT_EQ(w.field->SelStart(), w.field->CharPosAtLineNum(line));
    const int start = w.field->SelStart();
    press(edit, Qt::Key_Right);
    press(edit, Qt::Key_Right, {}, Qt::ShiftModifier);
    EXPECT_EQ(w.field->SelStart(), start + 1);
    EXPECT_EQ(w.field->SelLength(), 1);
    press(edit, Qt::Key_Left);
    EXPECT_EQ(w.field->SelStart(), start + 1);
    EXPECT_EQ(w.field->SelLength(), 0);
    const QString before = w.field->Text();
    press(edit, Qt::Key_Delete);
    EXPECT_EQ(w.field->Text(), before.left(start + 1) + before.mid(start + 2));

    // A click lands where the caret would be drawn for that position.
    scroll->setValue(scroll->maximum() / 2);
    QCoreApplication::processEvents();
    for (int y = 5; y < 240; y += 37) {
        const int p = editOf(w.field)->cursorForPosition(QPoint(100, y)).position();
        w.field->setSelStart(p);
        const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        EXPECT_LE(caret.top(), y + 1) << y;
        EXPECT_GE(caret.bottom(), y - 1) << y;
        EXPECT_NEAR(caret.left(), 100, 12) << y;
    }

    // Typed in the middle, the text and its lines stay those of the whole paragraph.
    w.field->setSelStart(100000);
    for (const char c : std::string("typed here "))
        press(edit, Qt::Key_A, QString(QChar(c)));
    for (int i = 0; i < 4; ++i)
        press(edit, Qt::Key_Backspace, QStringLiteral("\b"));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.field->Text().mid(100000, 7), QStringLiteral("typed h"));
    expectLinesOfTheWhole(w.field, "after typing");
}

TEST(EditFieldLongParagraph, DrawnAsTheWholeParagraphWouldBe)
{
    ParagraphWindow w;
    std::mt19937 random(3);
    w.field->setText(words(random, 80000));
    QTextEdit *edit = editOf(w.field);
    QScrollBar *scroll = edit->verticalScrollBar();
    QCoreApplication::processEvents();
    const auto whole = wholeLayout(w.field);
    const qreal margin = edit->document()->documentMargin();
    // Scrolled to places over slice boundaries, the view shows the lines the whole paragraph's
    // layout draws there.
    for (const int line : {0, 37, 41, 83, 300, whole->lineCount() / 2}) {
        scroll->setValue(int(whole->lineAt(line).y()));
        QCoreApplication::processEvents();
        const QImage shown = edit->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage expected(shown.size(), QImage::Format_RGB32);
        expected.setDevicePixelRatio(shown.devicePixelRatio());
        expected.fill(edit->viewport()->palette().color(QPalette::Base));
        {
            QPainter painter(&expected);
            painter.setPen(edit->viewport()->palette().color(QPalette::Text));
            whole->draw(&painter, QPointF(margin - edit->horizontalScrollBar()->value(), margin - scroll->value()));
        }
        EXPECT_EQ(shown, expected) << "scrolled to line " << line;
    }
}

TEST(EditFieldLongParagraph, AKeyDoesNotGrowWithTheParagraph)
{
    // One paragraph of 1M and 4M characters: a key typed and rubbed out in the middle, with the
    // repaint it causes, costs about the same.
    std::map<int, std::unique_ptr<ParagraphWindow>> windows;
    std::mt19937 random(7);
    auto work = [&](int length) {
        auto &w = windows[length];
        if (!w) {
            w = std::make_unique<ParagraphWindow>();
            w->field->setText(words(random, length));
            w->field->SetFocus();
            w->field->setSelStart(length / 2);
            QCoreApplication::processEvents();
        }
        QWidget *edit = w->field->qtWidget();
        for (int i = 0; i < 4; ++i) {
            press(edit, Qt::Key_X, QStringLiteral("x"));
            QCoreApplication::processEvents();
            press(edit, Qt::Key_Backspace, QStringLiteral("\b"));
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(w->field->SelStart(), length / 2);
    };
    EXPECT_LT(growthRatio(work, 1000000, 7), 2.0);
}
