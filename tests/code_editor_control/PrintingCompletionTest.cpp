/*
 * Checks how the field prints and how it completes words. The printing tests draw blocks onto a
 * RecordingGraphics and read its DrawString and DrawLine calls back, or print to a PDF and extract
 * the text with pdftotext. The completion tests drive a CompletingField: a text or caret change
 * updates trailingSuggestion, AutocompleteManual then inserts text or opens a popup, and the
 * popup's key and click handlers are called directly. Recorded calls pile up, so a page that is
 * reused must be cleared before its calls are read.
 */
#include "FieldTestSupport.h"

#include "src/code_editor_control/CodeEditPrinting.h"
#include "src/code_editor_engine/completion/SuggestionWindow.h"
#include "src/code_editor_engine/syntax/HighlightDefinition.h"

#include "platform/print/PageContext.h"
#include "platform/ui/KeyMapping.h"
#include "platform/print/PrinterSetup.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <set>

namespace {

// The number is padded to four digits, so numberedLines(2, 9) gives "line0009" and "line0010". No
// newline follows the last line, which keeps the line count of the text equal to count.
QString numberedLines(int count, int from = 0)
{
    QStringList lines;
    for (int i = from; i < from + count; ++i)
        lines << QStringLiteral("line%1").arg(i, 4, 10, QLatin1Char('0'));
    return lines.join(QLatin1Char('\n'));
}

// The baselines at which text of the field was drawn (line numbers are grey and left out).
std::vector<double> textBaselines(const RecordingGraphics &g)
{
    // A set, because one row may take several DrawString calls at the same baseline. It also puts
    // the rows in order from top to bottom, whatever order they were drawn in.
    std::set<double> baselines;
    for (const auto &call : g.callsNamed(QStringLiteral("DrawString")))
        if (call.color != Color(136, 136, 136))
            baselines.insert(call.args[1]);
    return {baselines.begin(), baselines.end()};
}

} // namespace

TEST(FieldPrinting, DrawBlockBaselinesRangesAndTheLastLineDrawn)
{
    TestField f(numberedLines(20));
    // The expected positions follow from a character width of 7, a row height of 14 and a first
    // baseline of 11: row n sits at 11 + 14 * n, so 11, 25, 39, 53.
    RecordingGraphics page(600, 800, 7, 14, 11);
    auto printer = f.makePrinter(&page);
    struct Case {
        int height;
        std::optional<DataRange> range;
        // The index DrawBlock returns. It is the end of the range even where the text stops
        // earlier: 23 for a text whose last line is 19.
        int last;
        std::vector<double> baselines;
    } cases[] = {
        {50, std::nullopt, 2, {11, 25, 39}},          // the next baseline, 53, is past 50
        {54, std::nullopt, 3, {11, 25, 39, 53}},      // the fourth line reaches below the block
        {1, std::nullopt, 0, {11}},                   // the first line is always drawn
        {800, DataRange(10, 0), 10, {11}},
        {800, DataRange(18, 5), 23, {11, 25}},        // lines past the end are skipped
    };
    for (const Case &c : cases) {
        page.clearCalls();
        EXPECT_EQ(printer->DrawBlock(0, 0, 600, c.height, c.range, false, false), c.last) << c.height;
        EXPECT_EQ(textBaselines(page), c.baselines) << c.height;
    }
    TestField one(QStringLiteral("short"));
    EXPECT_EQ(one.makePrinter(&page)->DrawBlock(0, 0, 600, 800, std::nullopt, false, false), 0);
    // Without graphics the result is -1, which a caller can tell from 0, the index of a first line
    // that was drawn.
    EXPECT_EQ(f.makePrinter(nullptr)->DrawBlock(0, 0, 600, 800, std::nullopt, false, false), -1);

    // The printer reads the field's text as it is now.
    f.setText(QStringLiteral("changed"));
    page.clearCalls();
    printer->DrawBlock(0, 0, 600, 800, std::nullopt, false, false);
    // The pieces are joined, so the check holds however many calls the line is split into.
    QString drawn;
    for (const auto &call : page.callsNamed(QStringLiteral("DrawString")))
        drawn += call.text;
    EXPECT_EQ(drawn, QStringLiteral("changed"));
}

TEST(FieldPrinting, LineNumbersAndWrapping)
{
    TestField f(numberedLines(10));
    RecordingGraphics page(600, 800, 7, 14, 11);
    auto printer = f.makePrinter(&page);
    EXPECT_EQ(printer->DrawBlock(0, 0, 600, 800, DataRange(0, 9), false, true), 9);
    QStringList numbers;
    for (const auto &call : page.callsNamed(QStringLiteral("DrawString")))
        if (call.color == Color(136, 136, 136)) {
            numbers << call.text;
            // Right-aligned to end at column - 2 - the width of ".": column 3 * 7 + 4 = 25.
            EXPECT_EQ(call.args[0] + 7 * call.text.size(), 25 - 2 - 7);
        }
    // The printed numbers count from 1, while the range and the returned index count from 0.
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    const auto separators = page.callsNamed(QStringLiteral("DrawLine"));
    ASSERT_EQ(separators.size(), 10);
    // The separator stands 2 left of the text, at 25 - 2 = 23, and is one row (14) high.
    EXPECT_EQ(separators[0].args, (QList<double>{23, 0, 23, 14}));
    EXPECT_EQ(separators[0].color, Color(204, 204, 204));

    // A line three times as wide as the text area: one cut row, or as many rows as it needs.
    TestField wide(QStringLiteral("aaaa bbbb cccc dddd eeee ffff\nnext"));
    auto wrapping = wide.makePrinter(&page);
    page.clearCalls();
    // The 25 is the number column and 70 is room for ten characters. The first line has 29
    // characters, 203 wide, so it can't fit on one row.
    wrapping->DrawBlock(0, 0, 25 + 70, 800, std::nullopt, false, true);
    EXPECT_EQ(textBaselines(page).back(), 25); // "next" on the second row
    page.clearCalls();
    wrapping->DrawBlock(0, 0, 25 + 70, 800, std::nullopt, true, true);
    const auto rows = textBaselines(page);
    // Ten characters to a row means at least three rows for the long line, plus one for "next".
    ASSERT_GE(rows.size(), 4u);
    const auto lines = page.callsNamed(QStringLiteral("DrawLine"));
    // There is one separator for each line of text, not for each row. With four rows in all, the
    // first separator is 14 * 3 = 42 long.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].args[3] - lines[0].args[1], 14 * (int(rows.size()) - 1)); // beside all rows
}

TEST(FieldPrinting, ALongTextPrintedToPdfHasEveryLineOnceInOrder)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("field.pdf"));
    const int count = 400;
    TestField f(numberedLines(count));
    f.setTextFont(QStringLiteral("Courier"));
    f.setTextSize(10);
    PrinterSetup setup;
    {
        // The job lives in this inner block so that it is gone before pdftotext opens the file.
        auto job = PageContext::toPdf(setup, pdf, 1, PageContext::kAllPages, 1);
        ASSERT_TRUE(job);
        Graphics &g = job->graphics();
        int next = 0;
        int pages = 0;
        while (next < count) {
            job->beginPage();
            auto printer = f.makePrinter(&g);
            const int last = printer->DrawBlock(36, 36, setup.Width() - 72, setup.Height() - 72,
                                                DataRange(next, count - 1 - next), false, true);
            // Without progress the loop would print the same lines again and never end; the page
            // limit below guards against very slow progress.
            ASSERT_GE(last, next);
            next = last + 1;
            ASSERT_LT(++pages, 100);
        }
        // A single page would leave the step from one page to the next untested.
        EXPECT_GT(pages, 1);
    }
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // Matches a row such as "1 line0000": the printed number, then the four digits of the line's
    // own name. Other output, such as blank lines, is passed over.
    const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+line(\\d{4})\\s*$"));
    std::vector<int> numbers, names;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const auto m = row.match(line);
        if (m.hasMatch()) {
            numbers.push_back(m.captured(1).toInt());
            names.push_back(m.captured(2).toInt());
        }
    }
    // This must stop the test on a mismatch, as the loop below indexes both vectors up to count.
    // The start of the extracted text is shown to help find the cause.
    ASSERT_EQ(int(names.size()), count) << text.left(400).toStdString();
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(numbers[size_t(i)], i + 1);
        EXPECT_EQ(names[size_t(i)], i);
    }
}

// --- Completion -----------------------------------------------------------------------------

namespace {

// A host that knows a few words; prefixes match ignoring case, as the engine's tree does.
class CompletingField : public TestField {
public:
    // The base class gets the text before the callback is set, so a test has to move the caret or
    // edit before a suggestion can appear.
    explicit CompletingField(const QString &text, QStringList words) : TestField(text)
    {
        EnableAutocomplete = true;
        AutocompleteOptionsForPrefix = [this, words](const QString &prefix) -> std::optional<AutocompleteOptions> {
            // Recorded before the lookup, so a prefix that finds nothing is still listed.
            asked << prefix;
            // Only the part after the last dot is matched: "doc.sec" gives "sec". With no dot
            // lastIndexOf returns -1, and mid(0) keeps the whole prefix.
            const QString component = prefix.mid(prefix.lastIndexOf(QLatin1Char('.')) + 1);
            AutocompleteOptions o;
            for (const QString &w : words)
                if (w.startsWith(component, Qt::CaseInsensitive))
                    o.Options << w;
            // Must come before first(), which needs a list that isn't empty.
            if (o.Options.isEmpty())
                return std::nullopt;
            // Starts from the first option and chops characters until every option begins with it:
            // "print" and "private" leave "pri". The comparison is case-sensitive, and the loop
            // ends at the latest with the empty string.
            o.LongestCommonPrefix = o.Options.first();
            for (const QString &w : o.Options)
                while (!w.startsWith(o.LongestCommonPrefix))
                    o.LongestCommonPrefix.chop(1);
            return o;
        };
    }
    void caretToEnd() { changeSelection(TextLength(), 0); }
    QStringList asked;
};

} // namespace

TEST(FieldCompletion, InlineSuggestionsAndTheTriggerKey)
{
    struct Case {
        QString typed;
        QStringList words;
        bool standardCase;
        // The suggestion is the common prefix beyond what was typed, with "…" when several options
        // remain: "pr" with print and printf gives "int…". The trigger inserts that common part,
        // and opens the popup only when there is nothing to add.
        QString suggestion, afterTrigger;
        bool popup;
    } cases[] = {
        {"x pr", {"print", "printf"}, true, "int…", "x print", false},
        {"x pri", {"print", "private"}, true, "…", "x pri", true},
        {"x pri", {"Print"}, true, "nt", "x Print", false},
        {"x pri", {"Print"}, false, "nt", "x print", false},
        {"x print", {"print"}, true, "", "x print", true},
        {"doc.sec", {"sections"}, true, "tions", "doc.sections", false},
    };
    for (const Case &c : cases) {
        CompletingField f(QStringLiteral("a\n"), c.words);
        // With the standard case, "pri" is rewritten as "Print"; without it the typed letters stay
        // and only "nt" is added.
        f.AutocompleteAppliesStandardCase = c.standardCase;
        f.Replace(2, 0, c.typed, -1); // the caret ends at the line end
        EXPECT_EQ(f.trailingSuggestion, c.suggestion) << c.typed.toStdString();
        f.AutocompleteManual();
        EXPECT_EQ(f.Text(), QStringLiteral("a\n") + c.afterTrigger) << c.typed.toStdString();
        EXPECT_EQ(f.currentSuggestionWindow != nullptr, c.popup) << c.typed.toStdString();
        if (f.currentSuggestionWindow) {
            // Kept in a local because closing the popup sets the field's pointer to null.
            SuggestionWindow *popup = f.currentSuggestionWindow;
            popup->optionList_KeyDown(QString(QChar(KeyCode::Escape))); // cancelled: text unchanged
            EXPECT_EQ(f.currentSuggestionWindow, nullptr);
            EXPECT_EQ(f.Text(), QStringLiteral("a\n") + c.afterTrigger);
        }
    }
    CompletingField f(QStringLiteral("pr"), {"print", "printf"});
    f.caretToEnd();
    EXPECT_EQ(f.trailingSuggestion, QStringLiteral("int…"));
    f.changeSelection(1, 0); // inside the line: the suggestion goes, none is made
    EXPECT_EQ(f.trailingSuggestion, QString());
}

TEST(FieldCompletion, ThePopupInsertsTheChosenOption)
{
    CompletingField f(QStringLiteral("x pri"), {"print", "private"});
    f.caretToEnd();
    f.AutocompleteManual();
    ASSERT_TRUE(f.currentSuggestionWindow);
    SuggestionWindow *popup = f.currentSuggestionWindow;
    ASSERT_EQ(popup->optionList->ListCount(), 2);
    int x = 0, y = 0;
    f.XYAtCharPos(f.CaretPos(), x, y);
    EXPECT_EQ(f.lastPopupX, x);
    // The popup opens one text height below the caret's position.
    EXPECT_EQ(f.lastPopupY, y + f.TextHeight());
    // Picks the second option, "private". The caret then stands after it, at 2 + 7 = 9.
    popup->optionList_CellClick(1, 0, 0, 0);
    EXPECT_EQ(f.Text(), QStringLiteral("x private"));
    EXPECT_EQ(f.currentSuggestionWindow, nullptr);
    EXPECT_EQ(f.CaretPos(), 9);
}

TEST(FieldCompletion, KeysThePopupPassesBackGoThroughTheKeyDecision)
{
    CompletingField f(QStringLiteral("x pri"), {"print", "private"});
    f.caretToEnd();
    f.AutocompleteManual();
    ASSERT_TRUE(f.currentSuggestionWindow);
    f.currentSuggestionWindow->optionList_KeyDown(QStringLiteral("n"));
    // The letter reaches the text although the popup handled the key, and the popup stays open, as
    // the check below needs.
    EXPECT_EQ(f.Text(), QStringLiteral("x prin"));
    {
        // With Command held the key is left to the framework: nothing typed.
        Keys held({Keyboard::KeyCommand});
        ASSERT_TRUE(f.currentSuggestionWindow);
        f.currentSuggestionWindow->optionList_KeyDown(QStringLiteral("t"));
    }
    EXPECT_EQ(f.Text(), QStringLiteral("x prin"));
}

TEST(FieldCompletion, WhatIsReplacedNeverReachesBeforeTheWord)
{
    struct Case {
        QString text;
        int caret, selLength;
        QString chosen;
        bool standardCase;
        QString result;
    } cases[] = {
        {"doc.sec", 7, 0, "sections", true, "doc.sections"},
        {"doc.", 4, 0, "sections", true, "doc.sections"},        // an empty component: whole option
        {"a docsecxyz", 8, 0, "docSections", true, "a docSectionsxyz"}, // caret inside a word
        {"a doc.sxyz", 7, 0, "sections", false, "a doc.sectionsxyz"},
        {"ab cd", 3, 2, "zz", true, "ab zz"},                    // a selection: replaced whole
        {"ab", 2, 0, "", true, "ab"},                            // an empty choice inserts nothing
    };
    for (const Case &c : cases) {
        CompletingField f(c.text, {"sections"});
        f.AutocompleteAppliesStandardCase = c.standardCase;
        f.changeSelection(c.caret, c.selLength);
        // Called directly, without a popup. In "a docsecxyz" with the caret at 8, "docsec" is
        // replaced and the "xyz" after the caret stays.
        f.AutocompleteOptionSelected(c.chosen);
        EXPECT_EQ(f.Text(), c.result) << c.text.toStdString();
    }
    CompletingField dot(QStringLiteral("x ."), {"sections"});
    dot.caretToEnd();
    dot.AutocompleteManual();
    EXPECT_TRUE(dot.asked.isEmpty()); // a lone "." asks nothing
    EXPECT_EQ(dot.currentSuggestionWindow, nullptr);
}

TEST(FieldCompletion, ACompletedWordOnABlockEndLineIsReindented)
{
    CompletingField f(QStringLiteral("\tif {\n\t\tx\n\t\t} el"), {"else"});
    auto d = std::make_shared<HighlightDefinition>();
    d->addBlockStartMarker(QStringLiteral("\\{"), 1);
    d->addBlockEndMarker(QStringLiteral("\\}"));
    f.setSyntaxDefinition(d);
    // The block flags are set by hand here, so the test doesn't depend on highlighting having run.
    f.Lines().getLine(0)->isBlockStart = true;
    f.caretToEnd();
    f.Lines().getLine(2)->isBlockEnd = true;
    f.AutocompleteManual();
    // "else" is the only option, so it goes in without a popup. The closing line then loses one of
    // its two tabs to match the single tab of the line that opens the block.
    EXPECT_EQ(f.Text(), QStringLiteral("\tif {\n\t\tx\n\t} else"));
    EXPECT_EQ(f.CaretPos(), f.TextLength());
}
