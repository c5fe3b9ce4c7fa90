/*
 * Checks how styled texts are copied, combined, inserted into each other, appended and shown in an
 * edit field. Small helpers build texts from runs and flatten a result to one string per
 * character, so that letters and attributes are compared together. The tests also hold the
 * functions to leaving their arguments unchanged and to keeping an absent text apart from an empty
 * one. The edit field tests need a window to hold the field, which HostWindow supplies.
 */
#include "src/shared/styledTextModule.h"

#include "platform/ui/EditField.h"
#include "platform/ui/Window.h"

#include "tests/shared/QtPrinters.h"

#include <gtest/gtest.h>

using namespace styledTextModule;

namespace {

// The colour is derived from the size, so runs of different sizes differ in colour without a
// further argument.
StyleRun run(const QString &text, const QString &font, int size, bool bold = false)
{
    StyleRun r;
    r.Text = text;
    r.Font = font;
    r.Size = size;
    r.Bold = bold;
    r.TextColor = Color(size, 0, 0);
    return r;
}

// Appends the runs in the order given; an empty list gives a text without runs.
StyledText styled(std::initializer_list<StyleRun> runs)
{
    StyledText s;
    for (const StyleRun &r : runs)
        s.AppendStyleRun(r);
    return s;
}

// Each character with its run's font, to compare texts and attributes at once.
QStringList perCharacter(const StyledText &s)
{
    // How the text is cut into runs does not matter here: "ab" in one run or in two gives the same
    // list. A bold 12 point "d" in font H reads "d/H12b".
    QStringList out;
    for (int i = 0; i < s.StyleRunCount(); ++i) {
        const StyleRun &r = s.StyleRun(i);
        for (QChar c : r.Text)
            out << QString(c) + "/" + r.Font + QString::number(r.Size) + (r.Bold ? "b" : "");
    }
    return out;
}

// An invisible window with a single edit field that fills it.
class HostWindow : public Window {
public:
    HostWindow()
    {
        applyLayout({.Title = "Host", .Width = 200, .Height = 100, .Visible = false});
        field = add<EditField>({.Name = "field", .Left = 0, .Top = 0, .Width = 200, .Height = 100});
    }
    // Points at the field the window made in its constructor; use it only while the window lives.
    EditField *field = nullptr;
};

} // namespace

TEST(StyledTextModule, InsertCases)
{
    // Six characters, so positions 0 to 6 are valid. At -1 and 7 the target comes back unchanged.
    const StyledText target = styled({run("abcdef", "T", 10)});
    // The runs meet at position 3, where the inserted text must go between them without splitting
    // either.
    const StyledText two = styled({run("abc", "T", 10), run("def", "H", 12, true)});
    const StyledText ins = styled({run("X", "I", 1), run("Y", "J", 2), run("Z", "K", 3)});
    struct Row {
        const char *what;
        StyledText target;
        int position;
        QStringList expected;
    };
    const Row rows[] = {
        {"at 0", target, 0, {"X/I1", "Y/J2", "Z/K3", "a/T10", "b/T10", "c/T10", "d/T10", "e/T10", "f/T10"}},
        {"at the end", target, 6, {"a/T10", "b/T10", "c/T10", "d/T10", "e/T10", "f/T10", "X/I1", "Y/J2", "Z/K3"}},
        {"inside a run", target, 3, {"a/T10", "b/T10", "c/T10", "X/I1", "Y/J2", "Z/K3", "d/T10", "e/T10", "f/T10"}},
        {"at a run boundary", two, 3, {"a/T10", "b/T10", "c/T10", "X/I1", "Y/J2", "Z/K3", "d/H12b", "e/H12b", "f/H12b"}},
        {"negative", target, -1, {"a/T10", "b/T10", "c/T10", "d/T10", "e/T10", "f/T10"}},
        {"past the end", target, 7, {"a/T10", "b/T10", "c/T10", "d/T10", "e/T10", "f/T10"}},
        {"empty target at 0", StyledText(), 0, {"X/I1", "Y/J2", "Z/K3"}},
        {"empty target at 2", StyledText(), 2, {}},
    };
    // The row's name goes into the failure message, since the line number is the same for each
    // row.
    for (const Row &row : rows)
        EXPECT_EQ(perCharacter(insertIntoStyledText(ins, row.target, row.position)), row.expected) << row.what;
}

TEST(StyledTextModule, InsertedRunsKeepTheirOrderAndAttributes)
{
    const StyledText ins = styled({run("X", "I", 1), run("Y", "J", 2, true), run("Z", "K", 3)});
    // Position 1 splits "ab" into "a" and "b", both still in font T, so filtering out T leaves
    // just the inserted runs.
    const StyledText result = insertIntoStyledText(ins, styled({run("ab", "T", 9)}), 1);
    QList<StyleRun> middle;
    for (int i = 0; i < result.StyleRunCount(); ++i)
        if (result.StyleRun(i).Font != "T")
            middle << result.StyleRun(i);
    ASSERT_EQ(middle.size(), 3);
    // Whole runs are compared, which covers attributes such as the colour that perCharacter leaves
    // out.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(middle.at(i), ins.StyleRun(i));
}

TEST(StyledTextModule, ResultsNeverShareWithTheArguments)
{
    const StyledText a = styled({run("one", "T", 10)});
    const StyledText b = styled({run("two", "H", 12)});
    // Taken before any call, to show later whether an edit of a result reached an argument.
    const StyledText aBefore = a, bBefore = b;

    StyledText copy = copyStyledText(a);
    StyledText combined = combineStyledText(a, b);
    StyledText inserted = insertIntoStyledText(b, a, 1);
    // Each edit spans its whole result, so a run shared with an argument could not escape it. The
    // inserted text is "o", "two", "ne", six characters like the combined one.
    copy.setBold(0, 3, true);
    combined.setFont(0, 6, "Z");
    inserted.setSize(0, 6, 99);
    EXPECT_EQ(a, aBefore);
    EXPECT_EQ(b, bBefore);
    // Combining once more after the edits must give the original attributes again.
    EXPECT_EQ(perCharacter(combineStyledText(a, b)),
              (QStringList{"o/T10", "n/T10", "e/T10", "t/H12", "w/H12", "o/H12"}));
}

TEST(StyledTextModule, CopyKeepsTheSevenAttributesAndTheStyleOnly)
{
    StyleRun r = run("x", "T", 10, true);
    r.Italic = r.Underline = true;
    // Outline is set in the source so that its absence from the copy means something; copyStyleRun
    // does not carry it over.
    r.Outline = true;
    r.Style = "Ship Name";
    StyleRun copy;
    copyStyleRun(copy, r);
    EXPECT_TRUE(copy.Bold && copy.Italic && copy.Underline);
    EXPECT_EQ(copy.Font, "T");
    EXPECT_EQ(copy.Size, 10);
    EXPECT_EQ(copy.TextColor, r.TextColor);
    EXPECT_EQ(copy.Text, "x");
    EXPECT_EQ(copy.Style, "Ship Name");
    EXPECT_FALSE(copy.Outline);

    // An absent text stays absent, while an empty one comes back as a text with no runs.
    EXPECT_FALSE(copyStyledText(std::optional<StyledText>()).has_value());
    EXPECT_EQ(copyStyledText(StyledText()).StyleRunCount(), 0);
}

TEST(StyledTextModule, AppendWithAndWithoutLeadingRun)
{
    StyledText target = styled({run("a", "T", 1)});
    appendStyledText(target, styled({run("b", "H", 2)}));
    EXPECT_EQ(perCharacter(target), (QStringList{"a/T1", "b/H2"}));
    // The optional third argument is a run placed ahead of the appended text, here as a separator.
    appendStyledText(target, styled({run("c", "K", 3)}), run("-", "D", 4));
    EXPECT_EQ(perCharacter(target), (QStringList{"a/T1", "b/H2", "-/D4", "c/K3"}));
}

TEST(StyledTextModule, AssignFillsTheFieldAndShowsIt)
{
    HostWindow w;
    EditField &f = *w.field;
    f.setText("before");
    f.setVisible(false);
    assignStyledText(f, std::nullopt);
    EXPECT_EQ(f.Text(), "before");
    EXPECT_FALSE(f.Visible()) << "absent styled text leaves the field alone";

    // Unlike an absent text, an empty one is assigned: it clears the field and makes it visible.
    assignStyledText(f, StyledText());
    EXPECT_EQ(f.Text(), "");
    EXPECT_TRUE(f.Visible());

    f.setVisible(false);
    // The styled text wins over the plain one, which does not reach the field.
    styleTheEditfield(f, "ignored plain text", styled({run("ab", "Geneva", 14, true), run("cd", "Times", 9)}));
    EXPECT_EQ(f.Text(), "abcd");
    EXPECT_TRUE(f.Visible());
    const StyledText shown = f.StyledText();
    EXPECT_TRUE(shown.StyleAt(0).Bold);
    EXPECT_EQ(shown.StyleAt(0).Size, 14);
    // The first run covers positions 0 and 1, the second 2 and 3, so index 3 reads the style of
    // the "d".
    EXPECT_FALSE(shown.StyleAt(3).Bold);
    EXPECT_EQ(shown.StyleAt(3).Size, 9);
}
