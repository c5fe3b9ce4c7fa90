/*
 * Shows the rows of the shared gStats as a table, with buttons that gather them again for the
 * current document. Gathering fills gStats and then refreshes this window, and update copies the
 * rows into the list. A click on a heading reorders gStats itself and refills the list from it, so
 * the array and the list stay in step. The window's bounds and open state are kept in shared
 * variables as it opens and closes.
 */
#include "src/statistics/StatsDialog.h"

#include "src/shared/ApplicationServices.h"
#include "src/document/docWindow.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/SharedTables.h"
#include "src/statistics/Statistics.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/Strings.h"
#include "platform/ui/Accessible.h"
#include "platform/ui/BevelButton.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/SingleWindow.h"

#include <utility>

using namespace GlobalsModule;

namespace {

// The column numbers here must match the order of the headings in statList_Open and of the cells
// in cellsOf; column 0, the title, is compared separately.
int valueOf(const StatsClass &row, int column)
{
    switch (column) {
    case 1: return row.chars;
    case 2: return row.words;
    case 3: return row.lines;
    case 4: return row.sentences;
    case 5: return row.pages;
    default: return 0;
    }
}

// True when a must move below b. Titles run from A to Z and figures from largest to smallest, and
// option reverses both: with words 10 before 25, column 2 asks for a swap normally but not with
// option. Equal rows never ask for one, so they keep their order and the sort can end.
bool outOfOrder(const StatsClass &a, const StatsClass &b, int column, bool option)
{
    if (column == 0) {
        const int order = a.name.compare(b.name, Qt::CaseInsensitive);
        return option ? order < 0 : order > 0;
    }
    if (column < 1 || column > 5)
        return false;
    return option ? valueOf(b, column) < valueOf(a, column) : valueOf(a, column) < valueOf(b, column);
}

// Index of the first row with this name, ignoring case, or -1, which makes the moving loops in
// moveStatsToTop do nothing.
int firstNamed(const QString &name)
{
    for (int i = 0; i < gStats.size(); ++i) {
        if (gStats[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

StatsDialog &StatsDialog::get() { return singleWindow<StatsDialog>(); }

StatsDialog *StatsDialog::existing() { return openSingleWindow<StatsDialog>(); }

StatsDialog::StatsDialog()
{
    applyLayout({.Title = QStringLiteral("Stats2"), .Width = 400, .Height = 134, .MinWidth = 300, .MinHeight = 100,
                 .Kind = WindowKind::FloatingPalette, .Visible = false});
    statList = add<ListBox>({.Name = QStringLiteral("statList"), .Left = -1, .Top = -1, .Width = 400, .Height = 105,
                             .LockLeft = true, .LockTop = true, .LockRight = true, .LockBottom = true});
    statList->setColumnCount(6);
    statList->setHasHeading(true);
    statList->setColumnWidths(QStringLiteral("40%,12%,12%,12%,12%, 12%"));
    statList->setTextFont(QStringLiteral("SmallSystem"));
    statList->setTextSize(0);
    Accessible::describeAsTable(*statList);
    ON_EVENT(statList, Open);
    ON_EVENT(statList, SortColumn);
    updateButton = add<BevelButton>({.Name = QStringLiteral("updateButton"), .Left = 7, .Top = 110, .Width = 85,
                                     .Height = 18, .LockLeft = true, .LockBottom = true});
    updateButton->setCaption(QStringLiteral("Update Brief"));
    ON_EVENT(updateButton, Action);
    updateAllButton = add<BevelButton>({.Name = QStringLiteral("updateAllButton"), .Left = 105, .Top = 110,
                                        .Width = 150, .Height = 18, .LockLeft = true, .LockBottom = true});
    updateAllButton->setCaption(QStringLiteral("Update for All Sections"));
    ON_EVENT(updateAllButton, Action);
}

void StatsDialog::statList_Open()
{
    const char *const headings[] = {"Section Title", "Chars", "Words", "Paras", "Sentences", "Pages"};
    for (int c = 0; c < 6; ++c) {
        statList->setHeading(c, QString::fromLatin1(headings[c]));
        if (c > 0)
            statList->setColumnAlignment(c, ListBox::AlignRight);
    }
}

bool StatsDialog::statList_SortColumn(int column)
{
    sortColumns(column);
    return true;
}

void StatsDialog::updateButton_Action()
{
    if (docWindow *doc = gCurrentDoc.get()) {
        Statistics::gatherStats(*doc, false);
        return;
    }
    // With no document, one blank row is left; update then clears the list and, having nothing to
    // gather from, leaves it empty.
    gStats.resize(1);
    gStats[0] = StatsClass();
    update();
}

void StatsDialog::updateAllButton_Action()
{
    if (docWindow *doc = gCurrentDoc.get()) {
        Statistics::gatherStats(*doc, true);
        return;
    }
    gStats.resize(1);
    gStats[0] = StatsClass();
    update();
}

void StatsDialog::Event_Open()
{
    if (!gStatsWindowPos.isEmpty()) {
        // The fields are left, top, width and height, in the order savePosition writes them.
        const auto field = [](int n) { return int(Val(NthField(gStatsWindowPos, QStringLiteral(","), n))); };
        setBounds(field(1), field(2), field(3), field(4));
    }
    // Runs after the stored bounds are applied, so that it works on the restored size and not on
    // the layout's.
    if (ApplicationServices *application = ApplicationServices::current())
        application->adjustWindowSize(*this);
    gStatsWindowOpen = true;
}

void StatsDialog::Event_Close()
{
    savePosition();
    gStatsWindowOpen = false;
}

void StatsDialog::savePosition()
{
    gStatsWindowPos = QStringLiteral("%1,%2,%3,%4").arg(Left()).arg(Top()).arg(Width()).arg(Height());
}

QStringList StatsDialog::cellsOf(const StatsClass &row)
{
    // The three parts format positive, negative and zero values, so a count of 0 shows as a dash.
    const QString pattern = QStringLiteral(",###;,###;\\-");
    return {row.name,
            Format(row.chars, pattern),
            Format(row.words, pattern),
            Format(row.lines, pattern),
            Format(row.sentences, pattern),
            Format(row.pages, pattern)};
}

void StatsDialog::addRow(const StatsClass &row)
{
    statList->AddRow(cellsOf(row));
}

// Expects gStats as gathered, with the selection first and the total last, and shows the total
// second: with five rows the list takes 0, 4, 1, 2, 3.
void StatsDialog::update()
{
    statList->DeleteAllRows();
    const int n = int(gStats.size()) - 1;
    if (n < 0)
        return;
    // A single row stands for figures not gathered yet. Gathering refreshes this window itself,
    // hence the return without adding rows.
    if (n == 0) {
        if (docWindow *doc = gCurrentDoc.get())
            Statistics::gatherStats(*doc, false);
        return;
    }
    addRow(gStats[0]);
    addRow(gStats[n]);
    for (int i = 1; i < n; ++i)
        addRow(gStats[i]);
    boldSpecialItems();
    fitColumns();
    Accessible::update(*statList);
}

// Bolds the two summary rows and the first row titled like the section chosen in the current
// document. It has to run after the list is filled, since it works on list rows and not on gStats.
void StatsDialog::boldSpecialItems()
{
    if (statList->ListCount() < 2)
        return;
    auto boldRow = [this](int row) {
        for (int c = 0; c < 6; ++c)
            statList->setCellBold(row, c, true);
    };
    boldRow(0);
    boldRow(1);
    docWindow *doc = gCurrentDoc.get();
    if (!doc)
        return;
    const int r = doc->topicsList->ListIndex();
    if (r < 0 || r + 1 >= doc->theText.size())
        return;
    // List rows count from 0 and sections from 1, so topic row 0 is section 1.
    const QString &name = doc->theText[r + 1].name;
    for (int row = 0; row < statList->ListCount(); ++row) {
        if (statList->Cell(row, 0).compare(name, Qt::CaseInsensitive) == 0) {
            boldRow(row);
            return;
        }
    }
}

void StatsDialog::swapStats(int a, int b)
{
    std::swap(gStats[a], gStats[b]);
}

// A bubble sort over rows 1 to n that leaves row 0 where it is. Each pass settles one more row at
// the end, so the next stops one earlier, and a pass without an exchange ends it. The total is
// sorted along with the sections and is pulled out afterwards by moveStatsToTop.
void StatsDialog::sortColumns(int column)
{
    const bool option = Keyboard::AsyncOptionKey();
    const int n = int(gStats.size()) - 1;
    for (int pass = 1; n >= 1; ++pass) {
        bool exchanged = false;
        for (int j = 1; j <= n - pass; ++j) {
            if (outOfOrder(gStats[j], gStats[j + 1], column, option)) {
                swapStats(j, j + 1);
                exchanged = true;
            }
        }
        if (!exchanged)
            break;
    }
    moveStatsToTop();
}

void StatsDialog::moveStatsToTop()
{
    const int selection = firstNamed(QStringLiteral("Selection"));
    // Swapping neighbours step by step, rather than once with the target, shifts the rows passed
    // over down by one and keeps their sorted order.
    for (int k = selection; k >= 1; --k)
        swapStats(k, k - 1);
    // Looked up only after the selection has moved, since that move can shift the total. It stops
    // at index 1: from index 3 it swaps with 2 and then with 1.
    const int total = firstNamed(QStringLiteral("All Sections"));
    for (int k = total; k >= 2; --k)
        swapStats(k, k - 1);
    statList->DeleteAllRows();
    // Rows are added straight in array order, not through update, which would take the last row
    // for the total although it now stands second.
    for (const StatsClass &row : std::as_const(gStats))
        addRow(row);
    boldSpecialItems();
    fitColumns();
}

// Gives each figure column the width its contents need and leaves the rest to the title column. It
// must follow the filling and bolding of the rows, as both can affect the measured widths.
void StatsDialog::fitColumns()
{
    // The section titles keep at least this much room beside the figures.
    constexpr int kTitleRoom = 120;
    QStringList widths{QStringLiteral("*")};
    int figures = 0;
    for (int c = 1; c < statList->ColumnCount(); ++c) {
        const int width = statList->ColumnWidthToFit(c);
        widths.append(QString::number(width));
        figures += width;
    }
    statList->setColumnWidths(widths.join(QLatin1Char(',')));
    // The list is a pixel wider than the window and its scroll bar takes from the columns.
    const int wanted = figures + kTitleRoom + 20;
    // The window is only ever widened here. Figures totalling 300 want 300 + 120 + 20 = 440, so a
    // window 400 wide grows to 440, while one already 500 wide stays as it is.
    if (Width() < wanted) {
        setWidth(wanted);
        if (ApplicationServices *application = ApplicationServices::current())
            application->adjustWindowSize(*this);
    }
}
