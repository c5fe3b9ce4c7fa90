/*
 * Checks the commands that merge, duplicate, add, rename and swap sections, and Undo and Redo
 * after a merge or a deletion. The dialogs are modal and open inside the command, so a test first
 * tells a TestResponder how to answer, then calls the command, and compares rows, records and
 * editor afterwards. Rows count from 0 and records from 1, so row 2 belongs to record 3. Text put
 * into wpText stays in the editor until it is stored, and several tests use this to check that a
 * command stores it before reading the records.
 */
#include "SectionsTestSupport.h"

#include "src/sections/EditWindow.h"
#include "src/sections/NameSectionDialog.h"
#include "src/interchange/RangeDialog.h"
#include "src/shared/PreferenceValues.h"
#include "src/appshell/Menu.h"
#include "src/document/DocumentEditing.h"
#include "src/storage/FileTypes.h"

#include "platform/testing/Growth.h"
#include "platform/ui/EditField.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

namespace {

// Answers the section range dialog by ticking the rows of these names, then OK; Merge's dialog
// opens with no row ticked.
void tickAndConfirm(TestResponder &responder, const QStringList &names)
{
    // The names are captured by value because the dialog opens only after this function has
    // returned; a reference to the caller's temporary list would dangle by then.
    responder.onWindow([names](Window &window) {
        auto &dialog = dynamic_cast<RangeDialog &>(window);
        for (int r = 0; r < dialog.ListBox1->ListCount(); ++r) {
            // Rows are checked on the way down, before their own click, so the ticks set here on
            // earlier rows do not disturb the check.
            EXPECT_FALSE(dialog.isChecked(r)) << "row " << r << " ticked at first";
            if (names.contains(dialog.ListBox1->Cell(r, 1)))
                dialog.ListBox1->setListIndex(r); // a click toggles the row's mark
        }
        dialog.OKButton_Action();
    });
}

// Each section's name, text and runs, in order.
QStringList sectionContents(const docWindow *w)
{
    // Record 0 is not a section, so the loop starts at 1.
    QStringList all;
    for (int i = 1; i < w->theText.size(); ++i) {
        const TextClass &s = w->theText[i];
        QString runs;
        // A section without styled text gets an empty last part, so losing the runs shows up as a
        // difference even when the plain text is equal.
        if (s.sText) {
            for (int r = 0; r < s.sText->StyleRunCount(); ++r)
                runs += (s.sText->StyleRun(r).Bold ? QStringLiteral("[b]") : QStringLiteral("[ ]")) + s.sText->StyleRun(r).Text;
        }
        // A section N with the text ab, of which only b is bold, gives "N: ab | [ ]a[b]b". The
        // colour is not part of it, so tests that care compare bgColor themselves.
        all.append(s.name + QStringLiteral(": ") + s.text + QStringLiteral(" | ") + runs);
    }
    return all;
}

} // namespace

TEST_F(SectionsTest, MergingACAndDJoinsTheirTextsIntoAWithLineEnds)
{
    docWindow *w = documentOf({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                               QStringLiteral("E")});
    w->theText[1].bgColor = Color(0, 128, 0);
    w->topicsList->setListIndex(0);
    w->wpText->setSelText(QStringLiteral("fresh ")); // stored before the join
    // The expected parts are taken before the merge, as the records of C and D are gone after it.
    // The typed word is added by hand because record 1 does not have it yet.
    const QString a = QStringLiteral("fresh ") + w->theText[1].text;
    const QString c = w->theText[3].text;
    const QString d = w->theText[4].text;
    {
        TestResponder responder;
        tickAndConfirm(responder, {"A", "C", "D"});
        Sections::menuMergeSections(*w);
    }
    EXPECT_EQ(rowNames(w), (QStringList{"A", "B", "E"}));
    // The line end stands between two texts only; none follows the last.
    const QString merged = a + QChar(13) + c + QChar(13) + d;
    EXPECT_EQ(w->theText[1].text, merged);
    // The first ticked section receives the others and keeps its own name, place and colour.
    EXPECT_EQ(w->theText[1].bgColor, Color(0, 128, 0));
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
    EXPECT_EQ(w->wpText->Text(), merged);
    // The runs come along: C's second run is bold as it was.
    const int cAt = int(merged.indexOf(c));
    // C has no record of its own any more, so the length of its first run is read from B, now
    // record 2. This holds only while both have first runs of equal length; the one added steps
    // past the border into the second run.
    EXPECT_TRUE(w->wpText->StyledText().StyleAt(cAt + int(w->theText[2].sText->StyleRun(0).Text.size()) + 1).Bold);
    EXPECT_EQ(w->theSectionRange, QString()) << "the outputs' last choice is not Merge's";
    // The Escape key goes back where it went after deleting C and D one by one: to row 1.
    EXPECT_EQ(w->previousSection, 1);
    EXPECT_EQ(w->lastSection, 0);
}

TEST_F(SectionsTest, MergingGrowsLinearlyAndKeepsTheSectionsNotChosen)
{
    docWindow *w = nullptr;
    QStringList kept;
    QString joined;
    // count sections of 40 runs; every fifth is left out of the merge, which starts at the second.
    auto merge = [&](int count) {
        // The function is called repeatedly with different counts. It closes the document of the
        // call before and leaves its own open for the checks after the timing.
        if (w) {
            w->dontSave = true;
            w->Close();
            QCoreApplication::processEvents();
        }
        QStringList names, chosen;
        for (int i = 1; i <= count; ++i)
            names.append(QStringLiteral("S%1").arg(i));
        w = documentOf(names, 40);
        kept.clear();
        joined.clear();
        for (int i = 1; i <= count; ++i) {
            // Sections 1, 6, 11 and so on are not ticked; of 25 sections, 20 are merged.
            if (i % 5 == 1) {
                kept.append(names[i - 1]);
                continue;
            }
            // The first ticked section, S2, stays as the one that receives the text, so the rows
            // left over are S1, S2, S6, S11 and so on.
            if (chosen.isEmpty())
                kept.append(names[i - 1]);
            joined += (chosen.isEmpty() ? QString() : QString(QChar(13))) + w->theText[i].text;
            chosen.append(names[i - 1]);
        }
        // With 25 sections the last, S25, is itself merged away, so the command has to move the
        // selection to the section that received it.
        w->topicsList->setListIndex(count - 1);
        TestResponder responder;
        tickAndConfirm(responder, chosen);
        Sections::menuMergeSections(*w);
    };
    // Linear work takes about four times as long for four times the sections and quadratic work
    // about sixteen times, so a limit of 5 tells them apart and leaves room for noise in the
    // timing.
    const double ratio = growthRatioBelow(5.0, merge, 25, 7);
    EXPECT_LT(ratio, 5.0) << "four times the sections took " << ratio << " times as long";
    // From here on the checks read what the last call of merge left in w, kept and joined.
    EXPECT_EQ(rowNames(w), kept);
    EXPECT_EQ(recordNames(w), kept);
    EXPECT_EQ(w->theText[2].text, joined);
    EXPECT_EQ(w->theText[2].sText->Text(), joined);
    EXPECT_EQ(w->topicsList->ListIndex(), 1);
    EXPECT_EQ(w->wpText->Text(), joined);
    w->dontSave = true;
    w->Close();
}

TEST_F(SectionsTest, MergingSkipsTheLineEndOfAnEmptySectionAndNeedsTwoSections)
{
    docWindow *w = documentOf({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    w->theText[3].text.clear();
    // Text and runs are emptied together so that the record does not contradict itself.
    w->theText[3].sText = StyledText();
    const QString a = w->theText[1].text;
    const QString d = w->theText[4].text;
    {
        // One section ticked: OK stays disabled.
        TestResponder responder;
        responder.onWindow([](Window &window) {
            auto &dialog = dynamic_cast<RangeDialog &>(window);
            EXPECT_FALSE(dialog.OKButton->Enabled());
            dialog.ListBox1->setListIndex(1);
            EXPECT_FALSE(dialog.OKButton->Enabled());
            // The handler is called directly, past the disabled button, so it has to refuse a
            // single section by itself and keep the dialog open.
            dialog.OKButton_Action();
            EXPECT_FALSE(window.isClosed());
            dialog.ListBox1->setListIndex(2);
            EXPECT_TRUE(dialog.OKButton->Enabled());
            dialog.cancelButton_Action();
        });
        Sections::menuMergeSections(*w);
        EXPECT_EQ(w->topicsList->ListCount(), 4);
    }
    {
        TestResponder responder;
        responder.cancel();
        Sections::menuMergeSections(*w);
        EXPECT_EQ(w->topicsList->ListCount(), 4);
    }
    {
        TestResponder responder;
        tickAndConfirm(responder, {"A", "C", "D"});
        Sections::menuMergeSections(*w);
    }
    EXPECT_EQ(rowNames(w), (QStringList{"A", "B"}));
    // C disappears like the others but adds nothing: the result has one line end between A and D,
    // where a plain join would leave two.
    EXPECT_EQ(w->theText[1].text, a + QChar(13) + d);
}

// Merge, even after an export of every section, starts from no section ticked, and one Undo brings
// every merged section back whole: names, texts, runs, colours, order and the row shown; Undo
// again merges again. An edit after the merge makes Undo the edit's.
TEST_F(SectionsTest, UndoAfterAMergeBringsEverySectionBackWhole)
{
    FileTypes::_Initialize();
    // undo and redo below go through the application's menu bar, so the menus must be in place
    // first.
    Menu::install();
    docWindow *w = documentOf({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    w->Show();
    // Edit > Undo as the menu offers it.
    auto undo = [] {
        // The enabled state is brought up to date first, since the lambda insists on an enabled
        // item before choosing it.
        Menus::EnableMenuItems();
        const std::shared_ptr<MenuItem> item = Menus::applicationMenuBar()->Lookup(QStringLiteral("EditUndo"));
        ASSERT_TRUE(item && item->Enabled());
        Menus::choose(QStringLiteral("EditUndo"));
    };
    auto redo = [] { Menus::choose(QStringLiteral("EditRedo")); };
    w->theText[3].bgColor = Color(0, 0, 200);
    // If Merge took over this range, its rows would open ticked; tickAndConfirm fails on any such
    // row.
    w->theSectionRange = QStringLiteral("A\tB\tC\tD"); // an export of the whole book
    w->topicsList->setListIndex(2);
    w->wpText->setSelStart(0);
    w->wpText->setSelText(QStringLiteral("fresh "));
    w->textHasChanged(false);
    // The snapshot reads the records, so the typed word must be stored first; otherwise the text
    // that Undo brings back would differ from it.
    Sections::storeShownSection(*w);
    const QStringList before = sectionContents(w);
    {
        TestResponder responder;
        tickAndConfirm(responder, {"B", "C", "D"});
        Sections::menuMergeSections(*w);
    }
    ASSERT_EQ(rowNames(w), (QStringList{"A", "B"}));
    EXPECT_TRUE(w->textHasChanged());
    const QStringList merged = sectionContents(w);

    // Cleared so that the check below shows Undo itself marking the document as changed.
    w->textHasChanged(false);
    undo();
    EXPECT_EQ(rowNames(w), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(sectionContents(w), before);
    EXPECT_EQ(w->theText[3].bgColor, Color(0, 0, 200));
    // C, shown before the merge, had gone into B in row 1, so Undo has to restore the selection as
    // well as the records.
    EXPECT_EQ(w->topicsList->ListIndex(), 2);
    EXPECT_EQ(w->wpText->Text(), w->theText[3].text);
    EXPECT_TRUE(w->textHasChanged());

    redo();
    EXPECT_EQ(sectionContents(w), merged);
    // Undo must work again after Redo, and it leaves the four sections in place for the deletion
    // that follows.
    undo();
    EXPECT_EQ(sectionContents(w), before);

    // Delete Section the same way.
    w->topicsList->setListIndex(1);
    Sections::menuDeleteSection(*w, true);
    EXPECT_EQ(rowNames(w), (QStringList{"A", "C", "D"}));
    undo();
    EXPECT_EQ(sectionContents(w), before);
    EXPECT_EQ(w->topicsList->ListIndex(), 1);

    // Typed after the delete, Undo takes back the typing and leaves the sections.
    Sections::menuDeleteSection(*w, true);
    w->topicsList->setListIndex(0);
    // The state before the typing is recorded here, which makes the next Undo belong to the
    // typing; B, deleted just before, must not come back.
    Editing::saveUndo(*w);
    w->wpText->setSelText(QStringLiteral("typed "));
    undo();
    EXPECT_EQ(rowNames(w), (QStringList{"A", "C", "D"}));
    EXPECT_FALSE(w->wpText->Text().contains(QStringLiteral("typed")));
}

TEST_F(SectionsTest, DuplicatingNotesGivesNotesCopyThenNotesCopyOne)
{
    docWindow *w = documentOf({QStringLiteral("Notes"), QStringLiteral("Other")});
    w->theText[1].bgColor = Color(10, 20, 30);
    w->topicsList->setListIndex(0);
    w->wpText->setSelText(QStringLiteral("just typed "));
    Sections::menuDuplicateSection(*w);
    Sections::menuDuplicateSection(*w);
    // Each copy goes directly below its source and the source stays selected, so the second copy
    // pushes the first one down. Its name has a number because Notes copy is already taken.
    EXPECT_EQ(rowNames(w), (QStringList{"Notes", "Notes copy 1", "Notes copy", "Other"}));
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
    const TextClass &source = w->theText[1];
    for (int i : {2, 3}) {
        EXPECT_EQ(w->theText[i].text, source.text);
        EXPECT_EQ(w->theText[i].sText, source.sText);
        EXPECT_EQ(w->theText[i].bgColor, source.bgColor);
    }
    // The editor was stored before copying, so the typed words are in the source and, by the
    // comparison above, in both copies.
    EXPECT_TRUE(source.text.startsWith(QStringLiteral("just typed ")));
}

TEST_F(SectionsTest, WithoutAutomaticNamingDuplicateProposesTheCopyNameAndCancelAddsNothing)
{
    // With automatic naming off, the command opens the name dialog instead of choosing a name
    // itself.
    GlobalsModule::gAutoName = false;
    docWindow *w = documentOf({QStringLiteral("Notes")});
    w->topicsList->setListIndex(0);
    QString proposed;
    {
        TestResponder responder;
        responder.onWindow([&](Window &window) {
            auto &dialog = dynamic_cast<NameSectionDialog &>(window);
            proposed = dialog.NameEdit->Text();
            dialog.ButtonCancel_Action();
        });
        Sections::menuDuplicateSection(*w);
    }
    EXPECT_EQ(proposed, QStringLiteral("Notes copy"));
    EXPECT_EQ(w->topicsList->ListCount(), 1);
    {
        TestResponder responder;
        // The spaces around the typed name are dropped: the new row is Second.
        responder.setFieldAndPress(QStringLiteral("NameEdit"), QStringLiteral("  Second  "), QStringLiteral("OK"));
        Sections::menuAddSection(*w);
    }
    EXPECT_EQ(rowNames(w), (QStringList{"Notes", "Second"}));
}

TEST_F(SectionsTest, AutomaticNamingNumbersTheDefaultName)
{
    // The default name and its first number are both taken, so the next free one is Untitled 2.
    docWindow *w = documentOf({QStringLiteral("Untitled"), QStringLiteral("Untitled 1")});
    Sections::menuAddSection(*w);
    EXPECT_EQ(rowNames(w).last(), QStringLiteral("Untitled 2"));
}

TEST_F(SectionsTest, TheNameDialogEnablesOKOnlyForAFreeNonBlankName)
{
    docWindow *w = documentOf({QStringLiteral("Intro"), QStringLiteral("Notes"), QStringLiteral("End")});
    w->topicsList->setListIndex(1);
    struct Case {
        QString typed;
        bool enabled;
    };
    // The section being renamed is Notes, so its own name is allowed in any case. The names of the
    // other sections are refused, ignoring case and surrounding spaces, which is why END between
    // spaces fails.
    const QList<Case> cases = {
        {"", false},     {"   ", false},  {"intro", false}, {" END ", false},
        {"NOTES", true}, {"notes", true}, {"Fresh", true},
    };
    QList<bool> seen;
    QString title;
    QString label;
    {
        TestResponder responder;
        responder.onWindow([&](Window &window) {
            auto &dialog = dynamic_cast<NameSectionDialog &>(window);
            title = dialog.Title();
            label = dialog.Label[0]->Text();
            for (const Case &c : cases) {
                dialog.NameEdit->setText(c.typed);
                // The button must follow each change of the text at once, as it is read directly
                // after setText.
                seen.append(dialog.ButtonOK->Enabled());
            }
            dialog.NameEdit->setText(QStringLiteral("  notes "));
            dialog.ButtonOK_Action();
        });
        Sections::doRenameSection(*w);
    }
    // value gives false for an index that is not there, so if the dialog never opened, the cases
    // that expect true fail instead of reading past the end.
    for (int i = 0; i < cases.size(); ++i)
        EXPECT_EQ(seen.value(i), cases[i].enabled) << cases[i].typed.toStdString();
    EXPECT_EQ(title, QStringLiteral("Rename Section"));
    EXPECT_EQ(label, QStringLiteral("Rename Section:"));
    EXPECT_EQ(w->theText[2].name, QStringLiteral("notes"));
    EXPECT_EQ(w->topicsList->List(1), QStringLiteral("notes"));
}

TEST_F(SectionsTest, RenamingMarksTheDocumentChangedAndRetitlesItsViewWindows)
{
    docWindow *w = documentOf({QStringLiteral("One"), QStringLiteral("Two")});
    w->setTitle(QStringLiteral("Book"));
    Sections::doOpenViewWindow(*w, 2);
    w->textHasChanged(false);
    // An empty name stands for no new name: the section keeps its own and the document is not
    // marked as changed.
    Sections::doRenameSection2(*w, 2, QString());
    EXPECT_FALSE(w->textHasChanged());
    Sections::doRenameSection2(*w, 2, QStringLiteral("Second"));
    EXPECT_TRUE(w->textHasChanged());
    EXPECT_EQ(w->topicsList->List(1), QStringLiteral("Second"));
    ASSERT_EQ(w->viewWindows.size(), 1);
    // A view window's title is made of the document's title, a colon and the section's name, so a
    // rename has to reach the windows already open.
    EXPECT_EQ(w->viewWindows[0]->Title(), QStringLiteral("Book:Second"));
}

TEST_F(SectionsTest, SwapExchangesTheRecordsAndLeavesTheRows)
{
    docWindow *w = documentOf({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                               QStringLiteral("E")});
    // These are copies and not references, because swap changes the records in place and the old
    // values are needed for comparison.
    const TextClass b = w->theText[2];
    const TextClass e = w->theText[5];
    Sections::swap(*w, 2, 5);
    EXPECT_EQ(w->theText[2].name, e.name);
    EXPECT_EQ(w->theText[2].sText, e.sText);
    EXPECT_EQ(w->theText[5].name, b.name);
    EXPECT_EQ(w->theText[5].sText, b.sText);
    // Row 1 still says B while record 2 now holds E, so rows and records disagree after swap until
    // the caller brings the rows into line.
    EXPECT_EQ(w->topicsList->List(1), QStringLiteral("B"));
}
