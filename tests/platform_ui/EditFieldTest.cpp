/*
 * Drives a styled text field the way a program and a user both would, then compares what it
 * reports with the Qt document beneath it. Each windowed test builds a small window holding one
 * field, whose handlers count text and selection changes. Edits go in through the field's own
 * methods or as synthetic key, mouse and input method events sent to its Qt widget. Results come
 * back as plain text, style runs, line numbers or caret rectangles. Timing tests keep their
 * windows in a map keyed by text length, so filling a field is not paid for again on each
 * measurement. Within a test the order of steps matters, because selection, clipboard and counters
 * carry over.
 */
#include "platform/ui/EditField.h"

#include "platform/testing/Growth.h"
#include "platform/testing/ProseNovel.h"
#include "platform/text/StyleScrap.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

#include "tests/support/StyleRuns.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <functional>
#include <map>
#include <memory>
#include <random>

#include <gtest/gtest.h>

namespace {

// Hosts one field and counts its events. The handlers capture this, so the window has to stay at
// one address; tests that keep several hold them by unique_ptr. A test may replace a handler, and
// the matching counter then stops moving.
class FieldWindow : public Window {
public:
    // With show false the window is opened but stays hidden, which lets a test work on a field
    // that has not been displayed yet.
    explicit FieldWindow(int fieldHeight = 150, bool show = true)
    {
        // Laid out as not visible, so that the show argument alone decides whether the window
        // appears.
        applyLayout({.Title = "Fields", .Width = 400, .Height = 300, .Visible = false});
        field = add<EditField>({.Name = "field", .Left = 10, .Top = 10, .Width = 380, .Height = fieldHeight});
        // The handlers are attached before open(), so the counters cover everything the field
        // raises from then on.
        field->onTextChange = [this] { ++textChanges; };
        field->onSelChange = [this] { ++selChanges; };
        open();
        if (show)
            Show();
    }

    EditField *field = nullptr;
    int textChanges = 0;
    int selChanges = 0;
};

using StyleRuns::run;

// Text is "Hello bold\rsecond end\rlast", 26 characters. The runs start at 0, 6, 10, 18 and 22,
// and the tests below rely on these offsets. One separator opens a run and the other closes one,
// so both placements of a CR are covered.
StyledText sample()
{
    StyledText st;
    st.AppendStyleRun(run("Hello ", "Monaco", 12));
    st.AppendStyleRun(run("bold", "Monaco", 12, true));
    st.AppendStyleRun(run("\rsecond ", "Geneva", 14, false, true, false, Color(200, 0, 0)));
    st.AppendStyleRun(run("end\r", "Geneva", 14, false, false, true));
    st.AppendStyleRun(run("last", "Times", 9));
    return st;
}

// A key press as the keyboard sends it: the Qt key and the text it types.
void press(QWidget *w, int key, const QString &text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The event is sent, not posted, so the field has handled the key by the time press() returns
    // and a test can check the result on its next line.
    QKeyEvent e(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &e);
}

// Sends one key press per character, so typing "abc" gives three separate edits. Letters are
// turned into Qt key codes by their distance from 'a' (x is 23 after a, giving Key_X), which holds
// for ASCII letters only; other characters use their own code as the key.
void type(QWidget *w, const QString &text)
{
    for (QChar c : text)
        press(w, c.isLetter() ? Qt::Key_A + (c.toLower().unicode() - 'a') : c.unicode(), QString(c));
}

// Gives tests the editor itself, for what they read or do past the field's methods. The cast is
// unchecked and relies on the field's Qt widget being a QTextEdit.
QTextEdit *editOf(EditField *field)
{
    return static_cast<QTextEdit *>(field->qtWidget());
}

// What the document under the field holds, with its separators mapped as the field maps them.
QString documentText(EditField *field)
{
    // Raw text is needed here: toPlainText() would turn a no-break space into an ordinary one, and
    // the random edit test inserts such characters.
    QString text = editOf(field)->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QChar(13));
    text.replace(QChar::LineSeparator, QChar(10));
    return text;
}

} // namespace

TEST(EditFieldText, CarriageReturnsAndLineFeedsKeepTheirPositions)
{
    // "two" is at 4, the empty paragraph at 8, "three" at 9, the LF at 14, CR LF at 19 and 20, and
    // "five" at 21. If the pair were folded into one character, everything after it would shift by
    // one.
    FieldWindow w;
    const QString text = QStringLiteral("one\rtwo\r\rthree\nfour\r\nfive");
    w.field->setText(text);
    EXPECT_EQ(w.field->Text(), text);
    // Qt counts the closing paragraph separator of the last block too, hence the minus one.
    EXPECT_EQ(editOf(w.field)->document()->characterCount() - 1, text.size());
    // "two" starts at 4; the CR LF pair stays two characters.
    w.field->setSelStart(4);
    w.field->setSelLength(3);
    EXPECT_EQ(w.field->SelText(), "two");
    w.field->setSelStart(text.indexOf("five"));
    w.field->setSelLength(4);
    EXPECT_EQ(w.field->SelText(), "five");
    // Paragraphs: one, two, (empty), three LF four, (CR) LF five.
    EXPECT_EQ(editOf(w.field)->document()->blockCount(), 5);
}

TEST(EditFieldText, StyledRunsRoundTripAtExactOffsets)
{
    FieldWindow w;
    const StyledText st = sample();
    w.field->setStyledText(st);
    EXPECT_EQ(w.field->Text(), st.Text());
    const StyledText back = w.field->StyledText();
    // The counts are asserted first because the loop indexes both texts with the same i.
    ASSERT_EQ(back.StyleRunCount(), st.StyleRunCount());
    for (int i = 0; i < st.StyleRunCount(); ++i) {
        SCOPED_TRACE(i);
        // Content and range are compared separately: a run could keep its text and style and still
        // sit at a shifted position.
        EXPECT_EQ(back.StyleRun(i), st.StyleRun(i));
        EXPECT_EQ(back.StyleRunRange(i), st.StyleRunRange(i));
    }
}

TEST(EditFieldText, StyleDataIsTheScrapOfTheFieldsRuns)
{
    FieldWindow w;
    w.field->setStyledText(sample());
    const QByteArray data = w.field->TextStyleData();
    // The expected value is written from the runs the field gives back, not from sample(), so this
    // checks that the two readings agree with each other.
    EXPECT_EQ(data, StyleScrap::write(w.field->StyledText()));

    // A second field receives only the text and the style bytes, so equal runs prove that these
    // two together carry all the styling the runs hold.
    FieldWindow other;
    other.field->SetTextAndStyle(w.field->Text(), data);
    EXPECT_EQ(other.field->StyledText(), w.field->StyledText());
}

TEST(EditFieldText, UnstyledRunsReadAsTheFieldDefaults)
{
    FieldWindow w;
    StyledText st;
    // An empty font name and size 0 stand for "not specified"; the field reports its own Monaco 12
    // in their place.
    st.AppendStyleRun(run("plain", "", 0));
    w.field->setStyledText(st);
    const StyledText back = w.field->StyledText();
    ASSERT_EQ(back.StyleRunCount(), 1);
    EXPECT_EQ(back.StyleRun(0).Font, "Monaco");
    EXPECT_EQ(back.StyleRun(0).Size, 12);
}

TEST(EditFieldText, SelectionAttributesReportMixedSelections)
{
    FieldWindow w;
    w.field->setStyledText(sample());
    // "bold" only.
    w.field->setSelStart(6);
    w.field->setSelLength(4);
    EXPECT_TRUE(w.field->SelBold());
    EXPECT_FALSE(w.field->SelItalic());
    EXPECT_EQ(w.field->SelTextFont(), "Monaco");
    EXPECT_EQ(w.field->SelTextSize(), 12);
    // "Hello bold" + "\rsecond": several fonts and sizes, not all bold.
    w.field->setSelStart(0);
    w.field->setSelLength(14);
    // The 14 characters are "Hello " (6), "bold" (4), the CR and "sec". Monaco 12 meets Geneva 14,
    // so the font reads as an empty string and the size as -1, while bold is false because only
    // part of the selection has it.
    EXPECT_FALSE(w.field->SelBold());
    EXPECT_EQ(w.field->SelTextFont(), "");
    EXPECT_EQ(w.field->SelTextSize(), -1);
    // The caret after the red italic text reads that text's attributes.
    w.field->setSelStart(14);
    // Setting the start also drops the length to 0, so this is a caret between "sec" and "ond",
    // inside the red italic run.
    EXPECT_TRUE(w.field->SelItalic());
    EXPECT_EQ(w.field->SelTextColor(), Color(200, 0, 0));
}

TEST(EditFieldText, SettingAttributesChangesOnlyTheSelection)
{
    FieldWindow w;
    w.field->setText("abcdef");
    w.field->setSelStart(2);
    w.field->setSelLength(2);
    // The three setters act on the same two characters in turn; none of them may move the
    // selection, or the next one would style something else.
    w.field->setSelBold(true);
    w.field->setSelTextFont("Geneva");
    w.field->setSelTextSize(18);
    const StyledText st = w.field->StyledText();
    // Styling "cd" splits the single run into "ab", "cd" and "ef".
    ASSERT_EQ(st.StyleRunCount(), 3);
    EXPECT_EQ(st.StyleRun(0).Text, "ab");
    EXPECT_FALSE(st.StyleRun(0).Bold);
    EXPECT_EQ(st.StyleRun(1).Text, "cd");
    EXPECT_TRUE(st.StyleRun(1).Bold);
    EXPECT_EQ(st.StyleRun(1).Font, "Geneva");
    EXPECT_EQ(st.StyleRun(1).Size, 18);
    EXPECT_EQ(st.StyleRun(2).Text, "ef");
    EXPECT_EQ(st.StyleRun(2).Font, "Monaco");

    // "cd" is still selected and wholly bold, so the toggle turns bold off.
    w.field->ToggleSelectionBold();
    EXPECT_FALSE(w.field->SelBold());
}

TEST(EditFieldText, AttributesOfAnEmptySelectionApplyToTyping)
{
    FieldWindow w;
    w.field->setText("ab");
    w.field->setSelStart(1);
    // There is no character to style at a caret, so the field has to remember the attribute and
    // give it to whatever is typed next.
    w.field->setSelBold(true);
    EXPECT_TRUE(w.field->SelBold());
    type(w.field->qtWidget(), "x");
    const StyledText st = w.field->StyledText();
    // "ab" has become "axb". The new letter is a run of its own and "b" stays plain, so the
    // pending bold did not leak into existing text.
    ASSERT_EQ(st.StyleRunCount(), 3);
    EXPECT_EQ(st.StyleRun(1).Text, "x");
    EXPECT_TRUE(st.StyleRun(1).Bold);
    EXPECT_FALSE(st.StyleRun(2).Bold);
}

TEST(EditFieldText, CopyAndPasteKeepRunsAndParagraphs)
{
    FieldWindow from;
    from.field->setStyledText(sample());
    from.field->setSelStart(6);
    // Four characters of "bold", eight of "\rsecond " and one of "end" make 13, so the copied
    // piece crosses a paragraph and cuts a run short.
    from.field->setSelLength(13); // "bold", CR "second ", "e"
    const StyledText copied = from.field->SelStyledText();
    from.field->Copy();

    // Pasting into a second window means the runs can reach it only through the clipboard.
    FieldWindow to;
    to.field->setText("[]");
    to.field->setSelStart(1);
    to.field->Paste();
    EXPECT_EQ(to.field->Text(), "[bold\rsecond e]");
    to.field->setSelStart(1);
    // The pasted piece sits between the brackets at 1 to 13, so selecting it should give back just
    // what was copied.
    to.field->setSelLength(13);
    EXPECT_EQ(to.field->SelStyledText(), copied);
    // One change for setText("[]") and one for the paste, although the paste brings in several
    // runs and a paragraph.
    EXPECT_EQ(to.textChanges, 2);

    // A plain field takes the text only.
    to.field->setStyled(false);
    to.field->setText("");
    to.field->Paste();
    EXPECT_EQ(to.field->Text(), "bold\rsecond e");
    EXPECT_EQ(to.field->StyledText().StyleRunCount(), 1);
}

TEST(EditFieldEvents, TextChangeForCharactersNotForFormatting)
{
    FieldWindow w;
    w.field->SetFocus();
    type(w.field->qtWidget(), "abc");
    EXPECT_EQ(w.field->Text(), "abc");
    EXPECT_EQ(w.textChanges, 3);

    // In a multi-line field Return inserts a CR, which counts as a character change like any
    // other; Backspace removes it as one more.
    press(w.field->qtWidget(), Qt::Key_Return, "\r");
    EXPECT_EQ(w.field->Text(), "abc\r");
    EXPECT_EQ(w.textChanges, 4);
    press(w.field->qtWidget(), Qt::Key_Backspace, "\b");
    EXPECT_EQ(w.field->Text(), "abc");
    EXPECT_EQ(w.textChanges, 5);

    // One action on the field together with how many TextChange events it should add.
    struct Step {
        const char *name;
        std::function<void(EditField &)> act;
        int textChanges;
    };
    // The steps run in order on one field and lean on each other. "select" marks "world", the
    // formatting steps must leave that selection in place, and SelText then replaces it with
    // "there". Setting the same characters in another style expects 0, since only characters
    // count. Clear comes last, which is why the text must be empty after the loop.
    const Step steps[] = {
        {"setText", [](EditField &f) { f.setText("Hello world"); }, 1},
        {"select", [](EditField &f) { f.setSelStart(6); f.setSelLength(5); }, 0},
        {"bold toggle", [](EditField &f) { f.ToggleSelectionBold(); }, 0},
        {"colour", [](EditField &f) { f.setSelTextColor(Color(0, 0, 255)); }, 0},
        {"font and size", [](EditField &f) { f.setSelTextFont("Times"); f.setSelTextSize(20); }, 0},
        {"field default font", [](EditField &f) { f.setTextFont("Geneva"); }, 0},
        {"range attributes", [](EditField &f) {
             // The second range, 2 for 20, runs past the 11 characters of "Hello world", so ranges
             // that overshoot are also shown to raise no event.
             f.setBold(0, 5, true);
             f.setFont(2, 20, "Times");
             f.setCondense(0, 3, true);
         }, 0},
        {"paragraph alignment", [](EditField &f) { f.setParagraphAlignment(0, 0, EditField::Alignment::Right); }, 0},
        {"SelText", [](EditField &f) { f.setSelText("there"); }, 1},
        {"AppendText", [](EditField &f) { f.AppendText("!"); }, 1},
        {"styled text", [](EditField &f) { f.setStyledText(sample()); }, 1},
        {"same styled text again, other style", [](EditField &f) {
             StyledText st = sample();
             st.setBold(0, st.Length(), true);
             f.setStyledText(st);
         }, 0},
        {"Clear", [](EditField &f) { f.SelectAll(); f.Clear(); }, 1},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        // Only the difference over the step is compared, because the counter already holds the
        // typing above and the earlier steps.
        const int before = w.textChanges;
        step.act(*w.field);
        EXPECT_EQ(w.textChanges - before, step.textChanges);
    }
    EXPECT_EQ(w.field->Text(), "");
}

TEST(EditFieldEvents, TextChangeSeesTheNewText)
{
    FieldWindow w;
    QString seen;
    // This takes the place of the counting handler. It reads the field from inside the event, so
    // the new text has to be in place before TextChange is raised.
    w.field->onTextChange = [&] { seen = w.field->Text(); };
    w.field->setText("first");
    EXPECT_EQ(seen, "first");
    w.field->setSelStart(5);
    w.field->setSelText(" second");
    EXPECT_EQ(seen, "first second");
}

TEST(EditFieldEvents, TextSetFromInsideTextChangeStands)
{
    // A TextChange handler may put other text in the field (the section list shows another
    // section); that text must be what the field holds and shows afterwards.
    struct Case {
        const char *name;
        std::function<void(EditField &)> change;
    };
    // Three ways to start the change. With the caret after "old" the handler first sees "typed",
    // "oldtyped" or "oldt", and in each case swaps in its own text while the first edit is still
    // under way.
    const Case cases[] = {
        {"setText", [](EditField &f) { f.setText("typed"); }},
        {"SelText", [](EditField &f) { f.setSelText("typed"); }},
        {"typing", [](EditField &f) { type(f.qtWidget(), "t"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FieldWindow w;
        w.field->setText("old");
        w.field->setSelStart(3);
        // The handler's own setText raises TextChange again, so the flag lets only the first call
        // replace the text.
        bool once = true;
        QString lastSeen;
        w.field->onTextChange = [&] {
            // Recorded before the replacement. The nested call therefore writes "other section"
            // last, and lastSeen ends up with it only if that second event was really raised.
            lastSeen = w.field->Text();
            if (once) {
                once = false;
                w.field->setText("other section");
            }
        };
        c.change(*w.field);
        // Events queued by the edit get their chance to run first, since a late update from the
        // outer change could put the old text back.
        QCoreApplication::processEvents();
        EXPECT_EQ(w.field->Text(), "other section");
        EXPECT_EQ(static_cast<QTextEdit *>(w.field->qtWidget())->toPlainText(), "other section");
        EXPECT_EQ(lastSeen, "other section"); // the handler's own change raised TextChange too
    }
}

TEST(EditFieldEvents, KeyDownTrueSwallowsTheKey)
{
    FieldWindow w;
    QStringList keys;
    // The handler sees every key but returns true only for "x". All three are recorded, while just
    // two reach the text and count as changes.
    w.field->onKeyDown = [&](const QString &key) {
        keys << key;
        return key == "x";
    };
    type(w.field->qtWidget(), "axb");
    EXPECT_EQ(w.field->Text(), "ab");
    EXPECT_EQ(keys, QStringList({"a", "x", "b"}));
    EXPECT_EQ(w.textChanges, 2);
}

TEST(EditFieldEvents, SelChangeWhenTheSelectionMoves)
{
    FieldWindow w;
    w.field->setText("Hello world");
    // The count starts again from zero here, so anything setText did to the selection does not
    // enter the figures below.
    w.selChanges = 0;
    w.field->setSelStart(2);
    EXPECT_EQ(w.selChanges, 1);
    w.field->setSelLength(3);
    EXPECT_EQ(w.selChanges, 2);
    EXPECT_EQ(w.field->SelStart(), 2);
    EXPECT_EQ(w.field->SelLength(), 3);
    w.field->setSelLength(3); // unchanged
    EXPECT_EQ(w.selChanges, 2);
    w.field->setSelStart(2); // same start, length back to 0
    EXPECT_EQ(w.selChanges, 3);
    w.field->setSelBold(true); // attributes only
    EXPECT_EQ(w.selChanges, 3);
    press(w.field->qtWidget(), Qt::Key_Right);
    EXPECT_EQ(w.selChanges, 4);
    EXPECT_EQ(w.field->SelStart(), 3);
}

// Traces the limits on "Hello world", 11 characters: a start of -5 becomes 0, 99 becomes 11, and a
// length of 99 from start 6 becomes 5.
TEST(EditFieldSelection, AssignmentsClampAndSelTextReplaces)
{
    FieldWindow w;
    w.field->setText("Hello world");
    w.field->setSelStart(-5);
    EXPECT_EQ(w.field->SelStart(), 0);
    w.field->setSelStart(99);
    EXPECT_EQ(w.field->SelStart(), 11);
    w.field->setSelStart(6);
    w.field->setSelLength(99);
    EXPECT_EQ(w.field->SelLength(), 5);
    // Makes "world" differ from the rest, so it is visible below which style the replacement takes
    // over.
    w.field->setSelBold(true);
    EXPECT_EQ(w.field->SelText(), "world");

    w.field->setSelText("there, friend");
    EXPECT_EQ(w.field->Text(), "Hello there, friend");
    // The caret lands behind the inserted text: 6 + 13 = 19, with nothing selected.
    EXPECT_EQ(w.field->SelStart(), 19);
    EXPECT_EQ(w.field->SelLength(), 0);
    // The replacement takes the style of the selection's first character; the rest is untouched.
    const StyledText st = w.field->StyledText();
    ASSERT_EQ(st.StyleRunCount(), 2);
    EXPECT_EQ(st.StyleRun(0).Text, "Hello ");
    EXPECT_FALSE(st.StyleRun(0).Bold);
    EXPECT_EQ(st.StyleRun(1).Text, "there, friend");
    EXPECT_TRUE(st.StyleRun(1).Bold);

    w.field->setSelStart(0);
    // With no selection the text is inserted at the caret, and the caret again follows it: "Oh"
    // and the CR make 3.
    w.field->setSelText("Oh\r");
    EXPECT_EQ(w.field->Text(), "Oh\rHello there, friend");
    EXPECT_EQ(w.field->SelStart(), 3);
}

TEST(EditFieldSelection, InsertStyledTextAtTheSelection)
{
    FieldWindow w;
    w.field->setText("ab");
    w.field->setSelStart(1);
    StyledText st;
    st.AppendStyleRun(run("X", "Times", 20, false, true));
    st.AppendStyleRun(run("Y\r", "Times", 20, true));
    // Three characters go in between "a" and "b", so the caret moves from 1 to 4.
    w.field->InsertStyledText(st);
    EXPECT_EQ(w.field->Text(), "aXY\rb");
    EXPECT_EQ(w.field->SelStart(), 4);
    w.field->setSelStart(1);
    // Exactly the inserted characters are selected, so any style taken from the neighbouring "a"
    // or "b" would show up as a different run.
    w.field->setSelLength(3);
    const StyledText sel = w.field->SelStyledText();
    ASSERT_EQ(sel.StyleRunCount(), 2);
    EXPECT_EQ(sel.StyleRun(0), st.StyleRun(0));
    EXPECT_EQ(sel.StyleRun(1), st.StyleRun(1));
}

TEST(EditFieldLines, LinesAndPositions)
{
    FieldWindow w;
    w.field->setText("one\rtwo\r\rthree\nfour");
    struct Case {
        int position;
        int line;
    } cases[] = {{0, 0}, {3, 0}, {4, 1}, {8, 2}, {9, 3}, {15, 4}, {19, 4}, {99, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(w.field->LineNumAtCharPos(c.position), c.line);
    }
    EXPECT_EQ(w.field->CharPosAtLineNum(0), 0);
    EXPECT_EQ(w.field->CharPosAtLineNum(3), 9);
    EXPECT_EQ(w.field->CharPosAtLineNum(4), 15);
    // A line number past the last one gives the text length, 19. Other tests use this to find the
    // end of the last line.
    EXPECT_EQ(w.field->CharPosAtLineNum(40), 19);
}

TEST(EditFieldLines, ScrollPositionIsTheFirstVisibleLine)
{
    // Only a few lines fit in 60 pixels, so a text of 100 lines leaves plenty of room to scroll.
    FieldWindow w(60);
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QStringLiteral("line %1").arg(i);
    w.field->setText(lines.join(QChar(13)));
    w.field->setScrollPosition(20);
    EXPECT_EQ(w.field->ScrollPosition(), 20);
    w.field->setScrollPosition(0);
    EXPECT_EQ(w.field->ScrollPosition(), 0);
    // A point on the first visible line gives a position on it.
    w.field->setScrollPosition(30);
    EXPECT_EQ(w.field->LineNumAtCharPos(w.field->CharPosAtXY(10, 8)), 30);
}

TEST(EditFieldSettings, SingleLineFieldLeavesReturnAndHonoursTheLimit)
{
    FieldWindow w(22);
    w.field->setMultiLine(false);
    w.field->setLimitText(5);
    // "abc" takes three of the five places, Return adds nothing to a single-line field, "d" and
    // "e" fill it, and "f" and "g" are refused.
    type(w.field->qtWidget(), "abc");
    press(w.field->qtWidget(), Qt::Key_Return, "\r");
    type(w.field->qtWidget(), "defg");
    EXPECT_EQ(w.field->Text(), "abcde");
    // Code is not limited.
    w.field->setText("a much longer text");
    EXPECT_EQ(w.field->Text(), "a much longer text");
}

TEST(EditFieldSettings, TabsMoveTheFocusUnlessAccepted)
{
    FieldWindow w;
    // By default Tab inserts nothing. After setAcceptTabs(true) the same key press puts a tab
    // character into the text.
    press(w.field->qtWidget(), Qt::Key_Tab, "\t");
    EXPECT_EQ(w.field->Text(), "");
    w.field->setAcceptTabs(true);
    press(w.field->qtWidget(), Qt::Key_Tab, "\t");
    EXPECT_EQ(w.field->Text(), "\t");
}

TEST(EditFieldText, TypingAndReadingTheTextDoNotGrowWithItsLength)
{
    // Paragraphs of prose, CR between them, in fields shown in a window: typing in the middle and
    // reading Text() over and over must cost about the same at 4x the length.
    const QString paragraph = QStringLiteral("It was a dark and stormy night; the rain fell in torrents. ").repeated(8);
    std::map<int, std::unique_ptr<FieldWindow>> windows;
    std::map<int, int> runs;
    // Returns nothing because the ASSERT macros inside leave the lambda with a plain return. Each
    // call is one measured run; only the first for a given length pays for building the window and
    // its text.
    auto work = [&](int length) {
        ++runs[length];
        auto &w = windows[length];
        if (!w) {
            w = std::make_unique<FieldWindow>();
            QString novel;
            // Whole paragraphs are added, so the text may end up slightly longer than asked.
            while (novel.size() < length)
                novel += paragraph + QChar(13);
            w->field->setText(novel);
            w->field->SetFocus();
        }
        const int middle = int(w->field->Text().size() / 2);
        w->field->setSelStart(middle);
        type(w->field->qtWidget(), "xyz");
        QCoreApplication::processEvents();
        ASSERT_EQ(w->field->Text().mid(middle, 3), "xyz");
        // Takes the three letters out again, so each run starts from the same length and adds
        // exactly six changes to the count.
        for (int i = 0; i < 3; ++i)
            press(w->field->qtWidget(), Qt::Key_Backspace, "\b");
        QCoreApplication::processEvents();
        // Read again and again, the text is put together once and then shared.
        const QString first = w->field->Text();
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(w->field->Text().constData(), first.constData());
    };
    // Putting the text together once after an edit is linear (4x); everything else must not be,
    // so the whole stays well below 4x even in a sanitizer build.
    EXPECT_LT(growthRatioBelow(3.0, work, 250000), 3.0);
    // setText once, then 6 edits in each run, however often the measure was taken again.
    for (auto &[length, w] : windows) {
        EXPECT_GE(runs[length], 5) << length;
        // Three typed letters and three backspaces per run, plus the one setText that filled the
        // field.
        EXPECT_EQ(w->textChanges, 6 * runs[length] + 1) << length;
    }
}

TEST(EditFieldSelection, AClickInALongSectionCostsTheSameHoweverManyItsParagraphs)
{
    // Paragraphs of the prose novel: the same clicks on the lines shown, each placing the caret,
    // timed on the thread that takes them (the layout's threads go on with the text meanwhile).
    // Four times the paragraphs within twice the time; a click that walks every paragraph makes
    // it nearly four.
    const QStringList &prose = proseParagraphs();
    // The loop below takes p modulo the list's size, which an empty list would make a division by
    // zero.
    ASSERT_FALSE(prose.isEmpty()) << qPrintable(proseNovelPath());
    std::map<int, std::unique_ptr<FieldWindow>> windows;
    auto clicks = [&](int paragraphs) {
        // Built on the first call for each size and kept, so later calls time clicks alone.
        auto &w = windows[paragraphs];
        if (!w) {
            w = std::make_unique<FieldWindow>();
            QString text;
            for (int p = 0; p < paragraphs; ++p)
                text += prose[p % prose.size()] + QChar(13);
            w->field->setText(text);
            w->field->SetFocus();
            QCoreApplication::processEvents();
        }
        QTextEdit *edit = editOf(w->field);
        QWidget *viewport = edit->viewport();
        for (int k = 0; k < 200; ++k) {
            // Points run from x 20 to 223 and y 8 to 88, in the viewport's coordinates. As 6
            // divides 30, the 200 clicks cycle through 30 distinct places.
            const QPoint at(20 + 7 * (k % 30), 8 + 16 * (k % 6));
            // Asked of Qt before the click. It gives the caret position the click has to produce,
            // without the test having to know fonts or line heights.
            const int expected = edit->cursorForPosition(at).position();
            // This local event hides the helper function press() for the rest of the loop body.
            QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &release);
            ASSERT_EQ(w->field->SelStart(), expected);
            ASSERT_EQ(w->field->SelLength(), 0);
        }
    };
    EXPECT_LT(growthRatioOnBelow(2.0, threadCpuSeconds, clicks, 4000), 2.0) << "a click should not walk the section";
}

TEST(EditFieldSelection, SelTextTakesTheStyleOfTheFirstSelectedCharacter)
{
    const Color red(255, 0, 0);
    const Color green(0, 160, 0);
    const Color blue(0, 0, 255);
    // The text is "abc\rdef" and the separator at 3 has a colour of its own, so a style taken from
    // a neighbouring letter is told apart from the separator's.
    StyledText st;
    st.AppendStyleRun(run("abc", "Times", 12, false, false, false, green));
    st.AppendStyleRun(run("\r", "Times", 12, false, false, false, red));
    st.AppendStyleRun(run("def", "Times", 12, false, false, false, blue));
    struct Case {
        const char *name;
        int start;
        int length;
        Color color;
    } cases[] = {
        {"starts at the paragraph separator", 3, 2, red},
        {"only the separator", 3, 1, red},
        {"starts inside a run", 1, 3, green},
        {"starts at a paragraph's first character", 4, 2, blue},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FieldWindow w;
        w.field->setStyledText(st);
        w.field->setSelStart(c.start);
        w.field->setSelLength(c.length);
        // Two of these selections mix colours, for instance the red CR and a blue "d". The colour
        // then reads as that of the first character, unlike font and size, which report a mixed
        // value.
        EXPECT_EQ(w.field->SelTextColor(), c.color);
        w.field->setSelText("X");
        // After the replacement the caret stands behind the "X", so it is selected again to read
        // the style it was given.
        w.field->setSelStart(c.start);
        w.field->setSelLength(1);
        EXPECT_EQ(w.field->SelText(), "X");
        EXPECT_EQ(w.field->SelTextColor(), c.color);
    }
}

TEST(EditFieldSettings, ReadOnlyFieldRefusesTheUsersEditsButNotCode)
{
    struct Case {
        const char *name;
        bool styled;
        std::function<void(EditField &)> act;
    };
    // Each act is something a user could do. Cut and Clear select everything first, so there is
    // text they could have removed.
    const Case cases[] = {
        {"Paste", true, [](EditField &f) { f.Paste(); }},
        {"Paste into a plain field", false, [](EditField &f) { f.Paste(); }},
        {"Command-V", true, [](EditField &f) { press(f.qtWidget(), Qt::Key_V, "\x16", Qt::ControlModifier); }},
        {"typing", true, [](EditField &f) { type(f.qtWidget(), "xy"); }},
        {"Cut", true, [](EditField &f) { f.SelectAll(); f.Cut(); }},
        {"Clear", true, [](EditField &f) { f.SelectAll(); f.Clear(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FieldWindow w;
        w.field->setStyled(c.styled);
        // Fills the clipboard with a known text while the field can still be edited, so the paste
        // cases really have something to refuse.
        w.field->setText("clipboard");
        w.field->SelectAll();
        w.field->Copy();
        w.field->setText("fixed");
        w.field->setSelStart(5);
        w.field->setReadOnly(true);
        w.field->SetFocus();
        // Taken after the setup, whose setText calls raise events of their own.
        const int before = w.textChanges;
        c.act(*w.field);
        EXPECT_EQ(w.field->Text(), "fixed");
        EXPECT_EQ(w.textChanges, before);
    }
    // The other half of the rule: with read-only set, setText and setSelText still change the
    // text. The insertion at 2 turns "by code" into "by set code".
    FieldWindow w;
    w.field->setReadOnly(true);
    w.field->setText("by code");
    w.field->setSelStart(2);
    w.field->setSelText(" set");
    EXPECT_EQ(w.field->Text(), "by set code");
}

// Random edits of every kind the field knows, each followed by the checks that the text callers see
// is the document's, that the runs cover exactly that text, and that TextChange came once for a
// change of characters and never for none.
TEST(EditFieldText, TextStaysInStepWithTheDocumentThroughEveryKindOfEdit)
{
    FieldWindow w;
    w.field->SetFocus();
    // The fixed seed gives the same random numbers on every run, so a failure at some step can be
    // reached again.
    std::mt19937 random(7);
    // Awkward on purpose: CR and LF can land side by side, the no-break space must survive as
    // itself, and the emoji takes two UTF-16 units. someText() picks one unit at a time, so half
    // of that pair may be inserted alone.
    const QString alphabet = QStringLiteral("ab \r\n\U0001F600\u00A0c");
    // Gives 0 to n - 1. The test for n <= 0 avoids a modulo by zero when the range is empty.
    auto below = [&](int n) { return n <= 0 ? 0 : int(random() % unsigned(n)); };
    auto someText = [&](int most) {
        QString text;
        for (int n = below(most + 1); n > 0; --n)
            text += alphabet.mid(below(int(alphabet.size())), 1);
        return text;
    };
    // One kind of edit, acting on the selection that the loop has just placed.
    struct Edit {
        const char *name;
        std::function<void()> act;
        bool oneChange; // false: the edit may change the text more than once
    };
    // Undo and redo go to the QTextEdit itself, past the field's own methods, so the field has to
    // notice document changes it did not start.
    const Edit edits[] = {
        {"SelText", [&] { w.field->setSelText(someText(4)); }, true},
        {"styled insert", [&] {
             // Either piece may come out empty, and the second names no font or size, so the
             // field's defaults are inserted as well.
             StyledText st;
             st.AppendStyleRun(run(someText(3), "Times", 14, true));
             st.AppendStyleRun(run(someText(3), "", 0, false, true));
             w.field->InsertStyledText(st);
         }, true},
        {"bold", [&] { w.field->setSelBold(below(2)); }, true},
        {"range attributes", [&] {
             // The +1 lets the position be the very end of the text. From there the random lengths
             // reach past the end.
             const int at = below(int(w.field->Text().size()) + 1);
             w.field->setItalic(at, below(20), below(2));
             w.field->setParagraphAlignment(at, below(20), EditField::Alignment(below(3)));
         }, true},
        {"undo", [&] { editOf(w.field)->undo(); }, true},
        {"redo", [&] { editOf(w.field)->redo(); }, true},
        {"typing", [&] { type(w.field->qtWidget(), "x"); }, true},
        {"backspace", [&] { press(w.field->qtWidget(), Qt::Key_Backspace, "\b"); }, true},
        {"forward delete", [&] { press(w.field->qtWidget(), Qt::Key_Delete, "\x7f"); }, true},
        {"return", [&] { press(w.field->qtWidget(), Qt::Key_Return, "\r"); }, true},
        {"append", [&] { w.field->AppendText(someText(2)); }, true},
        {"cut and paste", [&] {
             // Cutting and pasting are two edits in one step, so up to two events are right. With
             // nothing selected, the paste may bring in what an earlier step cut.
             w.field->Cut();
             w.field->setSelStart(below(int(w.field->Text().size()) + 1));
             w.field->Paste();
         }, false},
    };
    w.field->setText("Start\rof the text");
    for (int step = 0; step < 600; ++step) {
        const Edit &edit = edits[below(int(std::size(edits)))];
        const QString before = w.field->Text();
        // Start and length are drawn so that the selection stays inside the text. It may be empty,
        // cover everything, or split a CR LF pair.
        const int start = below(int(before.size()) + 1);
        w.field->setSelStart(start);
        w.field->setSelLength(below(int(before.size()) - start + 1));
        // Read after the selection is placed and just before the edit, so only the edit's own
        // events are counted.
        const int changesBefore = w.textChanges;
        edit.act();
        const QString after = w.field->Text();
        const int changes = w.textChanges - changesBefore;
        ASSERT_EQ(after, documentText(w.field)) << "step " << step << ", " << edit.name;
        ASSERT_EQ(w.field->StyledText().Text(), after) << "step " << step << ", " << edit.name;
        if (edit.oneChange) {
            // Decided by comparing the characters before and after. A backspace at the very start
            // changes nothing and must stay silent.
            ASSERT_EQ(changes, after != before ? 1 : 0) << "step " << step << ", " << edit.name;
        } else if (after != before) {
            ASSERT_GE(changes, 1) << "step " << step << ", " << edit.name;
        }
    }
    // This field belongs to no window, so text and style data are shown to be enough without one.
    EditField copy;
    copy.SetTextAndStyle(w.field->Text(), w.field->TextStyleData());
    EXPECT_EQ(copy.StyledText(), w.field->StyledText());
}

// Neighbouring runs always differ (bold alternates; the separators alone are underlined).
StyledText manyRuns(int length)
{
    StyledText st;
    const QString sentence = QStringLiteral("It was a dark and stormy night; the rain fell in torrents. ");
    // Counts the characters gathered so far, so the result reaches the length asked for and may
    // pass it by up to one round.
    for (int i = 0; st.Length() < length; ++i) {
        // Sentences are repeated one to three times, so run lengths vary, and i also drives font,
        // size, bold, italic and red level.
        st.AppendStyleRun(run(sentence.repeated(1 + i % 3), i % 3 ? "Times" : "Geneva", 10 + i % 5, i % 2, i % 7 == 0,
                              false, Color(i % 256, 0, 0)));
        // Every fourth round adds a separator run: CR LF at i = 0, 8, 16 and a lone CR at i = 4,
        // 12, 20. Runs of one and two characters thus sit between the long ones.
        if (i % 4 == 0)
            st.AppendStyleRun(run(i % 8 ? "\r" : "\r\n", "Times", 12, false, false, true));
    }
    return st;
}

TEST(EditFieldText, ManyRunsRoundTripAtExactOffsets)
{
    FieldWindow w;
    const StyledText st = manyRuns(300000);
    w.field->setStyledText(st);
    const StyledText back = w.field->StyledText();
    EXPECT_EQ(w.field->Text(), st.Text());
    ASSERT_EQ(back.StyleRunCount(), st.StyleRunCount());
    for (int i = 0; i < st.StyleRunCount(); ++i) {
        // Stops at the first difference. One shifted offset would make all later runs fail too and
        // bury the cause.
        if (!(back.StyleRun(i) == st.StyleRun(i)) || !(back.StyleRunRange(i) == st.StyleRunRange(i))) {
            ADD_FAILURE() << "run " << i << " differs";
            break;
        }
    }
    EXPECT_EQ(StyleScrap::read(w.field->Text(), w.field->TextStyleData()), back);
    // A range in the middle reads as the same slice of the runs.
    const int from = st.StyleRunRange(101).StartPos + 7;
    // Runs come in groups of five per four rounds, so run 101 is the CR LF after i = 80. Seven
    // characters on is five into the next sentence, and the slice therefore starts in the middle
    // of a run.
    const StyledText slice = w.field->StyledText(from, 500);
    EXPECT_EQ(slice.Text(), st.Text().mid(from, 500));
    // First, middle and last character of the 500, where an error of one at either edge would
    // show.
    for (int at : {0, 250, 499}) {
        SCOPED_TRACE(at);
        EXPECT_TRUE(slice.StyleAt(at).sameStyle(st.StyleAt(from + at)));
    }
}

TEST(EditFieldText, ManyRunsCostInProportionToTheirLength)
{
    // Filling and reading the runs is linear; the line queries do not depend on the length.
    auto work = [](int length) {
        FieldWindow w;
        w.field->setStyledText(manyRuns(length));
        const StyledText back = w.field->StyledText();
        const QByteArray styleData = w.field->TextStyleData();
        int lines = 0;
        // The positions stop at 59,700 whatever the length, so these 400 queries should cost the
        // same in a short and a long text.
        for (int i = 0; i < 200; ++i)
            lines += w.field->LineNumAtCharPos(i * 300) + w.field->CharPosAtLineNum(i * 3) % 2;
        ASSERT_GT(lines, 0);
        ASSERT_EQ(back.Length(), w.field->Text().size());
        ASSERT_FALSE(styleData.isEmpty());
    };
    EXPECT_LT(growthRatioBelow(8, work, 75000, 3), 8); // about 4; quadratic work gives 16
}

TEST(EditFieldLines, ScrollPositionSetBeforeTheWindowIsShown)
{
    QStringList lines;
    for (int i = 0; i < 2000; ++i)
        lines << QStringLiteral("line %1").arg(i);
    struct Case {
        const char *name;
        bool shownBefore;
    } cases[] = {{"never shown yet", false}, {"shown, then hidden", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument keeps the window hidden in the first case. The other case shows and
        // then hides it, so the field already has a displayed state to carry over.
        FieldWindow w(60, c.shownBefore);
        if (c.shownBefore)
            w.Hide();
        w.field->setText(lines.join(QChar(13))); // caret at the end
        w.field->setScrollPosition(500);
        EXPECT_EQ(w.field->ScrollPosition(), 500);
        EXPECT_EQ(w.field->LineNumAtCharPos(w.field->CharPosAtLineNum(700)), 700);
        w.Show();
        EXPECT_EQ(w.field->ScrollPosition(), 500);
        w.field->setScrollPosition(20);
        EXPECT_EQ(w.field->ScrollPosition(), 20);
    }
}

TEST(EditFieldSettings, InputMethodTextFollowsTheSingleLineAndLimitRules)
{
    FieldWindow w(22);
    w.field->setMultiLine(false);
    w.field->setLimitText(5);
    w.field->SetFocus();
    // Steps build on the text so far, with a limit of 5. "ab" leaves three places. "c\rd" fills
    // them, its CR becoming a space. The last commit is two accented letters in UTF-8 and finds no
    // room, so the text stays and the field beeps.
    struct Step {
        const char *commit;
        const char *text;
        bool beeps;
    } steps[] = {
        {"ab", "ab", false},
        {"c\rd", "abc d", false}, // no paragraph in a single-line field
        {"\xc3\xa9\xc3\xa8", "abc d", true}, // nothing fits any more
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.commit);
        resetBeepCount();
        // Starts a composition as an input method does, so each commit has to replace pending text
        // that is not yet part of the field's text.
        QInputMethodEvent composing(QStringLiteral("x"), {});
        QApplication::sendEvent(w.field->qtWidget(), &composing);
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8(step.commit));
        QApplication::sendEvent(w.field->qtWidget(), &commit);
        EXPECT_EQ(w.field->Text(), QString::fromUtf8(step.text));
        // The document is compared as well, to show that no trace of the composed "x" or of a
        // refused commit was left in it.
        EXPECT_EQ(w.field->Text(), documentText(w.field));
        EXPECT_EQ(beepCount() > 0, step.beeps);
    }
    // A limit cuts a longer commit to what fits.
    w.field->setText("abc");
    w.field->setSelStart(3);
    resetBeepCount();
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("defg"));
    QApplication::sendEvent(w.field->qtWidget(), &commit);
    // Two places are left after "abc", so "de" goes in and "fg" is dropped, with a single beep for
    // the whole commit.
    EXPECT_EQ(w.field->Text(), "abcde");
    EXPECT_EQ(beepCount(), 1);
}

namespace {

// Three runs over two paragraphs: "Hello " "bold" "\rsecond end" in other fonts and sizes.
StyledText threeRuns()
{
    StyledText st;
    st.AppendStyleRun(run("Hello ", "Monaco", 12));
    st.AppendStyleRun(run("bold", "Geneva", 14, true));
    st.AppendStyleRun(run("\rsecond end", "Times", 9, false, true, false, Color(200, 0, 0)));
    return st;
}

// A range handed to a setter. It may begin before 0 or reach past the 21 characters of
// threeRuns(); only the part that overlaps the text should change.
struct Span {
    const char *name;
    int start;
    int length;
};

// Inside a run, across runs, at both ends, the whole text, empty, and partly or wholly outside.
const Span kSpans[] = {
    {"inside a run", 1, 3},   {"across runs", 4, 8},     {"at the start", 0, 2},
    {"at the end", 17, 4},    {"the whole text", 0, 21}, {"empty", 7, 0},
    {"before the start", -3, 5}, {"past the end", 19, 40}, {"wholly outside", 30, 5},
};

} // namespace

TEST(EditFieldRanges, AttributeSettersChangeOnlyTheirRange)
{
    // Pairs a call that sets one attribute with a test that a run has it. "not bold" is there
    // because clearing has to stay within the range just as setting does.
    struct Setter {
        const char *name;
        std::function<void(EditField &, int, int)> set;
        std::function<bool(const StyleRun &)> has;
    };
    const Setter setters[] = {
        {"font", [](EditField &f, int s, int l) { f.setFont(s, l, "Courier"); }, [](const StyleRun &r) { return r.Font == "Courier"; }},
        {"size", [](EditField &f, int s, int l) { f.setSize(s, l, 24); }, [](const StyleRun &r) { return r.Size == 24; }},
        {"colour", [](EditField &f, int s, int l) { f.setTextColor(s, l, Color(1, 2, 3)); },
         [](const StyleRun &r) { return r.TextColor == Color(1, 2, 3); }},
        {"bold", [](EditField &f, int s, int l) { f.setBold(s, l, true); }, [](const StyleRun &r) { return r.Bold; }},
        {"not bold", [](EditField &f, int s, int l) { f.setBold(s, l, false); }, [](const StyleRun &r) { return !r.Bold; }},
        {"italic", [](EditField &f, int s, int l) { f.setItalic(s, l, true); }, [](const StyleRun &r) { return r.Italic; }},
        {"underline", [](EditField &f, int s, int l) { f.setUnderline(s, l, true); }, [](const StyleRun &r) { return r.Underline; }},
        {"outline", [](EditField &f, int s, int l) { f.setOutline(s, l, true); }, [](const StyleRun &r) { return r.Outline; }},
        {"shadow", [](EditField &f, int s, int l) { f.setShadow(s, l, true); }, [](const StyleRun &r) { return r.Shadow; }},
        {"condense", [](EditField &f, int s, int l) { f.setCondense(s, l, true); }, [](const StyleRun &r) { return r.Condense; }},
        {"extend", [](EditField &f, int s, int l) { f.setExtend(s, l, true); }, [](const StyleRun &r) { return r.Extend; }},
    };
    const StyledText original = threeRuns();
    const int length = original.Length();
    for (const Setter &setter : setters) {
        for (const Span &span : kSpans) {
            SCOPED_TRACE(std::string(setter.name) + ", " + span.name);
            FieldWindow w;
            w.field->setStyledText(original);
            // A selection from 3 to 12 stands during the call, so a setter that worked by moving
            // the selection would show in its position or in the SelChange count.
            w.field->setSelStart(3);
            w.field->setSelLength(9);
            const int textChanges = w.textChanges;
            const int selChanges = w.selChanges;
            setter.set(*w.field, span.start, span.length);
            EXPECT_EQ(w.field->Text(), original.Text());
            EXPECT_EQ(w.field->SelStart(), 3);
            EXPECT_EQ(w.field->SelLength(), 9);
            EXPECT_EQ(w.textChanges, textChanges);
            EXPECT_EQ(w.selChanges, selChanges);
            const StyledText after = w.field->StyledText();
            ASSERT_EQ(after.Length(), length);
            // Checked character by character, because a setter may split runs and their numbering
            // then no longer matches the original's.
            for (int at = 0; at < length; ++at) {
                // No clamping is needed, as at stays within the text: for the span -3 with length
                // 5 only 0 and 1 are inside.
                const bool inside = at >= span.start && at < span.start + span.length;
                const StyleRun now = after.StyleAt(at);
                const StyleRun before = original.StyleAt(at);
                if (inside) {
                    // Inside the range only the attribute just set is examined; outside it the
                    // complete style must be as before.
                    EXPECT_TRUE(setter.has(now)) << "at " << at;
                } else {
                    EXPECT_TRUE(now.sameStyle(before)) << "at " << at;
                }
            }
            // The style data carries the new attributes.
            EXPECT_EQ(StyleScrap::read(w.field->Text(), w.field->TextStyleData()), after);
        }
    }
}

TEST(EditFieldRanges, CondenseAndExtendTogetherCancelOut)
{
    FieldWindow w;
    w.field->setText("spacing");
    // Measures the text by the x of the caret at a position. The cursor is a separate one on the
    // document, so the field's own selection stays where it is.
    const auto advanceTo = [&](int position) {
        QTextCursor c(editOf(w.field)->document());
        c.setPosition(position);
        return editOf(w.field)->cursorRect(c).x();
    };
    const int plain = advanceTo(7);
    w.field->setCondense(0, 7, true);
    const int condensed = advanceTo(7);
    w.field->setExtend(0, 7, true);
    // Both attributes are on and their effects on the width cancel. They are still stored
    // separately, so switching condense off below leaves the text wider than plain.
    const int both = advanceTo(7);
    w.field->setCondense(0, 7, false);
    const int extended = advanceTo(7);
    EXPECT_LT(condensed, plain);
    EXPECT_EQ(both, plain);
    EXPECT_GT(extended, plain);
    const StyleRun r = w.field->StyledText().StyleAt(0);
    EXPECT_FALSE(r.Condense);
    EXPECT_TRUE(r.Extend);
}

TEST(EditFieldRanges, ParagraphAlignmentOverARange)
{
    using A = EditField::Alignment;
    // Paragraphs start at 0, 4, 8 and 14: "one", "two", "three", "four".
    const QString text = QStringLiteral("one\rtwo\rthree\rfour");
    // Any paragraph the range touches is aligned as a whole. From 2 for 7 reaches position 8, the
    // first letter of "three", so three paragraphs change; a length of 0 aligns the paragraph
    // holding the caret.
    struct Case {
        const char *name;
        int start;
        int length;
        std::vector<A> expected;
    } cases[] = {
        {"inside a paragraph", 5, 1, {A::Left, A::Right, A::Left, A::Left}},
        {"across paragraphs", 2, 7, {A::Right, A::Right, A::Right, A::Left}},
        {"a caret", 10, 0, {A::Left, A::Left, A::Right, A::Left}},
        {"at the end", 18, 0, {A::Left, A::Left, A::Left, A::Right}},
        {"the whole text", 0, 18, {A::Right, A::Right, A::Right, A::Right}},
        {"past the end", 16, 99, {A::Left, A::Left, A::Left, A::Right}},
    };
    const int starts[] = {0, 4, 8, 14};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FieldWindow w;
        w.field->setText(text);
        // A selection in the first paragraph, which must come through unchanged even when other
        // paragraphs are aligned.
        w.field->setSelStart(1);
        w.field->setSelLength(2);
        const int textChanges = w.textChanges;
        const int selChanges = w.selChanges;
        w.field->setParagraphAlignment(c.start, c.length, A::Right);
        EXPECT_EQ(w.field->Text(), text);
        EXPECT_EQ(w.field->SelStart(), 1);
        EXPECT_EQ(w.field->SelLength(), 2);
        EXPECT_EQ(w.textChanges, textChanges);
        EXPECT_EQ(w.selChanges, selChanges);
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(w.field->ParagraphAlignment(starts[p] + 1), c.expected[size_t(p)]) << "paragraph " << p;
    }
}

TEST(EditFieldRanges, AlignedParagraphsAreDrawnWhereTheirAlignmentSays)
{
    using A = EditField::Alignment;
    FieldWindow w;
    w.field->setText("left\rcentre\rright");
    // Position 5 is the start of "centre" and 12 the start of "right"; length 0 is enough to align
    // the whole paragraph.
    w.field->setParagraphAlignment(5, 0, A::Center);
    w.field->setParagraphAlignment(12, 0, A::Right);
    QCoreApplication::processEvents();
    const auto xOf = [&](int position) {
        QTextCursor c(editOf(w.field)->document());
        c.setPosition(position);
        return editOf(w.field)->cursorRect(c).x();
    };
    const int width = editOf(w.field)->viewport()->width();
    // The bounds are fractions of the viewport's width, loose enough not to depend on the exact
    // font metrics.
    EXPECT_LT(xOf(0), width / 10);
    EXPECT_GT(xOf(5), width / 4);
    EXPECT_LT(xOf(11), width * 3 / 4);
    EXPECT_GT(xOf(17), width * 9 / 10); // the end of "right" at the right edge
    // Clicking where a centred word is drawn puts the caret in it.
    const QRect centre = editOf(w.field)->cursorRect([&] {
        QTextCursor c(editOf(w.field)->document());
        c.setPosition(8);
        return c;
    }());
    // cursorRect() answers in the viewport's coordinates while CharPosAtXY() takes the field's, so
    // the point is mapped across first.
    const QPoint inField = editOf(w.field)->viewport()->mapTo(editOf(w.field), centre.center());
    EXPECT_EQ(w.field->CharPosAtXY(inField.x(), inField.y()), 8);
    EXPECT_EQ(w.field->LineNumAtCharPos(8), 1);
}

TEST(EditFieldLines, LineNumbersStayConsistentInALongWrappedTextThroughEdits)
{
    // Paragraphs of many lengths in a window-wide field; a line's first position and the line of a
    // position must agree everywhere, also after paragraphs are split, joined and restyled.
    FieldWindow w;
    std::mt19937 random(11);
    QString text;
    for (int p = 0; p < 400; ++p) {
        // From 0 to 119 words, so the text has empty paragraphs, short ones and ones that wrap
        // over many lines.
        const int words = int(random() % 120);
        for (int i = 0; i < words; ++i)
            text += QStringLiteral("word%1 ").arg(random() % 1000);
        text += QChar(13);
    }
    w.field->setText(text);
    QCoreApplication::processEvents();
    // Walks the text in random strides of 1 to 997 characters. The line number must not fall as
    // the position rises, and each position must lie between the start of its line and the start
    // of the next.
    auto check = [&](const char *when) {
        SCOPED_TRACE(when);
        const int length = int(w.field->Text().size());
        int previous = 0;
        for (int at = 0; at <= length; at += 1 + int(random() % 997)) {
            const int line = w.field->LineNumAtCharPos(at);
            ASSERT_GE(line, previous) << "at " << at;
            ASSERT_LE(w.field->CharPosAtLineNum(line), at) << "at " << at;
            // At the end of the text there is no next line and the query returns the length, so
            // there the result only has to exceed at - 1.
            ASSERT_GT(w.field->CharPosAtLineNum(line + 1), at < length ? at : at - 1) << "at " << at;
            previous = line;
        }
        const int last = w.field->LineNumAtCharPos(length);
        EXPECT_EQ(w.field->CharPosAtLineNum(last + 1), length);
        w.field->setScrollPosition(last / 2);
        EXPECT_EQ(w.field->ScrollPosition(), last / 2);
    };
    check("as set");
    const int before = w.field->LineNumAtCharPos(int(text.size()));
    w.field->setSelStart(int(text.size() / 3));
    w.field->setSelText("\r\r");
    // text still holds the original string, hence the + 2 for the new end. Rewrapping the split
    // paragraph can also change how many lines it takes, so the exact difference depends on the
    // text this seed produces.
    EXPECT_EQ(w.field->LineNumAtCharPos(int(text.size()) + 2), before + 2);
    check("after splitting paragraphs");
    w.field->setSelStart(int(text.size() / 2));
    // Five thousand characters include several separators, so removing them joins what is left of
    // the paragraphs at both ends.
    w.field->setSelLength(5000);
    w.field->setSelText("");
    check("after joining paragraphs");
    // Larger letters wrap sooner, so line numbers change although no character does.
    w.field->setSize(1000, 20000, 30);
    check("after a bigger size over a range");
}

TEST(EditFieldLines, AParagraphWithNoBreakOpportunityIsBrokenAtTheWidthInLinearTime)
{
    std::map<int, std::unique_ptr<FieldWindow>> windows;
    std::map<int, int> runs;
    auto work = [&](int length) {
        ++runs[length];
        auto &w = windows[length];
        if (!w)
            w = std::make_unique<FieldWindow>();
        w->field->setText(QString(length, QLatin1Char('x')));
        QCoreApplication::processEvents();
        // Broken where it must be: every line as wide as the field allows.
        const int lines = w->field->LineNumAtCharPos(length) + 1;
        // The two bounds together ask for more than 20 and fewer than 200 characters per line on
        // average.
        ASSERT_GT(lines, length / 200);
        ASSERT_LT(lines, length / 20);
        // The window is kept between runs, so it is emptied here; the next run's setText then
        // changes the text again and has to lay it out anew.
        w->field->setText(QString());
    };
    EXPECT_LT(growthRatioBelow(8, work, 40000, 3), 8); // about 4; Qt's own line breaking gives about 16
}

TEST(EditFieldText, LongTextEditsKeepTheTextInStepAcrossItsPieces)
{
    // Edits of every size at random places in a text of many thousand characters: the text the
    // field gives and its pieces of the runs stay those of the document.
    FieldWindow w;
    std::mt19937 random(5);
    // A plain string that receives the same edits and serves as the model. It starts at 64,890
    // characters.
    QString expected;
    for (int i = 0; i < 3000; ++i)
        expected += QStringLiteral("line %1 of the text\r").arg(i);
    w.field->setText(expected);
    for (int step = 0; step < 300; ++step) {
        const int at = int(random() % unsigned(expected.size() + 1));
        // Most cuts are under 30 characters, but every tenth step may take up to 19,999, limited
        // to what follows at. Every seventh step likewise may insert up to 8,999 letters, so small
        // and very large edits alternate.
        const int cut = std::min(int(random() % (step % 10 == 0 ? 20000 : 30)), int(expected.size()) - at);
        QString put;
        for (int n = int(random() % (step % 7 == 0 ? 9000 : 12)); n > 0; --n)
            put += QChar(int('a' + random() % 26));
        w.field->setSelStart(at);
        w.field->setSelLength(cut);
        w.field->setSelText(put);
        expected.replace(at, cut, put);
        // Only the length and a slice are compared in each step; the complete text is compared
        // once after the loop.
        ASSERT_EQ(w.field->Text().size(), expected.size()) << "step " << step;
        const int from = int(random() % unsigned(expected.size() + 1));
        // A slice that runs past the end is expected to stop there, as QString::mid() does.
        ASSERT_EQ(w.field->StyledText(from, 5000).Text(), expected.mid(from, 5000)) << "step " << step;
    }
    EXPECT_EQ(w.field->Text(), expected);
    EXPECT_EQ(w.field->Text(), documentText(w.field));
}

TEST(EditFieldLines, CursorKeysMoveByDisplayLines)
{
    FieldWindow w;
    QStringList paragraphs;
    for (int i = 0; i < 60; ++i)
        paragraphs << QStringLiteral("paragraph %1").arg(i);
    const QString wrapped = QStringLiteral("word ").repeated(400);
    paragraphs.insert(30, wrapped);
    const QString text = paragraphs.join(QChar(13));
    w.field->setText(text);
    w.field->SetFocus();
    QWidget *edit = w.field->qtWidget();

    w.field->setSelStart(0);
    for (int i = 0; i < 5; ++i)
        press(edit, Qt::Key_Down);
    EXPECT_EQ(w.field->SelStart(), w.field->CharPosAtLineNum(5));

    const int start = int(text.indexOf(wrapped));
    const int firstLine = w.field->LineNumAtCharPos(start);
    // The moves below need a paragraph that wraps over several lines; should it fit in fewer, the
    // test stops here.
    ASSERT_GT(w.field->LineNumAtCharPos(start + int(wrapped.size())), firstLine + 5);
    w.field->setSelStart(start);
    press(edit, Qt::Key_Down);
    EXPECT_EQ(w.field->LineNumAtCharPos(w.field->SelStart()), firstLine + 1);
    press(edit, Qt::Key_End);
    // End goes to the end of the display line, not of the paragraph, so the caret must lie past
    // this line's start and before the next one's.
    EXPECT_GT(w.field->SelStart(), w.field->CharPosAtLineNum(firstLine + 1));
    EXPECT_LT(w.field->SelStart(), w.field->CharPosAtLineNum(firstLine + 2));
    press(edit, Qt::Key_Up);
    EXPECT_EQ(w.field->LineNumAtCharPos(w.field->SelStart()), firstLine);
    press(edit, Qt::Key_PageDown);
    EXPECT_GT(w.field->LineNumAtCharPos(w.field->SelStart()), firstLine + 3);
}

TEST(EditFieldSettings, TextBeingComposedIsLaidOutAndDrawn)
{
    FieldWindow w;
    w.field->setText("ab");
    w.field->setSelStart(1);
    w.field->SetFocus();
    QTextDocument *doc = editOf(w.field)->document();
    auto lineWidth = [&] {
        // Called for its effect, not its result: asking for the block's rectangle has the layout
        // brought up to date before the line is read.
        doc->documentLayout()->blockBoundingRect(doc->firstBlock());
        return doc->firstBlock().layout()->lineAt(0).naturalTextWidth();
    };
    const qreal plain = lineWidth();
    QInputMethodEvent composing(QStringLiteral("composing"), {});
    QApplication::sendEvent(w.field->qtWidget(), &composing);
    // Nine composed letters join the two already there, so the line grows well past three times
    // its width while Text() still reads "ab".
    EXPECT_GT(lineWidth(), plain * 3);
    EXPECT_EQ(w.field->Text(), "ab");
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("c"));
    QApplication::sendEvent(w.field->qtWidget(), &commit);
    EXPECT_EQ(w.field->Text(), "acb");
    // After the commit three letters remain, about one and a half times the original width, which
    // shows that the composed text has left the layout.
    EXPECT_LT(lineWidth(), plain * 2);
}
