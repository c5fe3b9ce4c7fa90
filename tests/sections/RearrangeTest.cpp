/*
 * Drives the dialog that reorders sections and the commands that apply the new order. The order
 * travels through GlobalsModule::gMoveSectionList as names joined by tabs: it is filled before the
 * dialog works, Done rewrites it from the rows, and menuRearrangeSections2 reads it to reorder the
 * document's records and its list rows together. Some tests work the dialog alone through
 * dialogOf, others run the whole command with a TestResponder answering the window. List rows
 * count from 0, while the section records in theText count from 1, so row 2 belongs to record 3.
 */
#include "SectionsTestSupport.h"

#include "tests/support/HelpArea.h"

#include "src/sections/MoveSectionsDialog.h"
#include "src/shared/DialogHandOver.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PushButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// Separates the names in gMoveSectionList.
const QChar kTab(9);

// Lets the tests work the dialog without a document, and reads its rows, selection and button
// states back as plain lists that can be compared in one step.
class RearrangeTest : public SectionsTest {
protected:
    void TearDown() override
    {
        // The modifier override is static and would outlive a test that stopped halfway, so it is
        // lifted here for the next one.
        Keyboard::setTestModifiers(std::nullopt);
        SectionsTest::TearDown();
    }

    // The dialog as its caller fills it, with rows named 1 to 5.
    static MoveSectionsDialog &dialogOf(const QStringList &names)
    {
        MoveSectionsDialog &dialog = MoveSectionsDialog::get();
        // Emptied first, so that the list holds just the given names whatever it held before.
        dialog.ListBox1->DeleteAllRows();
        for (const QString &name : names)
            dialog.ListBox1->AddRow(name);
        // Joined without a tab at the end, as the command hands it over; Done writes one after
        // each name, so a test can tell whether the list was rewritten.
        GlobalsModule::gMoveSectionList = names.join(kTab);
        return dialog;
    }

    static QStringList rows(const MoveSectionsDialog &dialog)
    {
        QStringList texts;
        for (int r = 0; r < dialog.ListBox1->ListCount(); ++r)
            texts.append(dialog.ListBox1->List(r));
        return texts;
    }

    // Gives names instead of row numbers, so a test sees whether the selection travelled with the
    // moved rows.
    static QStringList selected(const MoveSectionsDialog &dialog)
    {
        QStringList texts;
        for (int r = 0; r < dialog.ListBox1->ListCount(); ++r) {
            if (dialog.ListBox1->Selected(r))
                texts.append(dialog.ListBox1->List(r));
        }
        return texts;
    }

    // Up, Top, Down, Bottom as enabled.
    static QList<bool> enabling(const MoveSectionsDialog &dialog)
    {
        return {dialog.UpButton->Enabled(), dialog.topButton->Enabled(), dialog.DownButton->Enabled(),
                dialog.botButton->Enabled()};
    }

    // Adds rows to the selection without dropping those already selected. Rows count from 0, so 1
    // and 3 select the names "2" and "4".
    static void select(MoveSectionsDialog &dialog, std::initializer_list<int> rowsToSelect)
    {
        for (int r : rowsToSelect)
            dialog.ListBox1->setSelected(r, true);
    }

    const QStringList five{"1", "2", "3", "4", "5"};
};

} // namespace

TEST_F(RearrangeTest, MovesOfRowsTwoAndFourOfFive)
{
    struct Case {
        const char *button;
        void (MoveSectionsDialog::*step)();
        QStringList order;
    };
    // Up and Down exchange each selected row with its neighbour: "2" passes "1" and "4" passes
    // "3", giving 2 1 4 3 5. Top and Bottom gather the selected rows at that end and keep their
    // order among themselves, so "2" stays ahead of "4" in both.
    const QList<Case> cases = {
        {"Move Up", &MoveSectionsDialog::doMoveUp, {"2", "1", "4", "3", "5"}},
        {"Move Down", &MoveSectionsDialog::doMoveDown, {"1", "3", "2", "5", "4"}},
        {"Top", &MoveSectionsDialog::doTop, {"2", "4", "1", "3", "5"}},
        {"Bottom", &MoveSectionsDialog::doBottom, {"1", "3", "5", "2", "4"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        MoveSectionsDialog &dialog = dialogOf(five);
        select(dialog, {1, 3});
        (dialog.*c.step)();
        EXPECT_EQ(rows(dialog), c.order);
        EXPECT_EQ(selected(dialog), (QStringList{"2", "4"}));
        dialog.Close();
    }
}

TEST_F(RearrangeTest, TheMoveButtonsFollowTheSelection)
{
    MoveSectionsDialog &dialog = dialogOf(five);
    using Enabling = QList<bool>;
    EXPECT_EQ(enabling(dialog), (Enabling{false, false, false, false}));
    dialog.ListBox1->setSelected(0, true);
    // With the first row selected nothing can go higher, so Up and Top are off while Down and
    // Bottom are on.
    EXPECT_EQ(enabling(dialog), (Enabling{false, false, true, true}));
    dialog.ListBox1->setSelected(4, true);
    // One selected row at an edge blocks that direction for the whole selection; with the first
    // and last rows both selected, all four buttons are off.
    EXPECT_EQ(enabling(dialog), (Enabling{false, false, false, false}));
    dialog.ListBox1->setSelected(0, false);
    EXPECT_EQ(enabling(dialog), (Enabling{true, true, false, false}));
    dialog.ListBox1->setSelected(4, false);
    dialog.ListBox1->setSelected(2, true);
    EXPECT_EQ(enabling(dialog), (Enabling{true, true, true, true}));
    // Moving the middle row to the top leaves it first, so Up and Top go off.
    dialog.doTop();
    EXPECT_EQ(rows(dialog), (QStringList{"3", "1", "2", "4", "5"}));
    EXPECT_EQ(enabling(dialog), (Enabling{false, false, true, true}));
}

// By keys alone: the list has the focus, Up and Down select, Alt+Up and Alt+Down move the selected
// sections (a beep at the edges), the Move buttons move them too.
TEST_F(RearrangeTest, UpDownSelectAndAltUpDownMove)
{
    MoveSectionsDialog &dialog = dialogOf(five);
    dialog.Show();
    // The window is shown and made active first, as the focus checked below belongs to an active
    // window.
    QApplication::setActiveWindow(dialog.qtWidget());
    QWidget *list = dialog.ListBox1->qtWidget();
    auto key = [list](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Alt is given twice, to the Keyboard override and to the Qt event, so that code asking
        // either one sees the same keys held. The override is lifted after each press.
        Keyboard::setTestModifiers(modifiers & Qt::AltModifier ? Keyboard::Option : 0);
        QKeyEvent press(QEvent::KeyPress, k, modifiers);
        QApplication::sendEvent(list, &press);
        Keyboard::setTestModifiers(std::nullopt);
    };
    EXPECT_EQ(dialog.Focus(), dialog.ListBox1);

    // With nothing selected yet, the first Down picks the first row.
    key(Qt::Key_Down);
    EXPECT_EQ(selected(dialog), QStringList{"1"});
    key(Qt::Key_Down);
    EXPECT_EQ(selected(dialog), QStringList{"2"});
    EXPECT_EQ(rows(dialog), five);
    EXPECT_EQ(enabling(dialog), (QList<bool>{true, true, true, true}));

    key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(rows(dialog), (QStringList{"1", "3", "2", "4", "5"}));
    EXPECT_EQ(selected(dialog), QStringList{"2"});
    // Alt+Up twice carries "2" from third place to first: 1 3 2 becomes 1 2 3, then 2 1 3.
    key(Qt::Key_Up, Qt::AltModifier);
    key(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(rows(dialog), (QStringList{"2", "1", "3", "4", "5"}));
    // Cleared here so that the count covers only the next key. "2" already stands first, so that
    // key must beep once and move nothing.
    resetBeepCount();
    key(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(beepCount(), 1);
    EXPECT_EQ(rows(dialog), (QStringList{"2", "1", "3", "4", "5"}));

    // A plain Down replaces the selection: it leaves "2" in the first row and takes "1" in the
    // second, which the button then moves past "3".
    key(Qt::Key_Down);
    EXPECT_EQ(selected(dialog), QStringList{"1"});
    dialog.DownButton->Push();
    EXPECT_EQ(rows(dialog), (QStringList{"2", "3", "1", "4", "5"}));
    // False hands the key back as not taken.
    EXPECT_FALSE(dialog.ListBox1_KeyDown(QStringLiteral("x")));
}

TEST_F(RearrangeTest, SortRevertAndDone)
{
    // The names mix upper and lower case so that the sort shows it ignores case: "apple" and
    // "banana" come before "Cherry", where a comparison by character code would put both capitals
    // first.
    MoveSectionsDialog &dialog = dialogOf({"banana", "Cherry", "apple", "Date"});
    select(dialog, {1});
    Keyboard::setTestModifiers(Keyboard::Option);
    dialog.sortButton_Action();
    EXPECT_EQ(rows(dialog), (QStringList{"Date", "Cherry", "banana", "apple"}));
    // Sorting drops the selection, unlike the moves, which keep it.
    EXPECT_TRUE(selected(dialog).isEmpty());
    Keyboard::setTestModifiers(std::nullopt);
    dialog.sortButton_Action();
    EXPECT_EQ(rows(dialog), (QStringList{"apple", "banana", "Cherry", "Date"}));

    select(dialog, {3});
    dialog.doTop();
    dialog.revertButton_Action();
    // Revert goes back to the order the dialog was filled with, past both sorts and the move of
    // "Date" to the top, and clears the selection, which turns the move buttons off.
    EXPECT_EQ(rows(dialog), (QStringList{"banana", "Cherry", "apple", "Date"}));
    EXPECT_TRUE(selected(dialog).isEmpty());
    EXPECT_EQ(enabling(dialog), (QList<bool>{false, false, false, false}));

    // The heading sorts nothing.
    EXPECT_TRUE(dialog.ListBox1_SortColumn(0));
    EXPECT_EQ(dialog.ListBox1->SortedColumn(), -1);

    // The reference can tell whether the window is still open without touching the dialog after
    // Done has closed it.
    WindowRef<MoveSectionsDialog> ref(&dialog);
    dialog.OKButton_Action();
    // Done writes a tab after every name, the last one included, so whoever reads the list has to
    // accept the empty piece at its end.
    EXPECT_EQ(GlobalsModule::gMoveSectionList, "banana\tCherry\tapple\tDate\t");
    EXPECT_FALSE(ref.isOpen());
}

TEST_F(RearrangeTest, RowsArePaintedInTheirSectionColourButNotInBlack)
{
    MoveSectionsDialog &dialog = dialogOf({"A", "B"});
    // Black stands for no label: row A must stay unpainted although it has an entry, and row B is
    // filled with its colour.
    dialog.bgColorList = QHash<QString, Color>{{"A", Color(0, 0, 0)}, {"B", Color(200, 10, 10)}};
    Picture cell(60, 16);
    cell.Graphics()->setForeColor(Color(255, 255, 255));
    // Starts from white, so that any painting by the handler shows in the middle pixel.
    cell.Graphics()->FillRect(0, 0, 60, 16);
    // The list's own drawing of the row is never suppressed.
    EXPECT_FALSE(dialog.ListBox1_CellBackgroundPaint(*cell.Graphics(), 0, 0));
    EXPECT_EQ(cell.Pixel(30, 8), Color(255, 255, 255));
    EXPECT_FALSE(dialog.ListBox1_CellBackgroundPaint(*cell.Graphics(), 1, 0));
    EXPECT_EQ(cell.Pixel(30, 8), Color(200, 10, 10));
    // Row 2 is past the end of a list of two, and the handler must simply return false for it.
    EXPECT_FALSE(dialog.ListBox1_CellBackgroundPaint(*cell.Graphics(), 2, 0));
}

// The name on a colour label takes the colour that reads on it: white on dark blue, black on
// yellow; a row without a label, or selected, keeps the list's own colours.
TEST_F(RearrangeTest, ANameOnAColourLabelIsDrawnInTheContrastingColour)
{
    MoveSectionsDialog &dialog = dialogOf({"Characters", "Places", "Plot"});
    dialog.bgColorList = QHash<QString, Color>{{"Characters", Color(0, 0, 128)}, {"Places", Color(255, 230, 0)}};
    struct Row {
        int row;
        bool drawn;
        Color text;
    };
    // "Plot" has no entry among the colours, so its row is left to the list and the colour given
    // for it here is never compared.
    const Row table[] = {{0, true, Color(255, 255, 255)}, {1, true, Color(0, 0, 0)}, {2, false, Color()}};
    for (const Row &r : table) {
        SCOPED_TRACE(r.row);
        Picture cell(120, 20);
        Graphics &g = *cell.Graphics();
        const Color label = dialog.labelColour(r.row);
        // A label colour of black means that there is none, so such a row gets a white ground.
        g.setForeColor(label == Color(0, 0, 0) ? Color(255, 255, 255) : label);
        g.FillRect(0, 0, 120, 20);
        g.setTextSize(14);
        g.setBold(true);
        // The pen starts out black, so the white name on dark blue can only come from the handler
        // choosing its own colour.
        g.setForeColor(Color(0, 0, 0));
        // True says that the handler drew the name itself, false that the list is to draw it.
        ASSERT_EQ(dialog.ListBox1_CellTextPaint(g, r.row, 0, 2, 15), r.drawn);
        if (!r.drawn)
            continue;
        // One pixel of exactly the expected colour is enough, since the edges of smoothed letters
        // blend with the ground.
        bool textSeen = false;
        for (int x = 0; x < 120 && !textSeen; ++x)
            for (int y = 0; y < 20 && !textSeen; ++y)
                textSeen = cell.Pixel(x, y) == r.text;
        EXPECT_TRUE(textSeen);
    }
    dialog.ListBox1->setSelected(0, true);
    Picture cell(120, 20);
    // Row 0 has a label and was drawn above, but once selected it is left to the list.
    EXPECT_FALSE(dialog.ListBox1_CellTextPaint(*cell.Graphics(), 0, 0, 2, 15));
}

TEST_F(RearrangeTest, HoverHelpShowsTheSentenceOfThePointedControl)
{
    MoveSectionsDialog &dialog = dialogOf(five);
    dialog.sortButton->onMouseEnter();
    EXPECT_EQ(dialog.helpText, "Sorts the Sections alphabetically. Shift+click for reverse sort.");
    dialog.sortButton->onMouseExit();
    EXPECT_EQ(dialog.helpText, "");
    dialog.hotHelp->onMouseEnter();
    EXPECT_EQ(dialog.helpText, "Point at buttons to learn what they do.");
    // No exit comes before this: entering another control is enough to replace the sentence.
    dialog.OKButton->onMouseEnter();
    EXPECT_EQ(dialog.helpText, QString::fromUtf8("Rearranges the Sections as you\u2019ve indicated. Leave them in the "
                                                 "original order to do nothing."));
}

TEST_F(RearrangeTest, ApplyingAnOrderOfNamesExchangesRecordsAndRows)
{
    struct Case {
        QStringList sections;
        QString order;
        QStringList result;
    };
    // The results follow from going through the names and exchanging the nth with whatever stands
    // in place n. For "B, B, A" on A B C: B to place 1 gives B A C, B to place 2 gives A B C, A to
    // place 3 gives C B A. An unknown name moves nothing but still uses up its place, so in "X, C"
    // the C goes to place 2. Case is ignored, and a tab at the end or an empty order does no harm.
    const QList<Case> cases = {
        {{"A", "B", "C"}, "C\tA\tB", {"C", "A", "B"}},
        {{"A", "B", "C"}, "C\tA\tB\t", {"C", "A", "B"}},
        {{"A", "B"}, "b\ta", {"B", "A"}},
        {{"A", "B", "C"}, "B\tB\tA", {"C", "B", "A"}},
        {{"A", "B", "C"}, "", {"A", "B", "C"}},
        {{"A", "B", "C"}, "X\tC", {"A", "C", "B"}},
    };
    // In sections of runs, and in sections read as plain text whose runs were never built.
    for (const bool plain : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.order.toStdString() + (plain ? " plain" : " styled"));
            docWindow *w = plain ? newDocument(c.sections) : documentOf(c.sections);
            // Taken before the reorder, because afterwards record 1 may hold another section.
            const QString textOfA = w->theText[1].text;
            QHash<QString, QString> texts;
            // Starts at 1, where the section records begin. The texts are kept by name, so that
            // each can be looked up wherever its section ends up.
            for (int i = 1; i < w->theText.size(); ++i)
                texts.insert(w->theText[i].name, w->theText[i].text);
            w->topicsList->setListIndex(0);
            GlobalsModule::gMoveSectionList = c.order;
            Sections::menuRearrangeSections2(*w, QStringLiteral("A"));
            EXPECT_EQ(rowNames(w), c.result);
            EXPECT_EQ(recordNames(w), c.result);
            // The section named in the call must be the selected row afterwards, wherever it went.
            // In the first case A goes from row 0 to row 1.
            ASSERT_EQ(w->topicsList->ListIndex(), c.result.indexOf("A"));
            EXPECT_EQ(w->wpText->Text(), textOfA);
            // Sections never shown before keep their texts where they went: shown, each shows it.
            for (int row = 0; row < w->topicsList->ListCount(); ++row) {
                w->topicsList->setListIndex(row);
                EXPECT_EQ(w->wpText->Text(), texts.value(c.result[row])) << c.result[row].toStdString();
            }
            w->dontSave = true;
            w->Close();
        }
    }
}

TEST_F(RearrangeTest, RearrangeStoresTheEditsAndSelectsTheCurrentSectionAgain)
{
    docWindow *w = documentOf({"A", "B", "C"});
    // Set on record 3, which is C. The colour has to reach the dialog under that name and later
    // move with the record to place 1.
    w->theText[3].bgColor = Color(0, 0, 200);
    w->topicsList->setListIndex(1);
    w->wpText->setSelStart(0);
    // This edit is made in the text field of the shown section. The command must store it in B's
    // record before the records are exchanged, or the edit would be lost or land in another
    // section.
    w->wpText->setSelText(QStringLiteral("edited "));
    w->wpText->setSelStart(3);
    w->wpText->setSelLength(2);
    const QString edited = w->wpText->Text();
    {
        TestResponder responder;
        responder.onWindow([](Window &window) {
            auto &dialog = dynamic_cast<MoveSectionsDialog &>(window);
            // The command fills the list before the window opens, in document order and with no
            // tab at the end.
            EXPECT_EQ(GlobalsModule::gMoveSectionList, "A\tB\tC");
            // Checked before it is dereferenced on the next line, since the colours are optional.
            ASSERT_TRUE(dialog.bgColorList);
            EXPECT_EQ(dialog.bgColorList->value("C"), Color(0, 0, 200));
            dialog.ListBox1->setSelected(2, true);
            dialog.doTop();
            dialog.OKButton_Action();
        });
        Sections::menuRearrangeSections(*w);
    }
    EXPECT_EQ(recordNames(w), (QStringList{"C", "A", "B"}));
    EXPECT_EQ(w->theText[1].bgColor, Color(0, 0, 200));
    // B was in row 1; with C moved to the top it is in row 2 and record 3, and must be selected
    // again with its selection of two characters from 3 intact.
    EXPECT_EQ(w->topicsList->ListIndex(), 2);
    EXPECT_EQ(w->wpText->Text(), edited);
    EXPECT_EQ(w->wpText->SelStart(), 3);
    EXPECT_EQ(w->wpText->SelLength(), 2);
    EXPECT_EQ(w->theText[3].text, edited);

    // The Rearrange button runs the same command; Done with the order unchanged changes nothing.
    {
        TestResponder responder;
        responder.onWindow([](Window &window) { dynamic_cast<MoveSectionsDialog &>(window).OKButton_Action(); });
        Sections::runSectionButton(*w, 4);
    }
    EXPECT_EQ(recordNames(w), (QStringList{"C", "A", "B"}));
    EXPECT_EQ(w->topicsList->ListIndex(), 2);
}

TEST_F(RearrangeTest, EscapeLeavesTheOrderAsItWas)
{
    MoveSectionsDialog &dialog = dialogOf({"one", "two", "three"});
    select(dialog, {2});
    // Changes only the rows of the dialog. The shared list is rewritten by Done, so leaving by
    // Escape must keep the old order in it.
    dialog.doTop();
    WindowRef<MoveSectionsDialog> ref(&dialog);
    dialog.Show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::sendEvent(dialog.qtWidget(), &escape);
    EXPECT_EQ(GlobalsModule::gMoveSectionList, "one\ttwo\tthree");
    EXPECT_FALSE(ref.isOpen());
}

// Rearrange Sections opened and closed with Done and no move changes nothing; a move marks the
// document changed.
TEST_F(RearrangeTest, OnlyAMoveMarksTheDocumentChanged)
{
    docWindow *w = documentOf({"A", "B", "C"});
    w->topicsList->setListIndex(1);
    // Building the document and choosing a row may have marked it changed, so the mark is cleared
    // before the command runs.
    w->textHasChanged(false);
    {
        TestResponder responder;
        responder.onWindow([](Window &window) { dynamic_cast<MoveSectionsDialog &>(window).OKButton_Action(); });
        Sections::menuRearrangeSections(*w);
    }
    // Done has still rewritten the list, now with a tab at its end, so the same names in the same
    // order must count as no change.
    EXPECT_FALSE(w->textHasChanged());
    EXPECT_EQ(w->topicsList->ListIndex(), 1);
    {
        TestResponder responder;
        responder.onWindow([](Window &window) {
            auto &dialog = dynamic_cast<MoveSectionsDialog &>(window);
            // Row 2 is C; moving it to the top is a real change of order, and the mark must now be
            // set.
            dialog.ListBox1->setSelected(2, true);
            dialog.doTop();
            dialog.OKButton_Action();
        });
        Sections::menuRearrangeSections(*w);
    }
    EXPECT_EQ(recordNames(w), (QStringList{"C", "A", "B"}));
    EXPECT_TRUE(w->textHasChanged());
}

TEST_F(RearrangeTest, EveryHelpSentenceShowsWhole)
{
    MoveSectionsDialog &dialog = dialogOf(five);
    // Works on the dialog without showing it; the sentences are drawn through its own
    // hotHelp_Paint.
    expectEverySentenceWithinTheHelpArea(dialog, dialog.helpText, *dialog.hotHelp,
                                         [&](Graphics &g) { dialog.hotHelp_Paint(g); });
}
