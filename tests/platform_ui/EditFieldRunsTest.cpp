// The runs an EditField keeps beside its document: after every kind of edit they are the runs the
// document reads back as, a copy taken before an edit stays as it was, and reading them or filling
// the field costs in proportion to the runs, not more.

#include "platform/testing/ProseNovel.h"
#include "platform/ui/EditField.h"

#include "platform/testing/Growth.h"
#include "platform/ui/Window.h"

#include "tests/support/StyleRuns.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextEdit>

#include <functional>
#include <map>
#include <memory>
#include <random>

#include <gtest/gtest.h>

namespace {

class RunsWindow : public Window {
public:
    RunsWindow()
    {
        applyLayout({.Title = "Runs", .Width = 400, .Height = 300, .Visible = false});
        field = add<EditField>({.Name = "field", .Left = 10, .Top = 10, .Width = 380, .Height = 280});
        open();
        Show();
    }
    EditField *field = nullptr;
};

using StyleRuns::run;

void key(QWidget *w, int qtKey, const QString &text)
{
    QKeyEvent e(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(w, &e);
}

// Prose in runs that alternate bold and italic, every third in another font and size.
StyledText prose(int runs, int seed = 1)
{
    std::mt19937 next{unsigned(seed)};
    StyledText st;
    for (int i = 0; i < runs; ++i) {
        QString text;
        for (int w = 1 + int(next() % 12); w > 0; --w)
            text += QStringLiteral("word ");
        if (next() % 5 == 0)
            text += QChar(13);
        st.AppendStyleRun(run(text, i % 3 ? "Times" : "Geneva", i % 3 ? 12 : 14, i % 2, i % 2 == 0, false,
                              Color(i % 4 * 60, 0, 0)));
    }
    return st;
}

std::string describe(const StyledText &st)
{
    std::string out;
    for (int i = 0; i < st.StyleRunCount() && i < 40; ++i) {
        const StyleRun &r = st.StyleRun(i);
        out += "[" + r.Font.toStdString() + " " + std::to_string(r.Size) + (r.Bold ? " b" : "") + (r.Italic ? " i" : "")
             + (r.Underline ? " u" : "") + (r.Condense ? " c" : "") + " '" + r.Text.left(20).toStdString() + "']";
    }
    return out;
}

} // namespace

// Random edits of every kind; after each, the kept runs equal a rebuild from the document, a copy
// taken before the edit is unchanged, and ranges read as the same slice of the whole.
TEST(EditFieldRuns, KeptRunsEqualTheDocumentsThroughRandomEdits)
{
    RunsWindow w;
    EditField &f = *w.field;
    f.SetFocus();
    std::mt19937 random(11);
    auto below = [&](int n) { return n <= 0 ? 0 : int(random() % unsigned(n)); };
    const QString alphabet = QStringLiteral("ab \r\nc\U0001F600");
    auto someText = [&](int most) {
        QString text;
        for (int n = below(most + 1); n > 0; --n)
            text += alphabet.mid(below(int(alphabet.size())), 1);
        return text;
    };
    auto someRuns = [&] {
        StyledText st;
        for (int n = 1 + below(3); n > 0; --n)
            st.AppendStyleRun(run(someText(4), below(2) ? "Times" : "", below(2) ? 14 : 0, below(2), below(2)));
        return st;
    };
    auto at = [&] { return below(int(f.Text().size()) + 1); };
    QTextEdit *edit = static_cast<QTextEdit *>(f.qtWidget());
    struct Edit {
        const char *name;
        std::function<void()> act;
    };
    const Edit edits[] = {
        {"fill", [&] { f.setStyledText(below(4) ? prose(5 + below(20), below(100)) : someRuns()); }},
        // Characters the document takes as paragraph ends of its own.
        {"fill with separators", [&] {
             StyledText st = someRuns();
             st.AppendStyleRun(run(QString(QChar(below(2) ? 0x2029 : 0xFDD0)) + QChar(0x2028) + someText(3), "Times", 12, true, false));
             f.setStyledText(st);
         }},
        {"set text", [&] { f.setText(someText(30)); }},
        {"styled insert", [&] { f.InsertStyledText(someRuns()); }},
        {"sel text", [&] { f.setSelText(someText(5)); }},
        {"typing", [&] { key(f.qtWidget(), Qt::Key_X, "x"); }},
        {"return", [&] { key(f.qtWidget(), Qt::Key_Return, "\r"); }},
        {"backspace", [&] { key(f.qtWidget(), Qt::Key_Backspace, "\b"); }},
        {"delete", [&] { key(f.qtWidget(), Qt::Key_Delete, "\x7f"); }},
        {"clear", [&] { f.Clear(); }},
        {"bold range", [&] { f.setBold(at(), below(30), below(2)); }},
        {"font range", [&] { f.setFont(at(), below(30), below(2) ? "Geneva" : "Times"); }},
        {"size range", [&] { f.setSize(at(), below(30), below(3) * 5); }},
        {"colour range", [&] { f.setTextColor(at(), below(30), Color(below(2) * 200, 0, 0)); }},
        {"condense range", [&] { f.setCondense(at(), below(30), below(2)); }},
        {"underline selection", [&] { f.setSelUnderline(below(2)); }},
        {"alignment", [&] { f.setParagraphAlignment(at(), below(30), EditField::Alignment(below(3))); }},
        {"append", [&] { f.AppendText(someText(6)); }},
        {"undo", [&] { edit->undo(); }},
        {"redo", [&] { edit->redo(); }},
        {"cut and paste", [&] {
             f.Cut();
             f.setSelStart(at());
             f.Paste();
         }},
        {"default font", [&] { f.setTextFont(below(2) ? "Geneva" : "Monaco"); }},
    };
    f.setStyledText(prose(30));
    for (int step = 0; step < 1500; ++step) {
        const Edit &e = edits[below(int(std::size(edits)))];
        const int start = at();
        f.setSelStart(start);
        f.setSelLength(below(int(f.Text().size()) - start + 1));
        const StyledText before = f.StyledText();
        const StyledText beforeRebuilt = f.StyledTextFromDocument();
        e.act();
        const StyledText kept = f.StyledText();
        const StyledText rebuilt = f.StyledTextFromDocument();
        ASSERT_EQ(kept, rebuilt) << "step " << step << ", " << e.name << "\n kept    " << describe(kept)
                                 << "\n rebuilt " << describe(rebuilt);
        ASSERT_EQ(kept.Text(), f.Text()) << "step " << step << ", " << e.name;
        QString shown = edit->document()->toRawText();
        shown.replace(QChar::ParagraphSeparator, QChar(13)).replace(QChar::LineSeparator, QChar(10));
        ASSERT_EQ(f.Text(), shown) << "step " << step << ", " << e.name;
        ASSERT_EQ(before, beforeRebuilt) << "step " << step << ", " << e.name << ": the copy changed";
        const int from = at();
        const int length = below(40);
        const StyledText slice = f.StyledText(from, length);
        ASSERT_EQ(slice.Text(), f.Text().mid(from, length)) << "step " << step;
        for (int i = 0; i < slice.Length(); i += 7)
            ASSERT_TRUE(slice.StyleAt(i).sameStyle(kept.StyleAt(from + i))) << "step " << step << " at " << i;
    }
}

// What was set reads back as it was set, runs and styles, also to a TextChange handler inside the
// fill, and typing in a run keeps the run's style.
TEST(EditFieldRuns, FilledRunsReadBackAsSet)
{
    RunsWindow w;
    EditField &f = *w.field;
    const StyledText st = prose(400);
    StyledText seenInside;
    f.onTextChange = [&] { seenInside = f.StyledText(); };
    f.setStyledText(st);
    f.onTextChange = nullptr;
    EXPECT_EQ(f.StyledText(), st);
    EXPECT_EQ(seenInside, st);
    EXPECT_EQ(f.StyledTextFromDocument(), st);

    // Runs that inherit the field's font and size read as the field's, like the document's.
    StyledText inherit;
    inherit.AppendStyleRun(run("plain ", "", 0, false, false));
    inherit.AppendStyleRun(run("same", f.TextFont(), f.TextSize(), false, false));
    inherit.AppendStyleRun(run("", "Times", 30, true, true));
    inherit.AppendStyleRun(run(" bold", "", 0, true, false));
    f.setStyledText(inherit);
    ASSERT_EQ(f.StyledText().StyleRunCount(), 2);
    EXPECT_EQ(f.StyledText().StyleRun(0).Text, "plain same");
    EXPECT_EQ(f.StyledText().StyleRun(0).Font, f.TextFont());
    EXPECT_EQ(f.StyledText(), f.StyledTextFromDocument());

    f.setStyledText(st);
    const int inRun = st.StyleRunRange(7).StartPos + 2;
    f.setSelStart(inRun);
    f.SetFocus();
    key(f.qtWidget(), Qt::Key_Q, "q");
    const StyledText typed = f.StyledText();
    EXPECT_EQ(typed.StyleRunCount(), st.StyleRunCount());
    EXPECT_EQ(typed.StyleRun(7).Text, QString(st.StyleRun(7).Text).insert(2, QChar('q')));
    EXPECT_TRUE(typed.StyleRun(7).sameStyle(st.StyleRun(7)));
    EXPECT_EQ(typed, f.StyledTextFromDocument());
}

// The snapshot a typing key takes (the text and its runs) and filling the field cost in proportion
// to the runs: 4 times the runs within 5 times the time.
TEST(EditFieldRuns, SnapshotAndFillGrowLinearly)
{
    constexpr int kRuns = 3000;
    RunsWindow small;
    RunsWindow large;
    const StyledText smallText = prose(kRuns);
    const StyledText largeText = prose(4 * kRuns);
    small.field->setStyledText(smallText);
    large.field->setStyledText(largeText);
    for (RunsWindow *w : {&small, &large}) {
        w->field->setSelStart(int(w->field->Text().size() / 2));
        w->field->SetFocus();
    }
    qsizetype seen = 0;
    auto snapshots = [&](int runs) {
        EditField &f = *(runs == kRuns ? small : large).field;
        for (int i = 0; i < 40; ++i) {
            key(f.qtWidget(), i % 2 ? Qt::Key_Backspace : Qt::Key_X, i % 2 ? "\b" : "x");
            const QString text = f.Text();
            const StyledText runsNow = f.StyledText();
            seen += text.size() + runsNow.StyleRunCount();
        }
    };
    EXPECT_LT(growthRatioBelow(5, snapshots, kRuns), 5);
    EXPECT_EQ(small.field->StyledText(), smallText);
    EXPECT_EQ(large.field->StyledText(), largeText);

    auto fill = [&](int runs) {
        EditField &f = *(runs == kRuns ? small : large).field;
        f.setStyledText(runs == kRuns ? smallText : largeText);
        seen += f.StyledText().StyleRunCount();
    };
    EXPECT_LT(growthRatioBelow(5, fill, kRuns, 3), 5);
    EXPECT_GT(seen, 0);
}

// The typing undo snapshot held from one key to the next (the text's pieces and the runs): with
// four times the runs a key and its snapshot cost about the same, the runs' blocks shared with the
// field rather than copied, and the next key copies only the block it changes. The held copies
// stay as they were taken.
TEST(EditFieldRuns, ASnapshotAfterAKeyDoesNotGrowWithTheRuns)
{
    constexpr int kRuns = 20000;
    RunsWindow small;
    RunsWindow large;
    small.field->setStyledText(prose(kRuns));
    large.field->setStyledText(prose(4 * kRuns));
    for (RunsWindow *w : {&small, &large}) {
        w->field->setSelStart(int(w->field->Text().size() / 2));
        w->field->SetFocus();
    }
    ChunkedText heldText;
    StyledText heldRuns;
    auto keys = [&](int runs) {
        EditField &f = *(runs == kRuns ? small : large).field;
        for (int i = 0; i < 40; ++i) {
            key(f.qtWidget(), i % 2 ? Qt::Key_Backspace : Qt::Key_X, i % 2 ? "\b" : "x");
            heldText = f.TextPieces();
            heldRuns = f.StyledText();
        }
    };
    // A copy of every run gives about 4.
    EXPECT_LT(growthRatioBelow(3.0, keys, kRuns, 7), 3.0);

    EditField &f = *small.field;
    const StyledText before = f.StyledText();
    const int at = f.SelStart();
    key(f.qtWidget(), Qt::Key_X, "x");
    EXPECT_EQ(f.StyledText(), f.StyledTextFromDocument());
    EXPECT_EQ(before.Length() + 1, f.StyledText().Length());
    EXPECT_EQ(before.StyleRunCount(), f.StyledText().StyleRunCount());
    EXPECT_EQ(before.Text(), f.Text().remove(at, 1)) << "the copy taken before the key is unchanged";
}

namespace {

// The runs of st with neighbours of one style joined and empty runs left out: two texts that
// read alike however their runs are cut give the same.
std::vector<StyleRun> joined(const StyledText &st)
{
    std::vector<StyleRun> out;
    for (int i = 0; i < st.StyleRunCount(); ++i) {
        const StyleRun &r = st.StyleRun(i);
        if (r.Text.isEmpty())
            continue;
        if (!out.empty() && out.back().sameStyle(r))
            out.back().Text += r.Text;
        else
            out.push_back(r);
    }
    return out;
}

// One paragraph of the prose novel's words, exactly length characters long.
QString proseText(int length)
{
    QString text = proseParagraph(length + 64);
    text.truncate(length);
    return text;
}

} // namespace

// A run of one style longer than a piece (a whole section typed in one style) is kept in pieces:
// through typing, rubbing out, styling and pasting in it, the kept runs read as the document's,
// none of them empty or more than a few pieces long, and a copy taken before an edit stays as it
// was.
TEST(EditFieldRuns, ALongRunIsKeptInPiecesThatReadAsTheDocument)
{
    RunsWindow w;
    EditField &f = *w.field;
    StyledText st;
    st.AppendStyleRun(run(proseText(150000), "Times", 12, false, false));
    st.AppendStyleRun(run(QStringLiteral("bold middle"), "Times", 12, true, false));
    st.AppendStyleRun(run(proseText(90000), "Times", 12, false, false));
    f.setStyledText(st);
    f.SetFocus();
    std::mt19937 random(5);
    auto below = [&](int n) { return n <= 0 ? 0 : int(random() % unsigned(n)); };
    const QString longPaste = proseText(70000);
    for (int step = 0; step < 60; ++step) {
        const StyledText before = f.StyledText();
        const QString beforeText = f.Text();
        const int at = below(int(f.Text().size()) + 1);
        f.setSelStart(at);
        switch (step % 6) {
        case 0:
        case 1:
            for (int k = 0; k < 30; ++k)
                key(f.qtWidget(), Qt::Key_X, "x");
            break;
        case 2:
            for (int k = 0; k < 40; ++k)
                key(f.qtWidget(), Qt::Key_Backspace, "\b");
            break;
        case 3:
            f.setBold(at, below(40000), below(2));
            break;
        case 4:
            f.setSelText(longPaste.left(below(int(longPaste.size()))));
            break;
        case 5:
            f.setSelLength(below(50000));
            f.Clear();
            break;
        }
        const StyledText kept = f.StyledText();
        ASSERT_EQ(kept.Text(), f.Text()) << "step " << step;
        ASSERT_TRUE(joined(kept) == joined(f.StyledTextFromDocument())) << "step " << step;
        for (int i = 0; i < kept.StyleRunCount(); ++i) {
            ASSERT_FALSE(kept.StyleRun(i).Text.isEmpty()) << "step " << step << " run " << i;
            ASSERT_LE(kept.StyleRun(i).Text.size(), 2 * 32768) << "step " << step << " run " << i;
        }
        ASSERT_EQ(before.Text(), beforeText) << "step " << step << ": the copy changed";
    }
    // What was set reads back in the same styles.
    f.setStyledText(st);
    EXPECT_TRUE(joined(f.StyledText()) == joined(st));
    EXPECT_EQ(f.StyledText().Text(), st.Text());
}

// In a paragraph of one style run, the key that takes a snapshot of the text and its runs (held
// until the next one, as the document's typing undo holds it) and the key after a click placed
// the caret elsewhere cost about the same at four times the length: a copy of the run, or a move
// of its characters, would make them four times as long.
TEST(EditFieldRuns, TheSnapshotKeyAndTheKeyAfterAClickDoNotGrowWithALongRun)
{
    constexpr int kLength = 4000000;
    std::map<int, std::unique_ptr<RunsWindow>> windows;
    for (const int length : {kLength, 4 * kLength}) {
        auto &w = windows[length];
        w = std::make_unique<RunsWindow>();
        w->field->setText(proseText(length));
        w->field->setSelStart(length / 2);
        w->field->SetFocus();
        QApplication::processEvents();
    }
    ChunkedText heldText;
    StyledText heldRuns;
    int turn = 0;
    auto keys = [&](int length) {
        EditField &f = *windows[length]->field;
        QWidget *viewport = static_cast<QTextEdit *>(f.qtWidget())->viewport();
        windows[length]->Show();
        f.SetFocus();
        QApplication::processEvents();
        // The first keys after the other window's turn cost a few milliseconds more at the larger
        // size (its memory comes back into the caches): enough keys that they do not decide.
        for (int i = 0; i < 20; ++i, ++turn) {
            heldText = f.TextPieces();
            heldRuns = f.StyledText();
            key(f.qtWidget(), Qt::Key_X, "x");
            QApplication::processEvents();
            key(f.qtWidget(), Qt::Key_Backspace, "\b");
            QApplication::processEvents();
            const QPoint at(30 + 41 * (turn % 7), 20 + 37 * (turn % 6));
            QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &release);
            QApplication::processEvents();
            key(f.qtWidget(), Qt::Key_X, "x");
            QApplication::processEvents();
            key(f.qtWidget(), Qt::Key_Backspace, "\b");
            QApplication::processEvents();
        }
        EXPECT_EQ(f.Text().size(), length);
    };
    // A key that does not grow gives about 1, one that walks the text 4 or more. The larger
    // text's keys miss the processor's caches more while other programs fill them (2.0 to 2.1
    // beside a 15-job build), so the bound stands between those and the walk's.
    EXPECT_LT(cpuGrowthRatioBelow(3.0, keys, kLength, 5, 4), 3.0);
    EXPECT_EQ(heldText.size(), 4 * kLength);
}
