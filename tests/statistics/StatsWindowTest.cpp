/*
 * Checks the statistics window from gathering to closing: gatherStats fills gStats and the
 * window's table, and toggleStatistics or the toolbar button opens, refreshes or closes it. The
 * two lists are ordered differently: gStats holds the total last, while the table shows it second,
 * under the selection, so an index into one does not fit the other. Most figures rest on one set
 * of three short sections at 250 words per page. Later tests cover sorting, saved bounds, and the
 * keys and commands that close the window without closing the document.
 */
#include "StatisticsTestSupport.h"

#include "src/shared/RecentAndWindows.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/SharedTables.h"
#include "src/toolbar/OVToolbarButton.h"

#include "platform/graphics/FontTable.h"
#include "platform/testing/KeyPress.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/menus/Menus.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeWidget>
#include <QKeyEvent>
#include <QWidget>

using GlobalsModule::gStats;

namespace {

const QChar CR(13);

// "Alpha": 3 words, 2 paragraphs, 2 sentences; "beta": 1 word; "Gamma": 5 words.
QStringList names() { return {QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("Gamma")}; }
// Matched to names() by position. The lengths are 15 (8 + 1 + 5 + 1, returns included), 4 and 9,
// which gives the total of 28 characters seen in the tests below; the words are 3 + 1 + 5 = 9. A
// change here shifts the expected rows in several tests.
QStringList texts()
{
    return {QStringLiteral("One two.") + CR + QStringLiteral("Three") + CR, QStringLiteral("solo"),
            QStringLiteral("a b c d e")};
}

} // namespace

TEST_F(StatisticsTest, ACurrentSectionGatheringShowsSelectionTotalAndTheSection)
{
    docWindow *w = documentWith(names(), texts());
    // Only section 1 gets its record beforehand, so the gathering has to find the figures of the
    // other two by itself for the total to be right.
    Statistics::loadInfo(*w, 1);
    w->topicsList->setListIndex(0);
    // Nine characters are selected, but the return at the end is trimmed off, so the selection's
    // row says 8.
    select(w, 0, 9); // "One two." and the return
    Statistics::gatherStats(*w, false);

    ASSERT_EQ(rowNames(), (QStringList{"Selection", "Alpha", "All Sections"}));
    EXPECT_EQ(gStats[0].chars, 8) << "the selection's characters are trimmed";
    EXPECT_EQ(gStats[0].words, 2);
    // 2 words of 250 are less than a page and give 0 here, which the table shows as a dash; an
    // all-sections gathering would give 1.
    EXPECT_EQ(gStats[0].pages, 0) << "a current-section gathering drops the fraction";
    EXPECT_EQ(gStats[1].chars, 15) << "the section's characters are not";
    EXPECT_EQ(gStats[1].words, 3);
    // Only Alpha had a record: the total counts every column of "beta" and "Gamma" too.
    EXPECT_EQ(gStats[2].chars, 15 + 4 + 9);
    EXPECT_EQ(gStats[2].words, 3 + 1 + 5);
    EXPECT_EQ(gStats[2].lines, 2 + 1 + 1);
    EXPECT_EQ(gStats[2].sentences, 2 + 1 + 1);
    // Pages are rounded up for each section and then added: 1 + 1 + 1 = 3. Dividing the 9 words of
    // the total by 250 would give 1 instead.
    EXPECT_EQ(gStats[2].pages, 3);

    EXPECT_EQ(GlobalsModule::gCurrentDoc.get(), w);
    StatsDialog *window = StatsDialog::existing();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->Title(), QLatin1Char('"') + w->Title() + QStringLiteral("\" Statistics"));
    // The table moves the total above the section, though gStats holds it last.
    EXPECT_EQ(tableRows(), (QStringList{"Selection|8|2|1|2|-", "All Sections|28|9|4|4|3", "Alpha|15|3|2|2|1"}));
    EXPECT_EQ(boldRows(), (QList<int>{0, 1, 2}));
}

// A novel of 100,284 words: every figure of the table shows whole in its column (right-aligned,
// so a column too narrow would cut its first digits), and the section titles keep room beside
// them. The ctest run repeats this at twice the scale.
TEST_F(StatisticsTest, TheTableShowsEveryFigureWhole)
{
    QStringList names;
    QStringList texts;
    // Four chapters of 25,071 words each add up to 100,284, a figure wide enough to test the
    // column and one with a thousands separator.
    for (const int words : {25071, 25071, 25071, 25071}) {
        names.append(QStringLiteral("Chapter %1: The Long Way Round").arg(names.size() + 1));
        QString text;
        // Every twelfth word ends a sentence and a paragraph, so the sentence and paragraph
        // columns hold large figures as well.
        for (int i = 0; i < words; ++i)
            text += i % 12 == 11 ? QStringLiteral("ended.") + CR : QStringLiteral("wordy ");
        texts.append(text);
    }
    docWindow *w = documentWith(names, texts);
    w->topicsList->setListIndex(0);
    Statistics::gatherStats(*w, true);
    StatsDialog *window = StatsDialog::existing();
    ASSERT_TRUE(window);
    // Row 1 is the total and column 2 the words. Checking it first makes sure the widths below are
    // measured against the large figures.
    ASSERT_EQ(window->statList->Cell(1, 2), "100,284");
    // The list's widget may be the tree itself or may hold it as a child, so both are tried.
    auto *tree = qobject_cast<QTreeWidget *>(window->statList->qtWidget());
    if (!tree)
        tree = window->statList->qtWidget()->findChild<QTreeWidget *>();
    ASSERT_TRUE(tree);
    const int padding = 3; // the list's room between a cell's right edge and its text
    // Column 0 holds the titles, not figures, and has its own check below.
    for (int c = 1; c < 6; ++c) {
        const int room = tree->header()->sectionSize(c) - padding;
        for (int r = 0; r < window->statList->ListCount(); ++r) {
            const QString cell = window->statList->Cell(r, c);
            // The font is built for each cell because bold rows, the total among them, can need
            // more width than plain ones.
            const QFont font = FontTable::font(window->statList->TextFont(), window->statList->TextSize(),
                                               window->statList->CellBold(r, c), false, false);
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(cell), room)
                << "row " << r << " column " << c << ": " << cell.toStdString();
        }
    }
    EXPECT_GE(tree->header()->sectionSize(0), 100) << "the titles keep room";
    // Widening the columns for the figures must not push the last one out of view, so the sum of
    // all six is held to the viewport's width.
    int shown = 0;
    for (int c = 0; c < 6; ++c)
        shown += tree->header()->sectionSize(c);
    EXPECT_LE(shown, tree->viewport()->width()) << "no column runs out of the list";
}

TEST_F(StatisticsTest, WithNoSectionSelectedTheSectionRowIsADash)
{
    docWindow *w = documentWith(names(), texts());
    Statistics::gatherStats(*w, false);
    // Without a current section there is no selection to count, yet the total still covers all
    // three sections. The third row is kept as dashes, so the table has three rows either way, but
    // that row is not bold.
    EXPECT_EQ(tableRows(), (QStringList{"Selection|-|-|-|-|-", "All Sections|28|9|4|4|3", "-|-|-|-|-|-"}));
    EXPECT_EQ(boldRows(), (QList<int>{0, 1}));
}

TEST_F(StatisticsTest, AnAllSectionsGatheringListsEverySectionAndTheirSum)
{
    docWindow *w = documentWith(names(), texts());
    w->topicsList->setListIndex(1);
    // The four characters are the whole of "solo", one word.
    select(w, 0, 4);
    Statistics::gatherStats(*w, true);

    ASSERT_EQ(rowNames(), (QStringList{"Selection", "Alpha", "beta", "Gamma", "All Sections"}));
    EXPECT_EQ(gStats[0].pages, 1) << "an all-sections gathering rounds the selection's pages up";
    StatsClass sum;
    for (int i = 1; i <= 3; ++i) {
        // No loadInfo call came before, so the gathering itself must have made these records.
        ASSERT_TRUE(w->theText[i].info) << "records are made where missing";
        sum.chars += gStats[i].chars;
        sum.words += gStats[i].words;
        sum.lines += gStats[i].lines;
        sum.sentences += gStats[i].sentences;
        sum.pages += gStats[i].pages;
    }
    EXPECT_EQ(gStats[4].chars, sum.chars);
    EXPECT_EQ(gStats[4].words, sum.words);
    EXPECT_EQ(gStats[4].words, 9);
    EXPECT_EQ(gStats[4].lines, sum.lines);
    EXPECT_EQ(gStats[4].sentences, sum.sentences);
    EXPECT_EQ(gStats[4].pages, 3);
    EXPECT_EQ(tableRows(), (QStringList{"Selection|4|1|1|1|1", "All Sections|28|9|4|4|3", "Alpha|15|3|2|2|1",
                                        "beta|4|1|1|1|1", "Gamma|9|5|1|1|1"}));
    // These are rows of the table, not of gStats: with the total at row 1, Alpha is row 2 and
    // "beta" row 3.
    EXPECT_EQ(boldRows(), (QList<int>{0, 1, 3})) << "the current section \"beta\" is bold";
}

TEST_F(StatisticsTest, AGatheringCountsEditsEvenAfterTheInfoLineWasRedrawn)
{
    docWindow *w = documentWith(names(), texts());
    w->topicsList->setListIndex(1);
    w->wpText->setSelStart(4);
    w->wpText->setSelText(QStringLiteral(" and more"));
    w->OkayToDrawInfo = true;
    // Drawing the info line clears the changed flag before the gathering runs. The gathering
    // therefore can't take a cleared flag to mean that the stored counts are current: "solo and
    // more" must give 13 characters and 3 words, not the 4 and 1 of the text before.
    Statistics::updateStats(*w);
    ASSERT_FALSE(w->wpText->changed);
    Statistics::gatherStats(*w, false);
    EXPECT_EQ(gStats[1].words, 3);
    EXPECT_EQ(gStats[1].chars, 13);
}

// The "All Sections" row is the same whether the window opens on the shown section or on every
// section.
TEST_F(StatisticsTest, TheTotalRowIsTheSumOfEverySectionHoweverItIsGathered)
{
    docWindow *w = documentWith(names(), texts());
    w->topicsList->setListIndex(2);
    // This opens the window on the shown section alone; the gathering after it lists all of them,
    // and the total row must read the same both times.
    Statistics::toggleStatistics(*w, false);
    const QString shownFirst = tableRows().value(1);
    Statistics::gatherStats(*w, true);
    EXPECT_EQ(tableRows().value(1), shownFirst);
    EXPECT_EQ(shownFirst, QStringLiteral("All Sections|28|9|4|4|3"));
}

TEST_F(StatisticsTest, SortingByAColumnKeepsSelectionAndTotalOnTop)
{
    docWindow *w = documentWith(names() << QStringLiteral("delta"),
                                texts() << QStringLiteral("x"));
    Statistics::gatherStats(*w, true);
    StatsDialog &window = StatsDialog::get();
    auto sectionOrder = [] {
        QStringList order;
        for (const QString &row : tableRows())
            order.append(row.section(QLatin1Char('|'), 0, 0));
        return order;
    };

    // Names sort without regard to case: by character code "Gamma" would come before "beta".
    // Option turns the order round, while the top two rows stay in place.
    window.statList_SortColumn(0);
    EXPECT_EQ(sectionOrder(), (QStringList{"Selection", "All Sections", "Alpha", "beta", "delta", "Gamma"}));
    Keyboard::setTestModifiers(Keyboard::Option);
    window.statList_SortColumn(0);
    EXPECT_EQ(sectionOrder(), (QStringList{"Selection", "All Sections", "Gamma", "delta", "beta", "Alpha"}));

    // Words: Gamma 5, Alpha 3, then beta and delta with 1 each, which keep their order.
    Keyboard::setTestModifiers(0);
    // Figures sort from the largest down, the other way from names. Equal rows keep the order they
    // had, and the sort before this one left delta above beta, so the result depends on the order
    // of these calls.
    window.statList_SortColumn(2);
    EXPECT_EQ(sectionOrder(), (QStringList{"Selection", "All Sections", "Gamma", "Alpha", "delta", "beta"}));
    Keyboard::setTestModifiers(Keyboard::Option);
    // With Option the smallest come first, but the tie is not turned round: delta stays above
    // beta. Simply reversing the previous order would swap them.
    window.statList_SortColumn(2);
    EXPECT_EQ(sectionOrder(), (QStringList{"Selection", "All Sections", "delta", "beta", "Alpha", "Gamma"}));
    for (const QString &row : tableRows())
        EXPECT_EQ(row.count(QLatin1Char('|')), 5) << row.toStdString();
}

TEST_F(StatisticsTest, ASectionNamedAllSectionsTakesTheSecondRowWhenItSortsFirst)
{
    docWindow *w = documentWith({QStringLiteral("all sections"), QStringLiteral("Zed")},
                                {QStringLiteral("a b"), QStringLiteral("c")});
    w->topicsList->setListIndex(1);
    Statistics::gatherStats(*w, true);
    StatsDialog::get().statList_SortColumn(0);
    const QStringList rows = tableRows();
    ASSERT_EQ(rows.size(), 4);
    // This name differs from the total's only in case, and sorted by title it lands above the
    // total. The figures tell the two apart: "a b" alone has 3 characters and 2 words, and with
    // "c" the total has 4 and 3.
    EXPECT_EQ(rows[1], QStringLiteral("all sections|3|2|1|1|1"));
    EXPECT_EQ(rows[2], QStringLiteral("All Sections|4|3|2|2|2"));
}

TEST_F(StatisticsTest, TheWindowComesBackAtItsSavedBounds)
{
    docWindow *w = documentWith(names(), texts());
    Statistics::gatherStats(*w, false);
    StatsDialog *window = StatsDialog::existing();
    ASSERT_TRUE(window);
    EXPECT_TRUE(GlobalsModule::gStatsWindowOpen);
    window->setBounds(60, 80, 420, 150);
    window->Close();
    EXPECT_FALSE(GlobalsModule::gStatsWindowOpen);
    // The position is read back from the window and not assumed to be 60 and 80, while the size
    // must be exactly what was set. The order saved is left, top, width, height.
    EXPECT_EQ(GlobalsModule::gStatsWindowPos,
              QStringLiteral("%1,%2,%3,%4").arg(window->Left()).arg(window->Top()).arg(420).arg(150));
    const QString saved = GlobalsModule::gStatsWindowPos;
    // Runs the deletions still pending, so that get() below starts from a new window and not the
    // closed one. The window pointer must not be used from here on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    StatsDialog &again = StatsDialog::get();
    EXPECT_EQ(QStringLiteral("%1,%2,%3,%4").arg(again.Left()).arg(again.Top()).arg(again.Width()).arg(again.Height()),
              saved);
}

TEST_F(StatisticsTest, WithoutStayOpenTheCommandsOpenAndCloseTheWindowInTurn)
{
    docWindow *w = documentWith(names(), texts());
    // With the setting off, each command closes an open window or opens a closed one; with it on,
    // further down, the window stays open and is gathered anew.
    GlobalsModule::gInfoWindowToggle = false;
    Statistics::toggleStatistics(*w, false);
    EXPECT_TRUE(StatsDialog::existing());
    w->infoButton->onAction();
    EXPECT_FALSE(StatsDialog::existing());
    w->infoButton->onAction();
    EXPECT_TRUE(StatsDialog::existing());

    GlobalsModule::gInfoWindowToggle = true;
    Keyboard::setTestModifiers(Keyboard::Option);
    w->infoButton->onAction();
    // Five rows are the selection, three sections and the total; a current-section gathering has
    // three.
    EXPECT_EQ(gStats.size(), 5) << "Option with the toolbar button gathers all sections";
    // Option is still held, yet the result is three rows: the key is read for the toolbar button,
    // while a direct call goes by its argument.
    Statistics::toggleStatistics(*w, false);
    EXPECT_EQ(gStats.size(), 3);
    EXPECT_TRUE(StatsDialog::existing());
}

TEST_F(StatisticsTest, ClosingTheLastDocumentEmptiesTheTable)
{
    docWindow *w = documentWith(names(), texts());
    w->topicsList->setListIndex(0);
    Statistics::gatherStats(*w, true);
    w->dontSave = true;
    w->Close();
    StatsDialog *window = StatsDialog::existing();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->statList->ListCount(), 0);
    // With no document left, the title loses the quoted document name it had while one was shown.
    EXPECT_EQ(window->Title(), QStringLiteral("Statistics"));
    // Both update buttons can still be pressed with no document open, and must leave the table
    // empty.
    window->updateButton_Action();
    EXPECT_EQ(window->statList->ListCount(), 0);
    window->updateAllButton_Action();
    EXPECT_EQ(window->statList->ListCount(), 0);
}

TEST_F(StatisticsTest, EscapeAndCtrlWCloseTheWindowButNotTheDocument)
{
    docWindow *w = documentWith(names(), texts());
    // Keeps track of whether the document is still open, so the check after each close needn't go
    // through the raw pointer.
    WindowRef<docWindow> doc(w);
    Statistics::gatherStats(*w, false);
    ASSERT_TRUE(StatsDialog::existing());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::sendEvent(StatsDialog::existing()->qtWidget(), &escape);
    EXPECT_FALSE(StatsDialog::existing());

    // File > Close (Ctrl+W) while the window holds the keyboard closes it, and only it.
    StatsDialog &window = StatsDialog::get();
    window.Show();
    QApplication::setActiveWindow(window.qtWidget());
    window.statList->SetFocus();
    // The close command goes to the window that holds the keyboard, so without focus on the table
    // the rest would prove nothing about this window.
    if (window.Focus() != window.statList)
        GTEST_SKIP() << "no keyboard focus on this platform";
    Menus::choose(QStringLiteral("FileClose"), -1);
    EXPECT_FALSE(StatsDialog::existing());
    EXPECT_TRUE(doc.isOpen());
}

// Utilities > Info (Statistics) opens the window with the keyboard on its table, so Escape and
// Ctrl+W, pressed at once, close it and not the document.
TEST_F(StatisticsTest, TheCommandOpensTheWindowWithTheKeyboardAndItsKeysCloseIt)
{
    application.install(); // the menu bar, whose shortcuts the keys are
    docWindow *w = documentWith(names(), texts());
    WindowRef<docWindow> doc(w);
    w->topicsList->setListIndex(0);
    struct Case {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *text;
    };
    // The texts are the control characters the keys carry: 0x1b is escape, and 0x17 is 23, W being
    // the 23rd letter.
    const Case cases[] = {
        {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b"},
        {"Ctrl+W", Qt::Key_W, Qt::ControlModifier, "\x17"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts from the document as the active window, since the pass before opened
        // the statistics window and closed it again.
        w->Activate();
        ASSERT_TRUE(waitUntilActive(w->qtWidget()));
        Menus::choose(QStringLiteral("UtilitiesInfo"));
        StatsDialog *window = StatsDialog::existing();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(waitUntilActive(window->qtWidget()));
        // The command must put the focus on the table by itself; nothing here sets it, unlike in
        // the test above.
        EXPECT_EQ(window->Focus(), window->statList);
        // The key goes to whatever holds the keyboard, not to a window named here, so a wrong
        // focus would show up as the wrong window closing.
        pressKey(keyboardTarget(), c.key, QString::fromLatin1(c.text), c.modifiers);
        EXPECT_EQ(StatsDialog::existing(), nullptr);
        EXPECT_TRUE(doc.isOpen());
    }
    Menus::setApplicationMenuBar(nullptr);
}
