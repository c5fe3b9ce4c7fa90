/*
 * Drives the dialog in which sections are ticked for printing, copying, merging or export. Most
 * tests build a small document, call choose with a callback that works the dialog, then compare
 * the names returned, the flag gDialogReturn and the document's theSectionRange, which holds the
 * last choice as names joined by tabs. The callback runs while the call is still waiting for an
 * answer, so it has to end the dialog itself with OK or Cancel. One test goes through the menu
 * commands instead, to check the wording that each gives the dialog.
 */
#include "SectionsTestSupport.h"

#include "tests/support/HelpArea.h"

#include "src/interchange/SectionOutput.h"
#include "src/interchange/RangeDialog.h"
#include "src/shared/DialogHandOver.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/menus/Menus.h"

namespace {

using Marks = QList<bool>;

// Reads the ticks through isChecked, one per row in row order, while markTexts reads what the
// column displays; a test can compare both to see that state and display agree.
Marks marks(const RangeDialog &dialog)
{
    Marks m;
    for (int r = 0; r < dialog.ListBox1->ListCount(); ++r)
        m.append(dialog.isChecked(r));
    return m;
}

// The column-0 texts: only the check mark and a single space are ever written.
QStringList markTexts(const RangeDialog &dialog)
{
    QStringList texts;
    for (int r = 0; r < dialog.ListBox1->ListCount(); ++r)
        texts.append(dialog.ListBox1->Cell(r, 0));
    return texts;
}

class RangeDialogTest : public SectionsTest {
protected:
    // Shows the dialog for w as the output commands do; drive works it and closes it. The names
    // chosen.
    static QStringList choose(docWindow *w, std::function<void(RangeDialog &)> drive)
    {
        // The responder is in place before the call, because chooseSections returns only when the
        // dialog has been answered. The cast is to a reference, so a window of another type throws
        // instead of passing unnoticed.
        TestResponder responder;
        responder.onWindow([drive](Window &window) { drive(dynamic_cast<RangeDialog &>(window)); });
        return Interchange::chooseSections(*w, QStringLiteral("Print Sections"));
    }
};

} // namespace

TEST_F(RangeDialogTest, TheMarksStartFromTheDocumentsLastChoiceAndOKReportsTheCheckedNames)
{
    docWindow *w = documentOf({"A", "B", "C", "D"});
    QStringList chosen = choose(w, [](RangeDialog &dialog) {
        EXPECT_EQ(marks(dialog), (Marks{false, false, false, false}));
        dialog.ListBox1->setListIndex(0); // a click toggles the row
        dialog.ListBox1->setListIndex(2);
        EXPECT_EQ(marks(dialog), (Marks{true, false, true, false}));
        dialog.OKButton_Action();
    });
    // The flag reads false after OK and true after Cancel, which tells a cancelled dialog from an
    // answered one.
    EXPECT_FALSE(GlobalsModule::gDialogReturn);
    EXPECT_EQ(chosen, (QStringList{"A", "C"}));
    EXPECT_EQ(w->theSectionRange, "A\tC");

    // The choice comes back next time; a name that is no longer a section is ignored.
    w->theSectionRange = QStringLiteral("a\tGone\tC");
    // Stored names match without regard to case: "a" ticks row A, "Gone" matches no row and "C"
    // ticks row 2, which gives true, false, true, false.
    chosen = choose(w, [](RangeDialog &dialog) {
        EXPECT_EQ(marks(dialog), (Marks{true, false, true, false}));
        EXPECT_EQ(markTexts(dialog), (QStringList{QString(QChar(0x221A)), " ", QString(QChar(0x221A)), " "}));
        dialog.cancelButton_Action();
    });
    EXPECT_TRUE(GlobalsModule::gDialogReturn);
    EXPECT_EQ(chosen, QStringList());
    // Cancel leaves the stored choice exactly as it was, even the name that has no section.
    EXPECT_EQ(w->theSectionRange, "a\tGone\tC");

    // With nothing checked OK is grey and does nothing: the dialog stays until Cancel.
    chosen = choose(w, [](RangeDialog &dialog) {
        dialog.unCheckAll();
        EXPECT_FALSE(dialog.OKButton->Enabled());
        // Calling the handler directly gets past the disabled button, so the handler itself must
        // refuse an empty choice.
        dialog.OKButton_Action();
        EXPECT_FALSE(dialog.isClosed()) << "OK with nothing ticked answered";
        dialog.ListBox1->setListIndex(1);
        EXPECT_TRUE(dialog.OKButton->Enabled());
        // Choosing row 1 again, though it is already the selected row, still counts as a click:
        // the tick goes off and OK turns grey again.
        dialog.ListBox1->setListIndex(1);
        EXPECT_FALSE(dialog.OKButton->Enabled());
        dialog.cancelButton_Action();
    });
    EXPECT_TRUE(GlobalsModule::gDialogReturn);
    EXPECT_EQ(chosen, QStringList());
    EXPECT_EQ(w->theSectionRange, "a\tGone\tC");
}

// Each command that asks for sections says in the chooser's title and OK button what OK does, the
// instruction shows while the pointer is over no control, and OK is grey while nothing is ticked
// (Print Multiple Sections opens with nothing ticked).
TEST_F(RangeDialogTest, TheChooserSaysWhatOKDoesAndIsGreyWithNothingTicked)
{
    const struct {
        const char *command;
        const char *action;
    } commands[] = {
        {"FilePrintAll", "Print Sections"},
        {"EditCopySections", "Copy Sections"},
        {"UtilitiesMergeSections", "Merge Sections"},
        {"ExportasText", "Export as Text"},
        {"ExportasRTFMenu", "Export as RTF"},
        {"ExportasHTML", "Export as HTML"},
        {"ExportasEPUB", "Export as EPUB"},
        {"ExportasDOCX", "Export as Word Document"},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.command);
        docWindow *w = documentOf({"A", "B", "C"});
        // The checks sit inside the callback, which would pass silently if the command opened no
        // chooser; this flag catches that.
        bool shown = false;
        TestResponder responder;
        responder.onWindow([&](Window &window) {
            auto *dialog = dynamic_cast<RangeDialog *>(&window);
            // The pointer cast gives null for any other window, which is then left alone.
            if (!dialog)
                return;
            shown = true;
            EXPECT_EQ(dialog->Title(), c.action);
            EXPECT_EQ(dialog->OKButton->Caption(), c.action);
            EXPECT_EQ(dialog->shownHelp(), "Click the sections to tick them; only the ticked sections are used.");
            // Clears the ticks first, so that the check for a grey OK does not depend on which
            // rows a command opens with.
            dialog->unCheckAll();
            EXPECT_FALSE(dialog->OKButton->Enabled());
            dialog->cancelButton_Action();
        });
        Menus::choose(QString::fromLatin1(c.command));
        EXPECT_TRUE(shown) << "no section chooser";
        w->Close();
    }
    // Print Multiple Sections of a document printed never before: nothing ticked, OK grey.
    ASSERT_NE(documentOf({"A", "B"}), nullptr);
    TestResponder responder;
    responder.onWindow([](Window &window) {
        if (auto *dialog = dynamic_cast<RangeDialog *>(&window)) {
            EXPECT_EQ(marks(*dialog), (Marks{false, false}));
            EXPECT_FALSE(dialog->OKButton->Enabled());
            dialog->cancelButton_Action();
        }
    });
    Menus::choose(QStringLiteral("FilePrintAll"));
}

TEST_F(RangeDialogTest, CheckAllUncheckAllInvertRevertAndTheirKeys)
{
    docWindow *w = documentOf({"A", "B", "C"});
    w->theSectionRange = QStringLiteral("B");
    const QStringList chosen = choose(w, [](RangeDialog &dialog) {
        // With "B" as the stored choice only row 1 starts ticked. Revert must come back to this
        // state, not to an empty one.
        const Marks opened{false, true, false};
        dialog.InvertButton_Action();
        EXPECT_EQ(marks(dialog), (Marks{true, false, true}));
        dialog.CheckAllButton_Action();
        EXPECT_EQ(marks(dialog), (Marks{true, true, true}));
        dialog.revertButton_Action();
        EXPECT_EQ(marks(dialog), opened);
        EXPECT_EQ(dialog.ListBox1->Cell(1, 1), "B");
        dialog.UncheckAllButton_Action();
        EXPECT_EQ(marks(dialog), (Marks{false, false, false}));
        dialog.revertButton_Action();
        EXPECT_EQ(marks(dialog), opened);

        struct Key {
            const char *key;
            Marks after;
        };
        // The keys act one after another on the same dialog, so each result builds on the last:
        // "i" turns false, true, false into true, false, true, and the later "I" turns all off
        // into all on. Upper and lower case do the same.
        for (const Key &k : {Key{"i", {true, false, true}}, Key{"A", {true, true, true}}, Key{"u", {false, false, false}},
                             Key{"I", {true, true, true}}, Key{"a", {true, true, true}}, Key{"U", {false, false, false}}}) {
            SCOPED_TRACE(k.key);
            EXPECT_TRUE(dialog.Event_KeyDown(QString::fromLatin1(k.key)));
            EXPECT_EQ(marks(dialog), k.after);
        }
        // A key without a meaning here returns false, so it is not taken, and the ticks stay as
        // they were.
        EXPECT_FALSE(dialog.Event_KeyDown(QStringLiteral("x")));
        EXPECT_EQ(marks(dialog), (Marks{false, false, false}));
        // After "U" nothing is ticked and OK would do nothing, leaving the dialog open; Revert
        // ticks B again so that OK can answer.
        dialog.revertButton_Action();
        dialog.OKButton_Action();
    });
    EXPECT_EQ(chosen, QStringList{"B"});
}

TEST_F(RangeDialogTest, ClicksAndDoubleClicksToggleTheSelectedRowOnly)
{
    docWindow *w = documentOf({"A", "B", "C"});
    choose(w, [](RangeDialog &dialog) {
        dialog.ListBox1->setListIndex(1);
        EXPECT_EQ(marks(dialog), (Marks{false, true, false}));
        dialog.ListBox1_DoubleClick();
        EXPECT_EQ(marks(dialog), (Marks{false, false, false}));
        // An index of -1 means that no row is selected, so the double click has nothing to toggle.
        dialog.ListBox1->setListIndex(-1); // below the last row
        dialog.ListBox1_DoubleClick();
        EXPECT_EQ(marks(dialog), (Marks{false, false, false}));
        dialog.cancelButton_Action();
    });
}

TEST_F(RangeDialogTest, HoverHelpNamesThePointedControl)
{
    docWindow *w = documentOf({"A"});
    const QStringList chosen = choose(w, [](RangeDialog &dialog) {
        dialog.revertButton->onMouseEnter();
        EXPECT_EQ(dialog.helpText, "Reverts back to original selections when dialog was opened.");
        dialog.revertButton->onMouseExit();
        EXPECT_EQ(dialog.helpText, "");
        dialog.ListBox1->onMouseEnter();
        EXPECT_EQ(dialog.helpText, QString::fromUtf8("Click an item to toggle it on or off. Items are on when "
                                                     "there's a \u221A in the On column."));
        // Entering the help area itself clears the sentence left by the list; the general hint
        // comes only with a move inside the area.
        dialog.hotHelp_MouseEnter();
        EXPECT_EQ(dialog.helpText, "");
        dialog.hotHelp_MouseMove(4, 4);
        EXPECT_EQ(dialog.helpText, "Point at items to learn about what they do.");
        // One row must be ticked, or OK would not close the dialog.
        dialog.ListBox1->setListIndex(0);
        dialog.OKButton_Action();
    });
    EXPECT_EQ(chosen, QStringList{"A"});
}

TEST_F(RangeDialogTest, EveryHelpSentenceShowsWhole)
{
    docWindow *w = documentOf({"A", "B"});
    choose(w, [](RangeDialog &dialog) {
        // The help area is drawn through the dialog's own hotHelp_Paint, so the sentences are
        // judged as the dialog paints them.
        expectEverySentenceWithinTheHelpArea(dialog, dialog.helpText, *dialog.hotHelp,
                                             [&](Graphics &g) { dialog.hotHelp_Paint(g); });
        dialog.cancelButton_Action();
    });
}
