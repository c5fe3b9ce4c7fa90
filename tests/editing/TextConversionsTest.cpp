#include "EditingTestSupport.h"
#include "MarkedText.h"
#include "../shared/QtPrinters.h"

#include "src/editing/TextTransforms.h"
#include "src/document/myEditClass.h"
#include "src/shared/PreferenceValues.h"

#include "platform/testing/Growth.h"

#include "platform/ui/menus/Menus.h"

namespace {

// What "indent" puts in front of a paragraph in the tables: two dots read better than blanks.
const QString kDots = QStringLiteral("··");

Editing::EditedText converted(const QString &kind, const QString &written)
{
    const Editing::EditedText before = marked::parse(written);
    const Editing::ConversionPlan plan =
        Editing::planConversion(kind, before.text, before.selStart, before.selLength, kDots);
    return Editing::applyConversion(before.text, plan);
}

struct Case {
    const char *kind;
    QString before;
    QString after;
};

// Two runs that differ in every attribute, so a test can tell which run a character kept.
StyledText twoRuns(const QString &first, const QString &second)
{
    StyledText styled;
    StyleRun a;
    a.Text = first;
    a.Font = QStringLiteral("Times");
    a.Size = 18;
    a.Bold = true;
    a.TextColor = Color(200, 0, 0);
    StyleRun b;
    b.Text = second;
    b.Font = QStringLiteral("Courier");
    b.Size = 10;
    b.Italic = true;
    b.TextColor = Color(0, 0, 200);
    styled.AppendStyleRun(a);
    styled.AppendStyleRun(b);
    return styled;
}

// The characters no replacement of plan touched, checked in after at the place the edits before
// them moved them to: each keeps the attributes it had in before. Empty when all do, else the
// first that does not. A whole-text replacement has no list of edits: its first and last
// characters are checked.
QString untouchedRunsKept(const StyledText &before, const Editing::ConversionPlan &plan, const StyledText &after)
{
    auto check = [&](int from, int to) -> QString {
        if (!after.StyleAt(to).sameStyle(before.StyleAt(from)) || after.Text().at(to) != before.Text().at(from))
            return QStringLiteral("character %1 (now %2)").arg(from).arg(to);
        return {};
    };
    if (plan.replaceAll) {
        QString first = check(0, 0);
        return first.isEmpty() ? check(before.Length() - 1, after.Length() - 1) : first;
    }
    // Replacements that end at or before i (an insertion at i included) have moved i by their change.
    const QList<Editing::TextReplacement> &edits = plan.replacements;
    int shift = 0;
    int next = 0;
    for (int i = 0; i < before.Length(); ++i) {
        while (next < edits.size() && edits[next].start + edits[next].length <= i) {
            shift += int(edits[next].text.size()) - edits[next].length;
            ++next;
        }
        if (next < edits.size() && edits[next].start <= i)
            continue; // replaced
        const QString wrong = check(i, i + shift);
        if (!wrong.isEmpty())
            return wrong;
    }
    return {};
}

} // namespace

// Each kind on a text and selection, giving the new text and where the selection or caret ends.
TEST(TextConversionPlans, EachKindWithAndWithoutASelection)
{
    const QList<Case> cases = {
        // Form paragraphs: single returns between text join; paragraph breaks stay.
        {"form paragraphs", "one⏎two⏎⏎three⏎four", "one␣two⏎⏎three␣«»four"},
        {"form paragraphs", "one␣⏎two", "one␣«»two"},
        {"form paragraphs", "abc⏎", "abc␣«»"},
        {"form paragraphs", "«»⏎abc", "«»⏎abc"},
        // A selected block joins the line before it and the line after it too.
        {"form paragraphs", "aa⏎b«b»⏎cc⏎⏎dd", "aa␣bb␣«»cc⏎⏎dd"},
        {"form paragraphs", "«a»⏎⏎b", "«a⏎»⏎b"},
        // Returns to double returns.
        {"return", "a⏎b", "a⏎⏎b«»"},
        {"return", "p1⏎p«2»⏎p3", "p1⏎⏎p2⏎⏎«»p3"},
        // Double returns to return: runs of n returns become n/2 rounded up.
        {"double return", "a⏎⏎b", "a⏎b«»"},
        {"double return", "a⏎⏎⏎b", "a⏎⏎b«»"},
        {"double return", "a⏎⏎⏎⏎b", "a⏎⏎b«»"},
        {"double return", "x⏎⏎«y»⏎⏎z", "x⏎⏎y⏎«»z"},
        {"double return", "«abc»", "«abc»"},
        // Line feeds; returns are left alone.
        {"line feed", "a¶b⏎c", "a⏎b⏎c«»"},
        {"line feed", "a¶b⏎«c»¶d", "a¶b⏎c⏎«»d"},
        {"line feed delete", "a¶b⏎c", "ab⏎c«»"},
        {"line feed delete", "a¶b⏎«c»¶d", "a¶b⏎c«»d"},
        // Space runs: the range is selected afterwards, from the caret with nothing selected.
        {"space runs", "a␣␣␣␣␣b", "«a␣b»"},
        {"space runs", "a⇥⇥b", "«a⇥⇥b»"},
        {"space runs", "a␣␣␣␣␣«»b", "a␣b«»"},
        {"space runs", "x␣␣y⏎«a»␣␣␣b⏎c␣␣d", "x␣␣y⏎«a␣b⏎»c␣␣d"},
        // Indent: every paragraph starting in the range, none after a final return.
        {"indent", "ab«»⏎cd⏎", "··«ab⏎··cd⏎»"},
        {"indent", "p1⏎p«2⏎p»3⏎p4", "p1⏎«··p2⏎··p3⏎»p4"},
        {"indent", "«a»⏎b", "«··a⏎»b"},
        // Unindent: every leading blank goes, a "<tab>" code or a tab stays.
        {"unindent", "␣␣␣␣x", "«x»"},
        {"unindent", "<tab>x⏎␣␣y⏎⇥z", "«<tab>x⏎y⏎⇥z»"},
        {"unindent", "␣a⏎␣␣«b»⏎␣c", "␣a⏎«b⏎»␣c"},
        {"unindent", "␣␣␣x«»", "x«»"},
        // E-mail quotes and HTML: always the whole text.
        {"email quotes", ">>␣a⏎>␣b⏎c>d", "␣a⏎«»␣b⏎c>d"},
        {"email quotes", ">>␣a⏎>␣b⏎«c»>d", "␣a⏎«»␣b⏎c>d"},
        {"email quotes", "a⏎>>>b⏎␣>c", "a⏎«»b⏎␣>c"},
        {"strip HTML", "a<b>bold</b>␣c<N>d", "abold␣c«»d"},
        {"strip HTML", "«a»<b>x</b>", "ax«»"},
        {"strip HTML", "<<x>y", "«»y"},
        // A "<" with no ">" after it ends the work; nothing before it goes.
        {"strip HTML", "a<b>c<d␣e", "a«»c<d␣e"},
        {"strip HTML", "a<d␣e", "«»a<d␣e"},
        // Nothing to do: the selection is still widened.
        {"space runs", "a␣b⏎«c»d", "a␣b⏎«cd»"},
        {"form paragraphs", "a⏎⏎«b»⏎⏎c", "a⏎⏎«b⏎»⏎c"},
        {"no such kind", "ab⏎c«d»e", "ab⏎«cde»"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + ": " + c.before.toStdString());
        EXPECT_EQ(marked::show(converted(QLatin1String(c.kind), c.before)), c.after);
    }
}

// Each Convert menu item through the window: the text area shows what the plan gives, the text
// no edit touched keeps its runs, and one Undo brings back text, runs and selection.
TEST_F(EditingTest, ConvertMenuItemsAreOneUndoStepAndKeepTheUntouchedRuns)
{
    const QString tab = GlobalsModule::gTabWidth;
    ASSERT_EQ(tab, QStringLiteral("     "));
    struct Item {
        const char *name;
        const char *kind;
        QString first; // a run in Times, bold, red
        QString second; // a run in Courier, italic, blue
        int selStart;
        int selLength;
    };
    const QList<Item> items = {
        {"ConvertFormParagraphs", "form paragraphs", "one\rtwo\r\rthree", "\rfour", 0, 0},
        {"ConvertReturnstoDoubleReturns", "return", "a\r", "b", 0, 0},
        {"ConvertReturnstoDoubleReturns", "return", "p1\rp2\r", "p3", 4, 1},
        {"ConvertDoubleReturnstoReturn", "double return", "a\r\r\r", "b", 0, 0},
        {"ConvertLineFeedstoReturns", "line feed", "a\nb", "\nc", 0, 0},
        {"ConvertStripLineFeeds", "line feed delete", "a\nb", "\nc", 2, 2},
        {"ConvertSpaceRuns", "space runs", "a     b", "  c", 0, 0},
        {"ConvertIndent", "indent", "p1\rp2\r", "p3\rp4", 4, 2},
        {"ConvertIndent", "indent", "ab\rcd", "\r", 1, 0},
        {"ConvertUnindent", "unindent", "    x\r  y", "\r<tab>z", 0, 0},
        {"ConvertRemoveEmailQuotes", "email quotes", ">> a\r> b", "\rc>d", 1, 3},
        {"ConvertStripHTML", "strip HTML", "a<b>bold</b> c", "<N>d", 0, 0},
    };
    for (const Item &item : items) {
        SCOPED_TRACE(item.name + std::string(" ") + std::to_string(item.selStart));
        docWindow *w = shownDocument(QString());
        w->Show();
        const StyledText styled = twoRuns(item.first, item.second);
        w->wpText->setStyledText(styled);
        w->wpText->setSelStart(item.selStart);
        w->wpText->setSelLength(item.selLength);
        const Editing::ConversionPlan plan =
            Editing::planConversion(QLatin1String(item.kind), styled.Text(), item.selStart, item.selLength, tab);
        const Editing::EditedText expected = Editing::applyConversion(styled.Text(), plan);
        ASSERT_NE(expected.text, styled.Text()) << "each row changes something";
        TickClock::instance().advance(1000);

        Menus::choose(QLatin1String(item.name));
        EXPECT_EQ(marked::show({w->wpText->Text(), w->wpText->SelStart(), w->wpText->SelLength()}),
                  marked::show(expected));
        EXPECT_EQ(untouchedRunsKept(styled, plan, w->wpText->StyledText()), QString());
        EXPECT_TRUE(w->textHasChanged());

        Menus::choose(QStringLiteral("EditUndo"));
        EXPECT_EQ(w->wpText->StyledText(), styled);
        EXPECT_EQ(w->wpText->SelStart(), item.selStart);
        EXPECT_EQ(w->wpText->SelLength(), item.selLength);
        w->dontSave = true;
        w->Close();
    }
}

// Returns to double returns over a whole section keeps every run in place around the doubled
// returns.
TEST_F(EditingTest, DoublingReturnsOverTheWholeTextKeepsTheRuns)
{
    docWindow *w = shownDocument(QString());
    w->wpText->setStyledText(twoRuns(QStringLiteral("a\r"), QStringLiteral("b")));
    w->wpText->setSelStart(1);
    Editing::conversionFunctions(*w, QStringLiteral("return"));
    const StyledText after = w->wpText->StyledText();
    ASSERT_EQ(after.Text(), QStringLiteral("a\r\rb"));
    EXPECT_TRUE(after.StyleAt(0).sameStyle(twoRuns("a", "b").StyleRun(0)));
    EXPECT_TRUE(after.StyleAt(3).sameStyle(twoRuns("a", "b").StyleRun(1)));
    EXPECT_FALSE(w->doingUndo);
}

// Each kind applied at once gives the text, runs and selection that making its edits one by one
// in the text area gave: every inserted text takes the attributes the area would have given it.
TEST_F(EditingTest, ConversionsAppliedAtOnceMatchTheEditsMadeOneByOne)
{
    struct Item {
        const char *kind;
        QStringList runs; // each run in the next of three styles
        int selStart;
        int selLength;
    };
    const QList<Item> items = {
        {"indent", {"\r", "p1\r", "\rp2", "\r"}, 0, 0},
        {"indent", {"p1\r", "p2\r", "p3\rp4"}, 4, 2},
        {"indent", {"a", "b\r", "\r", "c"}, 1, 0},
        {"unindent", {"  a\r", "  b", "\r c\r", "   "}, 0, 0},
        {"form paragraphs", {"one\r", "two\r\r", "three \r", "four\r"}, 0, 0},
        {"form paragraphs", {"aa\rb", "b\rc", "c\r\rdd"}, 4, 1},
        {"space runs", {"a   ", "  b\r", "c  d"}, 0, 0},
        {"email quotes", {">> a\r", "> b", "\r>c"}, 2, 0},
        {"strip HTML", {"a<b", ">x</b>", " c"}, 0, 0},
        {"line feed", {"a\nb", "\nc", "\nd"}, 2, 3},
        {"double return", {"x\r\r", "y\r", "\rz"}, 2, 2},
    };
    const QString tab = GlobalsModule::gTabWidth;
    for (const Item &item : items) {
        SCOPED_TRACE(item.kind + std::string(" ") + std::to_string(item.selStart));
        StyledText styled;
        for (int i = 0; i < item.runs.size(); ++i) {
            StyleRun run;
            run.Text = item.runs[i];
            run.Font = i % 3 == 0 ? QStringLiteral("Times") : i % 3 == 1 ? QStringLiteral("Courier") : QStringLiteral("Geneva");
            run.Size = 10 + 2 * (i % 3);
            run.Bold = i % 3 == 1;
            run.Italic = i % 3 == 2;
            styled.AppendStyleRun(run);
        }
        docWindow *w = shownDocument(QString());
        EditField &area = *w->wpText;
        area.setStyledText(styled);
        area.setSelStart(item.selStart);
        area.setSelLength(item.selLength);
        Editing::conversionFunctions(*w, QLatin1String(item.kind));

        // The reference: the plan's edits made one at a time in a field holding the same runs.
        EditField &oneByOne = *w->hiddenEdit4;
        oneByOne.setStyledText(styled);
        const Editing::ConversionPlan plan =
            Editing::planConversion(QLatin1String(item.kind), styled.Text(), item.selStart, item.selLength, tab);
        ASSERT_FALSE(plan.replacements.isEmpty());
        int shift = 0;
        for (const Editing::TextReplacement &r : plan.replacements) {
            oneByOne.setSelStart(r.start + shift);
            oneByOne.setSelLength(r.length);
            oneByOne.setSelText(r.text);
            shift += int(r.text.size()) - r.length;
        }
        if (plan.selStart >= 0) {
            oneByOne.setSelStart(plan.selStart);
            oneByOne.setSelLength(plan.selLength);
        }
        EXPECT_EQ(area.Text(), oneByOne.Text());
        auto shown = [](const StyledText &t) {
            QStringList runs;
            for (int i = 0; i < t.StyleRunCount(); ++i) {
                const StyleRun &r = t.StyleRun(i);
                runs.append(QString(r.Text).replace(QChar(13), QStringLiteral("⏎")) + "/" + r.Font + "/"
                            + QString::number(r.Size) + (r.Bold ? "/B" : "") + (r.Italic ? "/I" : ""));
            }
            return runs.join(QStringLiteral(" | "));
        };
        EXPECT_EQ(shown(area.StyledText()), shown(oneByOne.StyledText()));
        EXPECT_EQ(area.StyledText(), oneByOne.StyledText());
        EXPECT_EQ(area.SelStart(), oneByOne.SelStart());
        EXPECT_EQ(area.SelLength(), oneByOne.SelLength());
        w->dontSave = true;
        w->Close();
    }
}

// Form Paragraphs and Indent over a whole hard-wrapped section grow with its length, not faster:
// four times the lines take well under five times as long.
TEST_F(EditingTest, FormParagraphsAndIndentGrowLinearly)
{
    docWindow *w = shownDocument(QString());
    for (const char *kind : {"form paragraphs", "indent"}) {
        SCOPED_TRACE(kind);
        StyledText section;
        auto fill = [&](int lines) {
            QString text;
            for (int l = 0; l < lines; ++l)
                text += QStringLiteral("some words of a hard-wrapped line %1").arg(l) + (l % 8 == 7 ? "\r\r" : "\r");
            section = StyledText();
            const int perRun = 97;
            for (int at = 0, i = 0; at < text.size(); at += perRun, ++i) {
                StyleRun run;
                run.Text = text.mid(at, perRun);
                run.Bold = i % 2 == 1;
                run.Size = 10 + i % 3;
                section.AppendStyleRun(run);
            }
            w->wpText->setStyledText(section);
            w->wpText->setSelStart(0);
            w->wpText->setSelLength(0);
        };
        const double ratio = growthRatioBelow(
            5.0,
            [&](int lines) {
                fill(lines);
                Editing::conversionFunctions(*w, QLatin1String(kind));
            },
            1000, 3);
        EXPECT_LT(ratio, 5.0);
        const Editing::ConversionPlan plan =
            Editing::planConversion(QLatin1String(kind), section.Text(), 0, 0, GlobalsModule::gTabWidth);
        EXPECT_EQ(w->wpText->Text(), Editing::applyConversion(section.Text(), plan).text);
    }
    w->dontSave = true;
    w->Close();
}
