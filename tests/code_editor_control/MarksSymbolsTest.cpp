/*
 * Checks the marks a field keeps beside its text (bookmarks, line icons, highlighted ranges), then
 * its symbol lookups, then the bar that shows the current symbol. The symbol test sets the block
 * flags on the lines by hand and enters names through a helper that fills both the line's table
 * and the field's, because the lookups combine the two. The bar tests need no field: they paint
 * into a recorder and compare the recorded calls. Painting also measures the bar's areas, so a
 * test that presses the mouse has to repaint first.
 */
#include "FieldTestSupport.h"

#include "src/code_editor_control/SymbolBar.h"
#include "src/code_editor_engine/text/CharSelection.h"

#include "platform/graphics/Picture.h"
#include "platform/testing/TestResponder.h"
#include "platform/ui/menus/MenuItem.h"

namespace {

// Enters a symbol in the two places the lookups read: the line's own table holds the column within
// that line, the field's table leads from the name to the line. The absolute offset is then the
// line's start plus the column. The line must exist, since its pointer is used unchecked.
void declare(CodeEditField &f, int line, const QString &name, int column, const QString &type)
{
    const TextLinePtr tl = f.Lines().getLine(line);
    // Created only when absent, so a second symbol on the same line joins the first instead of
    // replacing the table.
    if (!tl->LineSymbols)
        tl->LineSymbols = std::make_shared<LineSymbolTable>();
    tl->LineSymbols->setValue(name, DocumentSymbol(name, column, type));
    if (!f.CurrentDocumentSymbols)
        f.CurrentDocumentSymbols.emplace();
    // The entry holds the line object and not its number, so it needs no renumbering when lines
    // are inserted above.
    f.CurrentDocumentSymbols->setValue(name, tl);
}

} // namespace

TEST(FieldMarks, BookmarksStaySortedAndUnmovedWhileIconsMoveWithTheirLines)
{
    TestField f(QStringLiteral("0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11"));
    f.AddBookmark(7);
    f.AddBookmark(2);
    f.AddBookmark(5);
    f.AddBookmark(5);
    // The second 5 is not stored again, and the order is by line number, not by time of adding.
    EXPECT_EQ(f.BookmarkList(), (std::vector<int>{2, 5, 7}));
    f.ClearBookmark(4); // not there: nothing
    f.ClearBookmark(5);
    EXPECT_EQ(f.BookmarkList(), (std::vector<int>{2, 7}));
    f.AddBookmark(-1);
    // Line numbers are not checked against the text: -1 is accepted and sorts to the front.
    EXPECT_TRUE(f.LineHasBookmark(-1));
    EXPECT_EQ(f.BookmarkList().front(), -1);

    auto icon = std::make_shared<Picture>(9, 9);
    f.setLineIcon(10, icon);
    f.AddBookmark(10);
    f.Insert(0, QStringLiteral("a\nb\nc\n"));
    EXPECT_TRUE(f.LineHasBookmark(10));
    EXPECT_EQ(f.LineIcon(10), nullptr);
    EXPECT_EQ(f.LineIcon(13), icon);
    EXPECT_EQ(f.LineIcon(99), nullptr);
    f.setLineIcon(99, icon); // outside the table: nothing
    EXPECT_EQ(f.LineIcon(99), nullptr);

    // A second icon, so that clearing is checked on a freshly set one and on the one that moved.
    f.setLineIcon(1, icon);
    f.ClearLineIcons();
    EXPECT_EQ(f.LineIcon(1), nullptr);
    EXPECT_EQ(f.LineIcon(13), nullptr);

    // A new text drops the icons with their lines; bookmarks and ranges stay.
    f.setLineIcon(2, icon);
    f.HighlightCharacterRange(0, 3, Color(1, 2, 3), false);
    f.setText(QStringLiteral("x\ny\nz"));
    EXPECT_EQ(f.LineIcon(2), nullptr);
    // Bookmark 10 outlives a text of only three lines.
    EXPECT_TRUE(f.LineHasBookmark(10));
    EXPECT_EQ(f.HighlightedRanges().SelectionCount(), 1);
    f.ClearBookmarks();
    EXPECT_TRUE(f.BookmarkList().empty());
}

TEST(FieldMarks, HighlightedRangesAreCutAtTheEndAndClearedByEdits)
{
    TestField f(QStringLiteral("0123456789\n012345678")); // 20 characters
    // An empty range and one that starts at the text's end, offset 20, both add nothing.
    f.HighlightCharacterRange(0, 0, Color(9, 9, 9), false);
    f.HighlightCharacterRange(20, 3, Color(9, 9, 9), false);
    EXPECT_EQ(f.HighlightedRanges().SelectionCount(), 0);
    f.HighlightCharacterRange(15, 100, Color(200, 0, 0), true);
    ASSERT_EQ(f.HighlightedRanges().SelectionCount(), 1);
    const auto &range = f.HighlightedRanges().ranges().front();
    EXPECT_EQ(range->offset, 15);
    EXPECT_EQ(range->length(), 5);
    EXPECT_EQ(range->StartLine, 1);
    EXPECT_EQ(range->EndLine, 1);
    EXPECT_TRUE(range->Rounded);
    EXPECT_FALSE(range->LosesFocus);
    f.HighlightCharacterRange(2, 12, Color(0, 0, 200), false);
    EXPECT_EQ(f.HighlightedRanges().ranges().back()->StartLine, 0);
    EXPECT_EQ(f.HighlightedRanges().ranges().back()->EndLine, 1);

    f.ClearHighlightedRangesOnTextChange = false;
    f.Insert(0, QStringLiteral("x"));
    EXPECT_GT(f.HighlightedRanges().SelectionCount(), 0);
    f.ClearHighlightedRangesOnTextChange = true;
    f.Insert(0, QStringLiteral("x"));
    EXPECT_EQ(f.HighlightedRanges().SelectionCount(), 0);
}

TEST(FieldSymbols, AbsoluteCopiesAndTheClimbingRule)
{
    // 0 "class A"   1 "{"   2 "  def m {"   3 "    x"   4 "    if {"   5 "      y"   6 "    }"
    // 7 "  }"   8 "}"   9 "z"
    TestField f(QStringLiteral("class A\n{\n  def m {\n    x\n    if {\n      y\n    }\n  }\n}\nz"));
    // Before the first declaration there is no table, and the answer is no value rather than an
    // empty dictionary.
    EXPECT_EQ(f.DocumentSymbols(), std::nullopt);
    EXPECT_EQ(f.SymbolCount(), 0);
    EXPECT_EQ(f.CaretSymbol(), std::nullopt);
    for (int i = 0; i < f.Lines().Count(); ++i) {
        const QString line = f.GetLine(i);
        f.Lines().getLine(i)->isBlockStart = line.contains(QLatin1Char('{'));
        f.Lines().getLine(i)->isBlockEnd = line.contains(QLatin1Char('}'));
    }
    declare(f, 0, QStringLiteral("A"), 6, QStringLiteral("class"));
    declare(f, 2, QStringLiteral("m"), 6, QStringLiteral("method"));
    const int line2 = f.CharPosAtLineNum(2);

    const auto all = f.DocumentSymbols();
    ASSERT_TRUE(all);
    EXPECT_EQ(all->Count(), 2);
    EXPECT_EQ(all->Value(QStringLiteral("m")), DocumentSymbol("m", line2 + 6, "method"));
    EXPECT_EQ(f.SymbolCount(), 2);

    struct Case {
        int line;
        const char *name; // nullptr: none
    } cases[] = {{0, "A"}, {1, "A"}, {2, "m"}, {3, "m"}, {4, "m"}, {5, "m"}, {6, "m"}, {7, "m"}, {8, "A"},
                 {9, nullptr}, {42, nullptr}};
    for (const Case &c : cases) {
        const auto s = f.SymbolAtLine(c.line);
        if (!c.name) {
            EXPECT_EQ(s, std::nullopt) << c.line;
            continue;
        }
        ASSERT_TRUE(s) << c.line;
        EXPECT_EQ(s->Name, QString::fromUtf8(c.name)) << c.line;
    }
    EXPECT_EQ(f.SymbolAtLine(3)->Offset, line2 + 6);
    f.setCaretPos(f.CharPosAtLineNum(5));
    EXPECT_EQ(f.CaretSymbol()->Name, QStringLiteral("m"));

    // A name that left its line is skipped; the copies are fresh.
    f.Lines().getLine(2)->LineSymbols->Remove(QStringLiteral("m"));
    // The field's table still lists "m"; the count drops because the line's own table no longer
    // has it.
    EXPECT_EQ(f.DocumentSymbols()->Count(), 1);
    auto copy = f.SymbolAtLine(0);
    copy->Offset = 999;
    EXPECT_EQ(f.SymbolAtLine(0)->Offset, 6);
}

// --- Symbol bar -------------------------------------------------------------------------------

namespace {

QList<RecordingGraphics::Call> stringsDrawn(const RecordingGraphics &g)
{
    return g.callsNamed(QStringLiteral("DrawString"));
}

} // namespace

TEST(SymbolBar, PaintsTheInfoTheSymbolAndTheVersion)
{
    SimpleEditFieldControls bar;
    RecordingGraphics g(300, 20, 7, 12, 9);
    bar.repaint(g);
    auto strings = stringsDrawn(g);
    ASSERT_GE(strings.size(), 3);
    EXPECT_EQ(strings[0].text, QStringLiteral("1:0"));
    EXPECT_EQ(strings[0].args[0], 5);
    EXPECT_EQ(strings[0].args[1], 13); // int((20 + 9) / 2 - 1)
    // The version is drawn last and right-aligned: 3 characters of 7 pixels and a margin of 2 put
    // it at 277.
    EXPECT_EQ(strings.back().text, QStringLiteral("1.6"));
    EXPECT_EQ(strings.back().args[0], 300 - 21 - 2);
    EXPECT_EQ(strings.back().color, Color(136, 136, 136));
    // Three characters of 7 pixels plus 10, with the text starting at 5.
    EXPECT_EQ(bar.SelectionInfoWidth, 31);
    for (const auto &call : g.callsNamed(QStringLiteral("DrawPicture")))
        EXPECT_EQ(call.args[0], 0); // only the background, no symbol icon

    bar.setTextSelectionInfo(QStringLiteral("12:40-3"));
    bar.text = QStringLiteral("run");
    bar.setCurrentSymbol(DocumentSymbol("run", 10, "Method"));
    // The recorder keeps earlier calls, so without this the indices below would hit the first
    // painting.
    g.clearCalls();
    bar.repaint(g);
    EXPECT_EQ(bar.SelectionInfoWidth, 7 * 7 + 10);
    const auto lines = g.callsNamed(QStringLiteral("DrawLine"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].args[0], 59);
    EXPECT_EQ(lines[0].color, Color(204, 204, 204));
    // The symbol area covers 5 pixels, the 11-pixel icon, 4 pixels, the text and 5 pixels.
    EXPECT_EQ(bar.SymbolsWidth, 5 + 11 + 4 + 21 + 5);
    // 59 + 46 = 105, the separator at the right end of the symbol area.
    EXPECT_EQ(lines[1].args[0], 59 + bar.SymbolsWidth);
    const auto pictures = g.callsNamed(QStringLiteral("DrawPicture"));
    ASSERT_FALSE(pictures.isEmpty());
    EXPECT_EQ(pictures.back().args[0], 64);
    EXPECT_EQ(pictures.back().args[1], 4); // int((20 - 11) / 2)
    strings = stringsDrawn(g);
    EXPECT_EQ(strings[1].text, QStringLiteral("run"));
    EXPECT_EQ(strings[1].args[0], 64 + 11 + 4);
    // Measured afresh: a shorter name narrows the area again.
    bar.text = QStringLiteral("r");
    bar.repaint(g);
    EXPECT_EQ(bar.SymbolsWidth, 5 + 11 + 4 + 7 + 5);
}

TEST(SymbolBar, IconsByType)
{
    SimpleEditFieldControls bar;
    // Mixed spellings show that the type is matched without regard to case.
    const std::pair<QString, Color> cases[] = {{"class", Color(147, 147, 192)},
                                               {"METHOD", Color(130, 163, 213)},
                                               {"Property", Color(136, 136, 136)}};
    for (const auto &[type, colour] : cases) {
        const auto icon = bar.ImageForSymbol(type);
        EXPECT_EQ(icon->Width(), 11);
        EXPECT_EQ(icon->Height(), 11);
        const Color corner = icon->Pixel(0, 0);
        EXPECT_NEAR(corner.Red, colour.Red, 8) << type.toStdString();
        EXPECT_NEAR(corner.Green, colour.Green, 8) << type.toStdString();
        EXPECT_NEAR(corner.Blue, colour.Blue, 8) << type.toStdString();
        // Compares the pointers, not the pixels.
        EXPECT_NE(bar.ImageForSymbol(type), icon); // new on every call
    }
}

TEST(SymbolBar, TheMenuListsSymbolsInTextOrderAndReportsTheChoice)
{
    SimpleEditFieldControls bar;
    RecordingGraphics g(300, 20, 7, 12, 9);
    bar.text = QStringLiteral("B");
    // Sets the two widths from which the presses below take their positions.
    bar.repaint(g);
    QStringList selected;
    bar.SymbolSelected = [&](const DocumentSymbol &s) { selected << s.Name; };
    EXPECT_FALSE(bar.Event_MouseDown(bar.SelectionInfoWidth + 2, 5)); // no host answer
    // Entered out of text order, so the rows can only come out as 0, 50, 60, 90 by sorting on the
    // offset.
    bar.GetSymbols = [] {
        Dictionary<QString, DocumentSymbol> d;
        d.setValue("m2", DocumentSymbol("m2", 90, "Method"));
        d.setValue("B", DocumentSymbol("B", 50, "class"));
        d.setValue("m1", DocumentSymbol("m1", 60, "method"));
        d.setValue("A", DocumentSymbol("A", 0, "class"));
        return std::optional(d);
    };
    // One pixel left of the symbol area, then one past its right edge: neither press is taken.
    EXPECT_FALSE(bar.Event_MouseDown(bar.SelectionInfoWidth - 1, 5));
    EXPECT_FALSE(bar.Event_MouseDown(bar.SelectionInfoWidth + bar.SymbolsWidth + 1, 5));

    TestResponder responder;
    QStringList rows;
    QList<bool> checks;
    int icons = 0;
    int menuX = -1, menuY = -1;
    // Runs while the menu is open, so the rows are copied out here; item 2, counted from 0, is
    // "m1".
    responder.onRequest([&](ModalRequest &r) {
        menuX = r.menuX;
        menuY = r.menuY;
        for (const auto &row : r.menu->children()) {
            rows << row->Text();
            checks << row->Checked();
            icons += row->Icon() ? 1 : 0;
        }
        r.chosen = r.menu->Item(2);
    });
    EXPECT_TRUE(bar.Event_MouseDown(bar.SelectionInfoWidth, 5)); // the edge counts as inside
    EXPECT_EQ(rows, (QStringList{"A", "B", "    m1", "    m2"}));
    // No current symbol was set, so the check mark follows the bar's text, "B".
    EXPECT_EQ(checks, (QList<bool>{false, true, false, false}));
    EXPECT_EQ(icons, 4);
    // At the symbol area's top left corner (the bar lies in no window here).
    EXPECT_EQ(menuX, bar.Left() + bar.SelectionInfoWidth);
    EXPECT_EQ(menuY, bar.Top());
    // The host receives the plain name, without the four blanks that indent a method's row.
    EXPECT_EQ(selected, QStringList{"m1"});
    ASSERT_TRUE(bar.currentSymbol());
    EXPECT_EQ(bar.currentSymbol()->Offset, 60);

    responder.cancel();
    EXPECT_TRUE(bar.showSymbolMenu()); // dismissed: still handled, nothing changes
    EXPECT_EQ(selected, QStringList{"m1"});
    EXPECT_EQ(bar.currentSymbol()->Name, QStringLiteral("m1"));
}
