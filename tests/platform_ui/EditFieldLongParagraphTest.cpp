// A paragraph of tens of thousands of characters or more (no paragraph end, words and blanks
// wrapping in the text area), which the field's layout lays out in slices: its lines are those of
// one line layout over the whole paragraph, through edits, and drawing, hit testing, the caret and
// its moves work across the slices; a key costs the same at 4x the length.

#include "platform/ui/EditField.h"

#include "platform/testing/Growth.h"
#include "platform/testing/ProseNovel.h"
#include "platform/text/SameStyledText.h"
#include "platform/text/StyledText.h"
#include "platform/ui/Window.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTextCursor>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <malloc.h>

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
// same font, text option and width (and, withFormats, its fragments' formats).
std::unique_ptr<QTextLayout> wholeLayout(EditField *field, bool withFormats = false)
{
    QTextDocument *doc = editOf(field)->document();
    const QTextBlock block = doc->begin();
    auto layout = std::make_unique<QTextLayout>(block.text(), doc->defaultFont());
    layout->setTextOption(doc->defaultTextOption());
    layout->setCacheEnabled(true);
    if (withFormats) {
        QList<QTextLayout::FormatRange> formats;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            formats.append({it.fragment().position() - block.position(), it.fragment().length(), it.fragment().charFormat()});
        layout->setFormats(formats);
    }
    const bool wraps = doc->defaultTextOption().wrapMode() != QTextOption::NoWrap && doc->pageSize().width() > 0;
    const qreal width = wraps ? doc->pageSize().width() - 2 * doc->documentMargin() : 1e7;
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
void expectLinesOfTheWhole(EditField *field, const char *step, int atLeast = 100)
{
    const auto whole = wholeLayout(field);
    ASSERT_GE(whole->lineCount(), atLeast) << step;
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

// The field's view as the whole paragraph's layout draws it, scrolled as the field is.
void expectDrawnAsTheWhole(EditField *field, const char *where)
{
    QTextEdit *edit = editOf(field);
    // Without the caret, which blinks.
    const bool focused = edit->hasFocus();
    edit->clearFocus();
    QCoreApplication::processEvents();
    const auto whole = wholeLayout(field);
    const qreal margin = edit->document()->documentMargin();
    const QImage shown = edit->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage expected(shown.size(), QImage::Format_RGB32);
    expected.setDevicePixelRatio(shown.devicePixelRatio());
    const QColor base = edit->viewport()->palette().color(QPalette::Base);
    expected.fill(base);
    // The selection as QTextEdit paints it in a field without the focus.
    QList<QTextLayout::FormatRange> selections;
    const QTextCursor selected = edit->textCursor();
    if (selected.hasSelection()) {
        QTextCharFormat format;
        const QPalette palette = edit->viewport()->palette();
        format.setBackground(palette.brush(QPalette::Inactive, QPalette::Highlight));
        format.setForeground(palette.brush(QPalette::Inactive, QPalette::HighlightedText));
        if (edit->style()->styleHint(QStyle::SH_RichText_FullWidthSelection, nullptr, edit))
            format.setProperty(QTextFormat::FullWidthSelection, true);
        selections.append({selected.selectionStart(), selected.selectionEnd() - selected.selectionStart(), format});
    }
    {
        QPainter painter(&expected);
        painter.setPen(edit->viewport()->palette().color(QPalette::Text));
        whole->draw(&painter, QPointF(margin - edit->horizontalScrollBar()->value(), margin - edit->verticalScrollBar()->value()),
                    selections);
    }
    EXPECT_NE(expected, QImage(expected.size(), QImage::Format_RGB32)) << where;
    int inked = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x)
            inked += expected.pixelColor(x, y) != base;
    }
    EXPECT_GT(inked, 100) << where << ": the text is drawn";
    // The same pixels, but for the odd one at the end of a selected line's highlight, which a
    // slice's own layout can round to the next pixel.
    int differ = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            differ += shown.pixel(x, y) != expected.pixel(x, y);
    }
    EXPECT_LE(differ, 32) << where;
    if (focused)
        edit->setFocus();
}

// The start of every line of the field, asked for from the first line on (so that each is laid
// out after the one before it).
std::vector<int> lineStartsFromTheTop(EditField *field)
{
    std::vector<int> starts;
    const int end = int(field->Text().size());
    for (int l = 0;; ++l) {
        const int start = field->CharPosAtLineNum(l);
        if (l > 0 && (start >= end || start <= starts.back()))
            break;
        starts.push_back(start);
    }
    return starts;
}

// A place asked for far into the paragraph first (the caret left at its end, a line far down) is
// found without Qt laying out every line before it: the lines on the way are counted, which
// breaks them as Qt does but for a few, so its line is within a few of where it is once the
// paragraph is laid out from its start. The lines drawn or asked about are laid out: walked from
// the start they are those of a field that laid them out in turn, and they stay so after keys at
// the end.
TEST(EditFieldLongParagraph, APlaceFarIntoTheParagraphIsCountedThereAndLaidOutWhenReached)
{
    std::mt19937 random(5);
    QString runTogether = proseParagraph(500000);
    runTogether.remove(QChar(32));
    const struct {
        const char *name;
        QString text;
    } cases[] = {
        {"prose", proseParagraph(400000)},
        {"prose without a blank", runTogether.left(400000)},
        {"words of random letters", words(random, 400000)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GE(c.text.size(), 300000);
        ParagraphWindow reference;
        reference.field->setText(c.text);
        QCoreApplication::processEvents();
        const std::vector<int> lines = lineStartsFromTheTop(reference.field);
        ASSERT_GT(lines.size(), 5000u);
        const int lastLine = int(lines.size()) - 1;

        ParagraphWindow w;
        w.field->setText(c.text);
        QCoreApplication::processEvents();
        const int end = int(w.field->Text().size());
        const int counted = w.field->LineNumAtCharPos(end);
        EXPECT_NEAR(counted, lastLine, lines.size() / 50.0) << "the last line, counted";
        // The place of that line is that of the line of the end, as the lines near it are laid out.
        const int start = w.field->CharPosAtLineNum(counted);
        EXPECT_LE(start, end);
        EXPECT_GT(start, end - 200);
        EXPECT_EQ(w.field->LineNumAtCharPos(start), counted);
        EXPECT_EQ(w.field->LineNumAtCharPos(end - 1), counted);

        EXPECT_EQ(lineStartsFromTheTop(w.field), lines) << "walked from the start";
        EXPECT_EQ(w.field->LineNumAtCharPos(end), lastLine);
        w.field->setSelStart(end);
        QCoreApplication::processEvents();
        press(editOf(w.field), Qt::Key_X, QStringLiteral("x"));
        press(editOf(w.field), Qt::Key_Y, QStringLiteral("y"));
        reference.field->setSelStart(end);
        press(editOf(reference.field), Qt::Key_X, QStringLiteral("x"));
        press(editOf(reference.field), Qt::Key_Y, QStringLiteral("y"));
        QCoreApplication::processEvents();
        ASSERT_EQ(w.field->Text(), reference.field->Text());
        EXPECT_EQ(lineStartsFromTheTop(w.field), lineStartsFromTheTop(reference.field)) << "after keys at the end";
    }
}

TEST(EditFieldLongParagraph, LinesThatDoNotWrapRunAcrossTheSlices)
{
    ParagraphWindow w;
    QTextEdit *edit = editOf(w.field);
    edit->setLineWrapMode(QTextEdit::NoWrap);
    std::mt19937 random(23);
    QString text = words(random, 60000);
    for (const int at : {9000, 9001, 31000, 47000})
        text[at] = QChar::LineSeparator;
    w.field->setText(text);
    w.field->SetFocus();
    QCoreApplication::processEvents();
    expectLinesOfTheWhole(w.field, "as set", 5);
    QScrollBar *across = edit->horizontalScrollBar();
    const qreal margin = edit->document()->documentMargin();
    for (int n = 0; n < 3; ++n) {
        const auto whole = wholeLayout(w.field);
        // The caret's place, a click and the drawing along the first and the third line, scrolled
        // to places past many slices.
        for (const int p : {100, 4500, 8990, 9005, 20000, 30990, 31500, 45000}) {
            w.field->setSelStart(p);
            QCoreApplication::processEvents();
            const QTextLine line = whole->lineForTextPosition(p);
            const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            ASSERT_NEAR(caret.left(), margin + line.cursorToX(p) - across->value(), 1.5) << "caret at " << p << ", turn " << n;
            ASSERT_NEAR(caret.top(), margin + line.y() - edit->verticalScrollBar()->value(), 1.5) << "caret at " << p;
            const QPoint click(caret.left() + 37, caret.top() + 2);
            const int hit = edit->cursorForPosition(click).position();
            ASSERT_EQ(hit, line.xToCursor(click.x() + across->value() - margin)) << "click right of " << p;
            if (p == 20000)
                expectDrawnAsTheWhole(w.field, "along the third line");
        }
        // Typed into and rubbed out of the line, its lines stay the whole paragraph's.
        w.field->setSelStart(20000 + 3000 * n);
        for (const char c : std::string("more words "))
            press(edit, Qt::Key_A, QString(QChar(c)));
        press(edit, Qt::Key_Backspace, QStringLiteral("\b"));
        w.field->setSelStart(9003);
        press(edit, Qt::Key_Backspace, QStringLiteral("\b"));
        QCoreApplication::processEvents();
        expectLinesOfTheWhole(w.field, "after typing", 5);
    }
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

    // A paragraph end typed in the middle: the first paragraph keeps the lines it had before it,
    // the second starts a line.
    const int lineBefore = w.field->LineNumAtCharPos(150000);
    const std::vector<int> starts = [&] {
        std::vector<int> s;
        for (int l = 0; l < lineBefore; ++l)
            s.push_back(w.field->CharPosAtLineNum(l));
        return s;
    }();
    w.field->setSelStart(150000);
    press(edit, Qt::Key_Return, QStringLiteral("\r"));
    QCoreApplication::processEvents();
    for (int l = 0; l < lineBefore; ++l) {
        ASSERT_EQ(w.field->CharPosAtLineNum(l), starts[size_t(l)]) << "line " << l;
    }
    EXPECT_EQ(w.field->CharPosAtLineNum(w.field->LineNumAtCharPos(150001)), 150001);
    const auto whole = wholeLayout(w.field);
    for (int l = 0; l < whole->lineCount(); ++l) {
        ASSERT_EQ(w.field->CharPosAtLineNum(l), whole->lineAt(l).textStart()) << "first paragraph, line " << l;
    }
    EXPECT_EQ(w.field->LineNumAtCharPos(150001), whole->lineCount());
}

TEST(EditFieldLongParagraph, DrawnAsTheWholeParagraphWouldBe)
{
    ParagraphWindow w;
    std::mt19937 random(3);
    w.field->setText(words(random, 80000));
    QTextEdit *edit = editOf(w.field);
    QCoreApplication::processEvents();
    const auto whole = wholeLayout(w.field);
    // Scrolled to places over slice boundaries, the view shows the lines the whole paragraph's
    // layout draws there.
    for (const int line : {0, 37, 41, 83, 300, whole->lineCount() / 2}) {
        edit->verticalScrollBar()->setValue(int(whole->lineAt(line).y()));
        expectDrawnAsTheWhole(w.field, ("scrolled to line " + std::to_string(line)).c_str());
    }
    // A selection over many lines and slices, from the middle of one line to the middle of
    // another.
    const int from = whole->lineAt(20).textStart() + 7;
    const int to = whole->lineAt(130).textStart() + 11;
    w.field->setSelStart(from);
    w.field->setSelLength(to - from);
    for (const int line : {15, 37, 80, 125}) {
        edit->verticalScrollBar()->setValue(int(whole->lineAt(line).y()));
        expectDrawnAsTheWhole(w.field, ("selected, scrolled to line " + std::to_string(line)).c_str());
    }
}

// One paragraph of 1M and 4M characters: a key typed and rubbed out in the middle, with the
// repaint it causes, costs about the same, whether the lines wrap or not.
double keyGrowth(bool wraps)
{
    std::map<int, std::unique_ptr<ParagraphWindow>> windows;
    std::mt19937 random(7);
    auto work = [&](int length) {
        auto &w = windows[length];
        if (!w) {
            w = std::make_unique<ParagraphWindow>();
            if (!wraps)
                editOf(w->field)->setLineWrapMode(QTextEdit::NoWrap);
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
        EXPECT_EQ(w->field->SelStart(), length / 2);
    };
    return growthRatioBelow(2.0, work, 1000000, 7);
}

TEST(EditFieldLongParagraph, AKeyDoesNotGrowWithTheParagraph)
{
    EXPECT_LT(keyGrowth(true), 2.0) << "wrapping";
    EXPECT_LT(keyGrowth(false), 2.0) << "not wrapping";
}

// A paragraph of one word with no blank (a pasted link or code, say) wraps anywhere, so a key
// moves every line after it: the lines are laid out again only a little past the key, the rest
// estimated until it is shown. Laid out up to where the laid-out part had reached, a key cost as
// much more as the keys before had laid out past it, and the writer's keys grew slower and slower.
TEST(EditFieldLongParagraph, KeysThatMoveEveryLineAfterThemDoNotSlowDownAsTheyGoOn)
{
    constexpr int kLength = 400000;
    ParagraphWindow w;
    QString text;
    text.reserve(kLength + 26);
    while (text.size() < kLength)
        text += QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    text.truncate(kLength);
    w.field->setText(text);
    w.field->SetFocus();
    w.field->setSelStart(kLength / 4);
    QCoreApplication::processEvents();
    QWidget *edit = w.field->qtWidget();
    auto turns = [&] {
        const double start = processCpuSeconds();
        for (int i = 0; i < 10; ++i) {
            press(edit, Qt::Key_X, QStringLiteral("x"));
            QCoreApplication::processEvents();
            press(edit, Qt::Key_Backspace, QStringLiteral("\b"));
            QCoreApplication::processEvents();
        }
        return processCpuSeconds() - start;
    };
    turns();
    const double early = std::min(turns(), turns());
    for (int i = 0; i < 4; ++i)
        turns();
    const double late = std::min(turns(), turns());
    EXPECT_LT(late / early, 2.0) << "early " << early << " s, late " << late << " s";
    EXPECT_EQ(w.field->Text(), text);
    EXPECT_EQ(w.field->SelStart(), kLength / 4);
    // What was laid out again and what was estimated again read as the lines of the paragraph
    // laid out afresh (a whole line layout of one word this long takes Qt many seconds).
    ParagraphWindow fresh;
    fresh.field->setText(text);
    const int lines = fresh.field->LineNumAtCharPos(kLength) + 1;
    ASSERT_GE(lines, 1000);
    EXPECT_EQ(w.field->LineNumAtCharPos(kLength), lines - 1);
    for (int l = 0; l < lines; ++l)
        ASSERT_EQ(w.field->CharPosAtLineNum(l), fresh.field->CharPosAtLineNum(l)) << "line " << l;
}

namespace {

// `text` in runs of `runLength` characters that differ in font, size and faces, so that where a
// line ends depends on them.
StyledText inRuns(const QString &text, int runLength)
{
    StyledText styled;
    for (int at = 0, i = 0; at < text.size(); at += runLength, ++i) {
        StyleRun run;
        run.Text = text.mid(at, runLength);
        run.Font = i % 3 == 0 ? QStringLiteral("Times") : i % 3 == 1 ? QStringLiteral("Geneva") : QStringLiteral("Courier");
        run.Size = 9 + i % 7;
        run.Bold = i % 2;
        run.Italic = i % 5 == 0;
        styled.AppendStyleRun(run);
    }
    return styled;
}


} // namespace

// Keys typed and rubbed out in a paragraph of thousands of style runs, at runs' ends and inside
// them, with a run restyled between: the field's runs stay those the document reads back, each
// typed letter in the style of the one before it, and the lines those of the whole paragraph laid
// out in its formats.
TEST(EditFieldLongParagraph, KeysAmongManyRunsKeepTheRunsAndTheirLines)
{
    ParagraphWindow w;
    std::mt19937 random(5);
    constexpr int kRunLength = 37;
    w.field->setStyledText(inRuns(words(random, 60000), kRunLength));
    w.field->SetFocus();
    QCoreApplication::processEvents();
    QWidget *edit = w.field->qtWidget();
    const int runs = w.field->StyledText().StyleRunCount();
    ASSERT_GT(runs, 1500);
    for (int n = 0; n < 24; ++n) {
        const int length = int(w.field->Text().size());
        int at = int(random() % unsigned(length - 100)) + 50;
        if (n % 3 == 0)
            at -= at % kRunLength; // a run's start, where the letter takes the run before's style
        w.field->setSelStart(at);
        QCoreApplication::processEvents();
        const StyleRun before = w.field->StyledText().StyleAt(at - 1);
        const QString typed = n % 4 == 3 ? QStringLiteral("q") : QStringLiteral("w");
        press(edit, Qt::Key_W, typed);
        press(edit, Qt::Key_W, typed);
        if (n % 2)
            press(edit, Qt::Key_Backspace, QStringLiteral("\b"));
        QCoreApplication::processEvents();
        const int typedCount = n % 2 ? 1 : 2;
        ASSERT_EQ(w.field->Text().mid(at, typedCount), QString(typedCount, typed.at(0))) << "key " << n;
        const StyleRun got = w.field->StyledText(at, typedCount).StyleRun(0);
        EXPECT_TRUE(got.sameStyle(before)) << "key " << n << " at " << at;
        EXPECT_EQ(w.field->StyledText(), w.field->StyledTextFromDocument()) << "key " << n;
        if (n == 11) {
            // A run's style changed in place: its characters are reported replaced by themselves.
            w.field->setBold(at - 20, 40, true);
            w.field->setSize(at + 100, 3, 24);
            QCoreApplication::processEvents();
            EXPECT_EQ(w.field->StyledText(), w.field->StyledTextFromDocument()) << "restyled";
        }
        if (n % 8 == 7) {
            const auto whole = wholeLayout(w.field, true);
            ASSERT_GE(whole->lineCount(), 100);
            for (int l = 0; l < whole->lineCount(); l += 3)
                ASSERT_EQ(w.field->CharPosAtLineNum(l), whole->lineAt(l).textStart()) << "key " << n << ", line " << l;
        }
    }
}

// A key in a paragraph of 1M characters costs about the same in 6,000 style runs as in 24,000:
// the runs a key touches are found where it is, not by a pass over the runs before.
TEST(EditFieldLongParagraph, AKeyDoesNotGrowWithTheRuns)
{
    std::map<int, std::unique_ptr<ParagraphWindow>> windows;
    std::mt19937 random(9);
    const QString text = words(random, 1000000);
    auto work = [&](int runs) {
        auto &w = windows[runs];
        if (!w) {
            w = std::make_unique<ParagraphWindow>();
            w->field->setStyledText(inRuns(text, int(text.size()) / runs));
            w->field->SetFocus();
            w->field->setSelStart(int(text.size()) * 3 / 4);
            QCoreApplication::processEvents();
        }
        QWidget *edit = w->field->qtWidget();
        for (int i = 0; i < 4; ++i) {
            press(edit, Qt::Key_X, QStringLiteral("x"));
            QCoreApplication::processEvents();
            press(edit, Qt::Key_Backspace, QStringLiteral("\b"));
            QCoreApplication::processEvents();
        }
        // What a typing undo snapshot reads after a key.
        EXPECT_EQ(w->field->StyledText().Length(), int(text.size()));
    };
    EXPECT_LT(growthRatioBelow(2.0, work, 6000, 7), 2.0);
}

// Timer events that reach the text area's control (its caret's blinking among them).
class TimerCount : public QObject {
public:
    explicit TimerCount(QWidget *edit)
    {
        for (QObject *child : edit->children()) {
            if (qstrcmp(child->metaObject()->className(), "QWidgetTextControl") == 0)
                child->installEventFilter(this);
        }
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Timer;
        return false;
    }
    int count = 0;
};

int timersFor(QWidget *edit, int ms)
{
    TimerCount timers(edit);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return timers.count;
}

TEST(EditFieldLongParagraph, TheCaretStaysStillThereAndBlinksElsewhere)
{
    ParagraphWindow w;
    std::mt19937 random(9);
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    ASSERT_GT(flash, 0);
    w.field->setText(words(random, 30000) + QChar(13) + QStringLiteral("short"));
    QWidget *edit = w.field->qtWidget();
    w.field->setSelStart(100);
    w.field->SetFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0);
    press(edit, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(timersFor(edit, flash + 200), 0);
    w.field->setSelStart(int(w.field->Text().size()));
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), flash);
    EXPECT_GT(timersFor(edit, flash + 200), 0);
    w.field->setSelStart(100);
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0);
    EXPECT_EQ(timersFor(edit, flash + 200), 0);
    editOf(w.field)->clearFocus();
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), flash);

    // A window closed while its caret is held still there gives the flash time back; the repaint
    // that this causes reaches no field whose destructor ran (the sanitizer build stops if so).
    {
        ParagraphWindow closing;
        closing.field->setText(words(random, 30000));
        closing.field->setSelStart(100);
        closing.field->SetFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0);
    }
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), flash);
    QCoreApplication::processEvents();
}

namespace {

// A press and release of the left button (twice: a double click) at a point of the document, on
// the viewport of the field's QTextEdit as the window system sends them.
void clickAt(EditField *field, QPointF inDocument, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int clicks = 1)
{
    QTextEdit *edit = editOf(field);
    QWidget *viewport = edit->viewport();
    const QPoint at(int(std::lround(inDocument.x())) - edit->horizontalScrollBar()->value(),
                    int(std::lround(inDocument.y())) - edit->verticalScrollBar()->value());
    const QPoint global = viewport->mapToGlobal(at);
    for (int n = 1; n <= clicks; ++n) {
        QMouseEvent press(n == 2 ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                          Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(viewport, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, modifiers);
        QCoreApplication::sendEvent(viewport, &release);
    }
}

void dragTo(EditField *field, QPointF inDocument)
{
    QTextEdit *edit = editOf(field);
    QWidget *viewport = edit->viewport();
    const QPoint at(int(std::lround(inDocument.x())) - edit->horizontalScrollBar()->value(),
                    int(std::lround(inDocument.y())) - edit->verticalScrollBar()->value());
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
}

// The document point of x on the line of the whole paragraph's layout, the line scrolled into
// view first.
QPointF pointOnLine(EditField *field, const QTextLayout &whole, int line, qreal x)
{
    QTextEdit *edit = editOf(field);
    const QTextLine l = whole.lineAt(line);
    edit->verticalScrollBar()->setValue(int(l.y()) - 40);
    QCoreApplication::processEvents();
    const qreal margin = edit->document()->documentMargin();
    return QPointF(margin + x, margin + l.y() + l.height() / 2);
}

} // namespace

// A click in the paragraph places the caret where one line layout of the whole paragraph puts it
// for that point, as the text area does with a paragraph that is not sliced; so do a click after
// typing, a click with Shift, a drag, a double click (the word QTextCursor selects there) and a
// triple click (the paragraph).
TEST(EditFieldLongParagraph, TheMousePlacesTheCaretAsInTheWholeParagraph)
{
    ParagraphWindow w;
    std::mt19937 random(31);
    w.field->setText(words(random, 60000));
    w.field->SetFocus();
    QCoreApplication::processEvents();
    QTextEdit *edit = editOf(w.field);
    auto whole = wholeLayout(w.field);
    ASSERT_GT(whole->lineCount(), 600);
    const qreal width = edit->document()->pageSize().width() - 2 * edit->document()->documentMargin();
    struct Place {
        const char *what;
        int line;
        qreal x; // negative: past the line's end by that much
    };
    const int last = whole->lineCount() - 1;
    int textChanges = 0;
    w.field->onTextChange = [&] { ++textChanges; };
    const Place places[] = {
        {"a line's start", 3, 1},
        {"a line's middle", 10, width / 2},
        {"a line's last character", 20, -0.0},
        {"past a line's end", 25, -15},
        {"in a second slice", 150, width / 3},
        {"a line's start, in a later slice", 420, 1},
        {"the last line, past its end", last, -10},
    };
    for (int turn = 0; turn < 2; ++turn) {
        const QString before = w.field->Text();
        const int changesBefore = textChanges;
        for (const Place &place : places) {
            const QTextLine line = whole->lineAt(place.line);
            const qreal x = place.x > 0 ? place.x : std::min(width - 1, line.naturalTextWidth() - 2 - place.x);
            clickAt(w.field, pointOnLine(w.field, *whole, place.line, x));
            ASSERT_EQ(w.field->SelStart(), line.xToCursor(x)) << place.what << ", turn " << turn;
            ASSERT_EQ(w.field->SelLength(), 0) << place.what;
            EXPECT_EQ(edit->document()->begin().layout()->lineCount(), 0) << "the paragraph's own layout stays empty";
        }
        // Placing the caret changes no character and no run, and raises no TextChange.
        EXPECT_EQ(w.field->Text(), before) << "turn " << turn;
        EXPECT_EQ(textChanges, changesBefore) << "turn " << turn;
        // The field keeps a run this long in pieces; they read as the document's one run.
        EXPECT_TRUE(sameStyledText(w.field->StyledText(), w.field->StyledTextFromDocument())) << "turn " << turn;
        // Typed into, the paragraph's slices are laid out again: the clicks land as before.
        w.field->setSelStart(5000);
        press(edit, Qt::Key_A, QStringLiteral("a"));
        press(edit, Qt::Key_B, QStringLiteral("b"));
        QCoreApplication::processEvents();
        whole = wholeLayout(w.field);
    }

    // Shift extends from the caret; a drag from the press to the pointer.
    const QTextLine l40 = whole->lineAt(40);
    const QTextLine l300 = whole->lineAt(300);
    clickAt(w.field, pointOnLine(w.field, *whole, 40, 30));
    const int from = l40.xToCursor(30);
    ASSERT_EQ(w.field->SelStart(), from);
    clickAt(w.field, pointOnLine(w.field, *whole, 300, 50), Qt::ShiftModifier);
    EXPECT_EQ(w.field->SelStart(), from);
    EXPECT_EQ(w.field->SelLength(), l300.xToCursor(50) - from);
    clickAt(w.field, pointOnLine(w.field, *whole, 300, 50));
    {
        const QPointF at = pointOnLine(w.field, *whole, 300, 50);
        QWidget *viewport = edit->viewport();
        const QPoint p(int(at.x()), int(at.y()) - edit->verticalScrollBar()->value());
        QMouseEvent down(QEvent::MouseButtonPress, p, viewport->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &down);
        dragTo(w.field, QPointF(at.x() + 80, at.y() + 2 * l300.height()));
        QMouseEvent up(QEvent::MouseButtonRelease, p, viewport->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &up);
    }
    EXPECT_EQ(w.field->SelStart(), l300.xToCursor(50));
    EXPECT_EQ(w.field->SelStart() + w.field->SelLength(), whole->lineAt(302).xToCursor(130));

    // A double click selects the word QTextCursor selects at that place in the same text; a
    // triple click, the paragraph.
    QTextDocument same;
    same.setPlainText(w.field->Text());
    const QString text = w.field->Text();
    const int doubleBlank = int(text.indexOf(QStringLiteral("  "), 30000));
    ASSERT_GT(doubleBlank, 0);
    for (const int p : {30001, 30002, 30010, doubleBlank, doubleBlank + 1, doubleBlank + 2, 45000}) {
        const QTextLine line = whole->lineForTextPosition(p);
        const qreal x = line.cursorToX(p) + 1;
        QTextCursor expected(&same);
        expected.setPosition(line.xToCursor(x));
        expected.select(QTextCursor::WordUnderCursor);
        const QPointF at = pointOnLine(w.field, *whole, line.lineNumber(), x);
        // A press far from the last double click, so that this one does not make a triple click.
        clickAt(w.field, at + QPointF(0, 60));
        clickAt(w.field, at, Qt::NoModifier, 2);
        EXPECT_EQ(w.field->SelStart(), expected.selectionStart()) << "double click at " << p;
        EXPECT_EQ(w.field->SelLength(), expected.selectionEnd() - expected.selectionStart()) << "double click at " << p;
    }
    clickAt(w.field, pointOnLine(w.field, *whole, 200, 40), Qt::NoModifier, 2);
    clickAt(w.field, pointOnLine(w.field, *whole, 200, 40));
    EXPECT_EQ(w.field->SelStart(), 0);
    EXPECT_EQ(w.field->SelLength(), int(text.size()));
}

// A click placing the caret near a key just typed, and a key there, cost about the same in a
// paragraph of 4M characters as in one of 1M: the caret is placed without an analysis of the
// whole paragraph's text, which QTextEdit makes anew after every edit.
TEST(EditFieldLongParagraph, AClickAfterAKeyDoesNotGrowWithTheParagraph)
{
    std::map<int, std::unique_ptr<ParagraphWindow>> windows;
    std::mt19937 random(17);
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
            const int caret = w->field->SelStart();
            const QRect at = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            clickAt(w->field, QPointF(at.left() + 30 + editOf(w->field)->horizontalScrollBar()->value(),
                                      at.center().y() + editOf(w->field)->verticalScrollBar()->value() + (i % 2 ? 20 : -20)));
            QCoreApplication::processEvents();
            ASSERT_NE(w->field->SelStart(), caret);
            press(edit, Qt::Key_Backspace, QStringLiteral("\b"));
            QCoreApplication::processEvents();
        }
    };
    EXPECT_LT(growthRatioBelow(2.0, work, 1000000, 5), 2.0);
}

// A double click in a paragraph of 1M characters costs about the same as in one of 250,000: the
// word is found in the text around the click, not in an analysis of the whole paragraph.
TEST(EditFieldLongParagraph, ADoubleClickDoesNotGrowWithTheParagraph)
{
    std::map<int, std::unique_ptr<ParagraphWindow>> windows;
    std::mt19937 random(13);
    auto work = [&](int length) {
        auto &w = windows[length];
        if (!w) {
            w = std::make_unique<ParagraphWindow>();
            w->field->setText(words(random, length));
            w->field->SetFocus();
            QCoreApplication::processEvents();
            clickAt(w->field, QPointF(60, 30));
            QCoreApplication::processEvents();
        }
        for (int i = 0; i < 4; ++i) {
            clickAt(w->field, QPointF(40 + 20 * i, 30 + 15 * i), Qt::NoModifier, 2);
            QCoreApplication::processEvents();
            ASSERT_GT(w->field->SelLength(), 0);
        }
    };
    EXPECT_LT(growthRatioBelow(2.0, work, 250000, 5), 2.0);
}

namespace {

// The memory the process holds from malloc, in bytes.
double heldBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

} // namespace

// A caret put far from the last place (farther than an edit moves it) in a long paragraph edited
// since, and the focus taken there, have QTextEdit analyse the whole paragraph (a copy of its text,
// its scripts and directions): once the event loop is free again the field holds none of it, so
// that the next key neither pays for letting it go nor finds it held. A selection keeps it for
// the words and places selected after it.
TEST(EditFieldLongParagraph, NoAnalysisOfTheParagraphIsHeldAfterTheCaretIsPlaced)
{
    ParagraphWindow w;
    std::mt19937 random(23);
    constexpr int kLength = 2000000;
    w.field->setText(words(random, kLength));
    w.field->SetFocus();
    QWidget *edit = w.field->qtWidget();
    struct Case {
        const char *name;
        std::function<void()> place;
    } cases[] = {
        {"setSelStart", [&] { w.field->setSelStart(kLength / 4); }},
        {"setSelStart, then the focus taken again",
         [&] {
             w.field->setSelStart(3 * kLength / 4);
             editOf(w.field)->clearFocus();
             w.field->SetFocus();
         }},
        {"a click after a selection", [&] {
             w.field->setSelStart(kLength / 3);
             w.field->setSelLength(10);
             clickAt(w.field, QPointF(40, 30));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An edit lets go of what QTextEdit held of the paragraph.
        press(edit, Qt::Key_X, QStringLiteral("x"));
        press(edit, Qt::Key_Backspace, QStringLiteral("\b"));
        QCoreApplication::processEvents();
        const double before = heldBytes();
        c.place();
        QCoreApplication::processEvents();
        // The analysis takes about six bytes a character; the text and its layout stay as they were.
        EXPECT_LT(heldBytes() - before, 0.5 * kLength);
        const int caret = w.field->SelStart();
        press(edit, Qt::Key_Y, QStringLiteral("y"));
        EXPECT_EQ(w.field->Text().mid(caret, 1), QStringLiteral("y"));
        press(edit, Qt::Key_Backspace, QStringLiteral("\b"));
    }

    // A selection keeps it: words selected one after the other cost no analysis each.
    w.field->setSelStart(kLength / 2);
    w.field->setSelLength(5);
    QCoreApplication::processEvents();
    const double selected = heldBytes();
    w.field->setSelStart(kLength / 2 + 20000);
    w.field->setSelLength(5);
    QCoreApplication::processEvents();
    EXPECT_LT(std::abs(heldBytes() - selected), 0.5 * kLength);
}

// A text whose last paragraph is laid out in slices, put in and then shown from its start, as a
// section is opened: the caret stands at the end after the fill (read, typed at, drawn there) and
// goes to the start without QTextEdit analysing the whole paragraph, so that showing it costs the
// same at 4x the length beyond putting the text in.
TEST(EditFieldLongParagraph, ShowingALongParagraphFromItsStartMakesNoAnalysis)
{
    std::mt19937 random(29);
    {
        ParagraphWindow w;
        w.field->SetFocus();
        int selChanges = 0;
        w.field->onSelChange = [&] { ++selChanges; };
        const QString text = QStringLiteral("first") + QChar(13) + words(random, 60000);
        w.field->setText(text);
        EXPECT_EQ(w.field->SelStart(), int(text.size()));
        EXPECT_EQ(w.field->SelLength(), 0);
        EXPECT_EQ(selChanges, 1);
        QWidget *edit = w.field->qtWidget();
        const QRect atEnd = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        w.field->setSelStart(0);
        EXPECT_EQ(selChanges, 2);
        EXPECT_NE(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect(), atEnd);
        // A key typed right after a fill goes in at the end, as the caret stands there.
        w.field->setText(text);
        press(edit, Qt::Key_Z, QStringLiteral("z"));
        EXPECT_EQ(w.field->Text(), text + QStringLiteral("z"));
        EXPECT_EQ(w.field->SelStart(), int(text.size()) + 1);
        w.field->setStyledText(inRuns(text, 700));
        w.field->setSelStart(0);
        press(edit, Qt::Key_Z, QStringLiteral("z"));
        EXPECT_EQ(w.field->Text(), QStringLiteral("z") + text);
        EXPECT_EQ(w.field->SelStart(), 1);
        EXPECT_EQ(w.field->StyledText().Text(), w.field->Text());
        // Select All as the Edit menu gives it to a focused text widget, right after a fill.
        w.field->setText(text);
        static_cast<QTextEdit *>(edit)->selectAll();
        EXPECT_EQ(w.field->SelStart(), 0);
        EXPECT_EQ(w.field->SelLength(), int(text.size()));
        EXPECT_EQ(w.field->SelText(), text);
    }

    // The placement after the fill, timed alone: the fill itself costs its length. Both are work
    // done here from start to end, timed in the process's processor time, which other programs
    // on a busy machine do not add to.
    ParagraphWindow w;
    w.field->SetFocus();
    const QString shortText = words(random, 250000);
    const QString longText = words(random, 1000000);
    auto placing = [&](const QString &text) {
        w.field->setText(QString());
        QCoreApplication::processEvents();
        w.field->setText(text);
        const double start = processCpuSeconds();
        w.field->setSelStart(0);
        w.field->setScrollPosition(0);
        QCoreApplication::processEvents();
        return processCpuSeconds() - start;
    };
    // Left at the end after a fill, out of sight, the caret has no lines laid out for it: the fill
    // and its drawing cost what they cost with the caret placed at the start.
    auto showing = [&](bool placed) {
        w.field->setText(QString());
        QCoreApplication::processEvents();
        const double start = processCpuSeconds();
        w.field->setText(longText);
        if (placed)
            w.field->setSelStart(0);
        static_cast<QTextEdit *>(w.field->qtWidget())->viewport()->repaint();
        QCoreApplication::processEvents();
        return processCpuSeconds() - start;
    };
    // The fastest of each, from five runs and from up to five more while a ratio is over its
    // limit: a burst of load on one sample does not decide, work that grows stays over.
    double small = 1e18;
    double large = 1e18;
    double held = 1e18;
    double placed = 1e18;
    for (int run = 0; run < 10 && (run < 5 || large / small >= 2.0 || held / placed >= 3.0); ++run) {
        small = std::min(small, placing(shortText));
        large = std::min(large, placing(longText));
        held = std::min(held, showing(false));
        placed = std::min(placed, showing(true));
    }
    EXPECT_EQ(w.field->SelStart(), 0);
    EXPECT_LT(large / small, 2.0);
    // Laying the paragraph out to its end costs over ten times the fill; the machine's own swings
    // stay under twice.
    EXPECT_LT(held / placed, 3.0);
}

// A field shown again after a fill, the caret left at the end of a paragraph laid out in slices
// (as a window shows a text area it filled while hidden), keeps its view where it was, as
// QTextEdit does for any text: the show lays out what it draws, not the paragraph to its end, so
// it costs the same at 4x the length.
TEST(EditFieldLongParagraph, ShownAgainAfterAFillItLaysOutWhatItShows)
{
    std::mt19937 random(31);
    ParagraphWindow w;
    std::map<int, QString> texts;
    double shownSeconds = 0;
    auto work = [&](int length) {
        QString &text = texts[length];
        if (text.isEmpty())
            text = words(random, length);
        w.field->setText(QString());
        w.field->setVisible(false);
        w.field->setText(text);
        QElapsedTimer clock;
        clock.start();
        w.field->setVisible(true);
        QCoreApplication::processEvents();
        shownSeconds += double(clock.nsecsElapsed()) / 1e9;
    };
    work(500000);
    EXPECT_EQ(w.field->SelStart(), 500000);
    EXPECT_EQ(w.field->ScrollPosition(), 0);
    double ratio = 1e9;
    for (int attempt = 0; attempt < 3 && ratio >= 2.0; ++attempt)
        ratio = std::min(ratio, growthRatioOn([&] { return shownSeconds; }, work, 500000, 5));
    EXPECT_LT(ratio, 2.0);
}
