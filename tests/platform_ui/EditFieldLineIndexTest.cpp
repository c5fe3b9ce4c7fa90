// The text area's line index against a fresh layout of the same text at the same width, through
// random edits, styled inserts of paragraph and line breaks, and width changes.

#include "platform/ui/EditField.h"

#include "platform/ui/Window.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

class LineWindow : public Window {
public:
    explicit LineWindow(int fieldWidth)
    {
        applyLayout({.Title = "Lines", .Width = 700, .Height = 300, .Visible = false});
        field = add<EditField>({.Name = "field", .Left = 10, .Top = 10, .Width = fieldWidth, .Height = 150});
        open();
        Show();
    }
    EditField *field = nullptr;
};

QTextDocument *documentOf(EditField *field)
{
    return static_cast<QTextEdit *>(field->qtWidget())->document();
}

// The first position of every display line of a field laid out from scratch by Qt's line layout:
// the same runs at the same width, set at once in a new field, every paragraph asked in turn.
std::vector<int> freshLineStarts(EditField *field)
{
    static LineWindow *fresh = nullptr;
    if (!fresh)
        fresh = new LineWindow(field->Width());
    fresh->field->setWidth(field->Width());
    fresh->field->setStyledText(field->StyledText());
    const int length = int(fresh->field->Text().size());
    fresh->field->LineNumAtCharPos(length);
    // A scroll bar that one field shows and the other not leaves them different widths to wrap at.
    if (documentOf(fresh->field)->pageSize().width() != documentOf(field)->pageSize().width())
        return {};
    std::vector<int> starts;
    int previous = -1;
    for (int p = 0; p <= length; ++p) {
        const int line = fresh->field->LineNumAtCharPos(p);
        if (line != previous)
            starts.push_back(fresh->field->CharPosAtLineNum(line));
        previous = line;
    }
    return starts;
}

StyleRun piece(const QString &text, int size, bool bold)
{
    StyleRun r;
    r.Text = text;
    r.Size = size;
    r.Bold = bold;
    return r;
}

// A random piece of text: words short and long, tabs, and CR, LF and CR LF runs.
QString randomText(std::mt19937 &random)
{
    QString text;
    const int parts = 1 + int(random() % 8);
    for (int i = 0; i < parts; ++i) {
        switch (random() % 9) {
        case 0: text += QChar(13); break;
        case 1: text += QChar(10); break;
        case 2: text += QStringLiteral("\r\n"); break;
        case 3: text += QString(1 + int(random() % 4), QChar(13)) + QString(1 + int(random() % 3), QChar(10)); break;
        case 4: text += QString(1 + int(random() % 90), QChar(9)); break;
        case 5: text += QString(5 + int(random() % 120), QLatin1Char('m')); break; // longer than a line
        default: text += QStringLiteral("word%1 ").arg(random() % 1000); break;
        }
    }
    return text;
}

// Every paragraph has a line, the line holding p starts at or before p and the next one after it,
// and the lines are those of the same text laid out afresh.
void checkIndex(EditField *field, const char *step, int n)
{
    const QString text = field->Text();
    const int length = int(text.size());
    const std::vector<int> expected = freshLineStarts(field);
    std::vector<int> starts;
    int previous = -1;
    for (int p = 0; p <= length; ++p) {
        const int line = field->LineNumAtCharPos(p);
        const int start = field->CharPosAtLineNum(line);
        ASSERT_LE(start, p) << step << " at step " << n << ", position " << p;
        if (p < length) {
            ASSERT_GT(field->CharPosAtLineNum(line + 1), p) << step << " at step " << n << ", position " << p;
        }
        ASSERT_GE(line, previous) << step << " at step " << n << ", position " << p;
        ASSERT_LE(line, previous + 1) << step << " at step " << n << ", position " << p;
        if (line != previous)
            starts.push_back(start);
        previous = line;
        // The character after a paragraph's end begins a line of its own.
        if (p > 0 && text.at(p - 1) == QChar(13)) {
            ASSERT_EQ(start, p) << step << " at step " << n << ", position " << p;
        }
    }
    size_t differ = 0;
    while (differ < starts.size() && differ < expected.size() && starts[differ] == expected[differ])
        ++differ;
    if (!expected.empty()) {
        ASSERT_EQ(starts, expected) << step << " at step " << n << ": from line " << differ << " ("
                                << (differ < expected.size() ? expected[differ] : -1) << " when laid out afresh)";
    }
}

} // namespace

TEST(EditFieldLineIndex, AgreesWithAFreshLayoutThroughRandomEditsStyledInsertsAndWidths)
{
    LineWindow w(380);
    EditField *field = w.field;
    std::mt19937 random(37);
    field->setText(QStringLiteral("one\ntwo"));
    QCoreApplication::processEvents();
    checkIndex(field, "as set", 0);
    const int widths[] = {380, 120, 600, 45, 250};
    for (int n = 1; n <= 10000; ++n) {
        const int length = int(field->Text().size());
        const char *step = "";
        switch (random() % 6) {
        case 0:
        case 1:
        case 2: {
            step = "styled insert";
            ::StyledText styled;
            const int runs = 1 + int(random() % 3);
            for (int r = 0; r < runs; ++r)
                styled.AppendStyleRun(piece(randomText(random), (random() % 2) ? 0 : 9 + int(random() % 20), random() % 2));
            field->setSelStart(int(random() % (length + 1)));
            field->setSelLength(random() % 4 ? 0 : int(random() % 20));
            field->InsertStyledText(styled);
            break;
        }
        case 3: {
            step = "typed insert";
            field->setSelStart(int(random() % (length + 1)));
            field->setSelText(randomText(random));
            break;
        }
        case 4: {
            step = "delete";
            field->setSelStart(int(random() % (length + 1)));
            field->setSelLength(1 + int(random() % 40));
            field->setSelText(QString());
            break;
        }
        default:
            step = "width change";
            field->setWidth(widths[random() % std::size(widths)]);
            break;
        }
        // Keep the text short enough to check every position at every step.
        if (field->Text().size() > 800) {
            field->setSelStart(0);
            field->setSelLength(int(field->Text().size()) - 400);
            field->setSelText(QString());
        }
        if (n % 7 == 0)
            QCoreApplication::processEvents(); // drawn now and then, as a shown field is
        checkIndex(field, step, n);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

TEST(EditFieldLineIndex, CrLfRunsAndTabParagraphsKeepTheirLines)
{
    struct Case {
        const char *name;
        QString before;
        QString inserted;
        int width;
    };
    const Case cases[] = {
        {"CR LF runs into a field holding a LF", QStringLiteral("ab\ncd"), QStringLiteral("x\r\n\r\ny\r\n"), 380},
        {"a paragraph of 85 tabs", QStringLiteral("a\rb"), QString(85, QChar(9)) + QChar(13), 380},
        {"tabs then a word", QString(), QString(40, QChar(9)) + QStringLiteral("end\r\t\t\t"), 120},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LineWindow w(c.width);
        w.field->setText(c.before);
        ::StyledText styled;
        styled.AppendStyleRun(piece(c.inserted, 14, true));
        w.field->setSelStart(int(c.before.size()) / 2);
        w.field->InsertStyledText(styled);
        checkIndex(w.field, c.name, 0);
        QCoreApplication::processEvents();
        checkIndex(w.field, c.name, 1);
    }
}

// A long text put in at once is measured only as far as it is shown, the rest from the event
// loop; questions asked at once, from the far end first, answer as in a field that measured it all.
TEST(EditFieldLineIndex, LongTextAnswersAtOnceAsWhenMeasuredAll)
{
    std::mt19937 random(5);
    StyledText st;
    while (st.Length() < 400000) {
        QString paragraph;
        for (int w = 5 + int(random() % 300); w > 0; --w)
            paragraph += QStringLiteral("word%1 ").arg(random() % 1000);
        st.AppendStyleRun(piece(paragraph + QChar(13), random() % 3 ? 0 : 18, random() % 2));
    }
    LineWindow lazy(400);
    LineWindow measured(400);
    const int length = int(st.Length());
    measured.field->setStyledText(st);
    // The line of the end: every paragraph before it is measured.
    ASSERT_GT(measured.field->LineNumAtCharPos(length), 5000);
    lazy.field->setStyledText(st);
    auto answers = [&](EditField *f) {
        // Each kind of question first reaches farther than those before it.
        std::vector<int> seen;
        for (int line : {5000, 3000, 2})
            seen.push_back(f->CharPosAtLineNum(line));
        f->setScrollPosition(6000);
        seen.push_back(f->ScrollPosition());
        f->setSelStart(length / 2);
        seen.push_back(f->LineNumAtCharPos(f->SelStart()));
        for (int p : {length, length - 1000, 7, length / 3})
            seen.push_back(f->LineNumAtCharPos(p));
        return seen;
    };
    EXPECT_EQ(answers(lazy.field), answers(measured.field));
    // The rest is measured from the event loop.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000
           && documentOf(lazy.field)->documentLayout()->documentSize() != documentOf(measured.field)->documentLayout()->documentSize())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(documentOf(lazy.field)->documentLayout()->documentSize(),
              documentOf(measured.field)->documentLayout()->documentSize());
    EXPECT_EQ(lazy.field->CharPosAtLineNum(1 << 30), length);
}
