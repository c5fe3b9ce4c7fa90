/*
 * Checks what happens to section records when the selected row of the section list changes. Row r
 * shows record r + 1 of theText, and oldCategory holds the number of the record shown, 0 for none.
 * Selecting a row first stores the text area's text, runs, selection and scroll into the record
 * being left, then loads the new one. The tests edit through wpText, switch with setListIndex and
 * compare records with the text area; others cover undo, the key back, autosave and the changed
 * mark.
 */
#include "SectionsTestSupport.h"

#include "src/storage/fileModule.h"

#include "platform/core/Ticks.h"
#include "platform/files/FolderItem.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/Keyboard.h"

#include <QFile>

namespace {

// Many short paragraphs, so the text area can scroll.
StyledText longStyledText(const QString &word)
{
    StyledText styled;
    for (int i = 0; i < 300; ++i) {
        StyleRun run;
        run.Text = word + QStringLiteral(" line ") + QString::number(i) + QChar(13);
        // Italic comes every third paragraph and red every fifth, so the mix repeats only after 15
        // paragraphs; a run restored at the wrong place is likely to show in the comparison.
        run.Italic = i % 3 == 0;
        run.TextColor = i % 5 == 0 ? Color(200, 0, 0) : Color(0, 0, 0);
        styled.AppendStyleRun(run);
    }
    return styled;
}

// Alt+Left, the key that goes back to the section shown before.
void pressBack(docWindow *w)
{
    Keyboard::setTestModifiers(Keyboard::Option);
    w->wpText->Event_KeyDown(QString(QChar(KeyCode::Left)));
    // Clears the override again, or later keys would still be read with Option held.
    Keyboard::setTestModifiers(std::nullopt);
}

} // namespace

TEST_F(SectionsTest, SwitchingStoresAndRestoresTextRunsSelectionAndScrollExactly)
{
    docWindow *w = documentOf({QStringLiteral("One"), QStringLiteral("Two")});
    // The record is replaced while no row is selected, so the selection below loads this text and
    // has nothing older to store over it.
    w->theText[1].sText = longStyledText(QStringLiteral("first"));
    w->theText[1].text = w->theText[1].sText->Text();
    w->topicsList->setListIndex(0);
    ASSERT_EQ(w->oldCategory, 1);

    // Edit the shown section: new text, a style change, a selection far down, scrolled.
    w->wpText->setSelStart(w->wpText->Text().size());
    w->wpText->setSelText(QStringLiteral("typed at the end"));
    w->wpText->setSelStart(10);
    w->wpText->setSelLength(5);
    w->wpText->setSelBold(true);
    // The text before the edit has 4390 characters, so 2000 lies well inside it, in paragraph 140.
    w->wpText->setSelStart(2000);
    w->wpText->setSelLength(7);
    w->wpText->setScrollPosition(120);
    const QString text = w->wpText->Text();
    const StyledText runs = w->wpText->StyledText();
    const int scroll = w->wpText->ScrollPosition();
    // A scroll of 0 would prove nothing here: a text area left at the top would pass as well, and
    // a stored 0 is treated as no scroll at all.
    ASSERT_GT(scroll, 0);

    w->topicsList->setListIndex(1);
    EXPECT_EQ(w->oldCategory, 2);
    EXPECT_EQ(w->wpText->Text(), w->theText[2].text);
    const TextClass &stored = w->theText[1];
    EXPECT_EQ(stored.text, text);
    EXPECT_EQ(stored.sText, runs);
    EXPECT_EQ(stored.selStart, 2000);
    EXPECT_EQ(stored.selLength, 7);
    EXPECT_EQ(stored.scrollPosition, scroll);
    ASSERT_TRUE(stored.info);
    // Storing also brings the record's character count up to date, with the typed ending included.
    EXPECT_EQ(stored.info->characterQuantity, text.size());

    // Coming back loads from the record alone, since the text area has held the other section in
    // between.
    w->topicsList->setListIndex(0);
    EXPECT_EQ(w->wpText->Text(), text);
    EXPECT_EQ(w->wpText->StyledText(), runs);
    EXPECT_EQ(w->wpText->SelStart(), 2000);
    EXPECT_EQ(w->wpText->SelLength(), 7);
    EXPECT_EQ(w->wpText->ScrollPosition(), scroll);
    EXPECT_TRUE(w->wpText->Enabled());
    EXPECT_TRUE(w->textHasChanged());
}

TEST_F(SectionsTest, ASectionStoredWithoutScrollOpensWithItsInsertionPointLineOnTop)
{
    docWindow *w = documentOf({QStringLiteral("One"), QStringLiteral("Two")});
    w->theText[2].sText = longStyledText(QStringLiteral("second"));
    w->theText[2].text = w->theText[2].sText->Text();
    w->theText[2].selStart = w->theText[2].text.indexOf(QStringLiteral("line 40"));
    w->theText[2].scrollPosition = 0;
    w->topicsList->setListIndex(1);
    EXPECT_EQ(w->wpText->ScrollPosition(), w->wpText->LineNumAtCharPos(w->theText[2].selStart));
    EXPECT_GT(w->wpText->ScrollPosition(), 0);
}

TEST_F(SectionsTest, ReselectingTheShownRowStoresCaseOnlyAndStyleOnlyEdits)
{
    docWindow *w = documentOf({QStringLiteral("One"), QStringLiteral("Two")});
    w->topicsList->setListIndex(0);

    // Only the letter case changes.
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(3);
    w->wpText->setSelText(QStringLiteral("ONE"));
    // Row 0 is already shown, so this stores without a switch. "One" and "ONE" differ only in
    // case, so a comparison that ignores case would take the edit for no change and lose it.
    w->topicsList->setListIndex(0);
    EXPECT_TRUE(w->theText[1].text.startsWith(QStringLiteral("ONE")));

    // Only a style changes.
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(3);
    w->wpText->setSelUnderline(true);
    // The characters are the same as in the record, so only comparing the runs reveals this edit.
    w->topicsList->setListIndex(0);
    ASSERT_TRUE(w->theText[1].sText);
    // Underlining three characters splits the first run "One 0 ", so run 0 is now just "ONE".
    EXPECT_TRUE(w->theText[1].sText->StyleRun(0).Underline);
    EXPECT_EQ(*w->theText[1].sText, w->wpText->StyledText());

    // Nothing changed: the selection is still taken, and the text area is not reloaded.
    w->wpText->setSelStart(4);
    w->wpText->setSelLength(2);
    int changes = 0;
    auto original = w->wpText->onTextChange;
    // Counts the changes while the document's own handler still runs. Loading a section replaces
    // the text and would raise this event, so a count of 0 shows that no reload took place.
    w->wpText->onTextChange = [&] { ++changes; original(); };
    w->topicsList->setListIndex(0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(w->theText[1].selStart, 4);
    EXPECT_EQ(w->theText[1].selLength, 2);
    EXPECT_EQ(w->wpText->SelStart(), 4);
}

TEST_F(SectionsTest, StoreShownSectionKeepsTheRecordCurrentWithoutSwitching)
{
    docWindow *w = documentOf({QStringLiteral("One"), QStringLiteral("Two")});
    w->topicsList->setListIndex(1);
    w->wpText->setSelStart(0);
    w->wpText->setSelText(QStringLiteral("new "));
    w->wpText->setSelStart(2);
    Sections::storeShownSection(*w);
    EXPECT_TRUE(w->theText[2].text.startsWith(QStringLiteral("new Two")));
    EXPECT_EQ(w->theText[2].selStart, 2);
    EXPECT_EQ(w->oldCategory, 2);
    EXPECT_EQ(w->topicsList->ListIndex(), 1);

    // Showing no section, it stores nothing.
    w->topicsList->setListIndex(-1);
    // The copy includes entry 0, which no row shows, so a store that took oldCategory 0 for a
    // record number would be noticed too.
    const QList<TextClass> before = w->theText;
    Sections::storeShownSection(*w);
    EXPECT_EQ(w->theText, before);
}

TEST_F(SectionsTest, SelectingNoRowStoresEmptiesAndDisablesTheTextArea)
{
    docWindow *w = documentOf({QStringLiteral("One"), QStringLiteral("Two")});
    w->topicsList->setListIndex(0);
    w->wpText->setSelStart(0);
    w->wpText->setSelText(QStringLiteral("kept "));
    // The order matters: the shown text must reach its record before the text area is emptied, or
    // "kept " would be lost and the record cleared.
    w->topicsList->setListIndex(-1);
    EXPECT_EQ(w->oldCategory, 0);
    EXPECT_FALSE(w->wpText->Enabled());
    EXPECT_TRUE(w->wpText->Text().isEmpty());
    EXPECT_EQ(w->wpText->ScrollPosition(), 0);
    EXPECT_TRUE(w->theText[1].text.startsWith(QStringLiteral("kept One")));
    EXPECT_EQ(w->lastSection, -1);
}

TEST_F(SectionsTest, ARecordWithTextButNoStyledTextLoadsItsTextInTheDefaultStyle)
{
    docWindow *w = documentOf({QStringLiteral("One"), QStringLiteral("Plain")});
    styleClass heading = newNormalStyle();
    heading.name = QStringLiteral("Heading");
    heading.textFont = QStringLiteral("Courier");
    heading.textSize = 18;
    heading.bold = true;
    w->theStylesheet.append(heading);
    // Written in lower case although the style is named "Heading": the style is found whatever the
    // case.
    w->defaultStyle = QStringLiteral("heading");
    // With no runs to load, the text area has to build its styling from the plain text and the
    // default style.
    w->theText[2].sText.reset();
    w->theText[2].text = QStringLiteral("Only plain text");

    w->topicsList->setListIndex(1);
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("Only plain text"));
    const StyleRun shown = w->wpText->StyledText().StyleAt(3);
    EXPECT_TRUE(shown.Bold);
    EXPECT_EQ(shown.Size, 18);
    // Leaving the section stores it, and its text must come through that unchanged.
    w->topicsList->setListIndex(0);
    EXPECT_EQ(w->theText[2].text, QStringLiteral("Only plain text"));
}

TEST_F(SectionsTest, AnEmptySectionIsTypedInTheDefaultStyle)
{
    docWindow *w = documentOf({QStringLiteral("One")});
    styleClass big = newNormalStyle();
    big.name = QStringLiteral("Big");
    big.textSize = 24;
    big.italic = true;
    w->theStylesheet.append(big);
    w->defaultStyle = QStringLiteral("Big");
    // Shows a section in Monaco 12 first, so the size and italics checked below cannot come from
    // the text area's earlier state.
    w->topicsList->setListIndex(0);
    // The new section is shown at once, so the typing below goes into it.
    Sections::addTopic(*w, QStringLiteral("Empty"));
    w->wpText->setSelText(QStringLiteral("typed"));
    const StyleRun typed = w->wpText->StyledText().StyleAt(2);
    EXPECT_EQ(typed.Size, 24);
    EXPECT_TRUE(typed.Italic);
}

TEST_F(SectionsTest, UndoAfterASwitchShowsTheSectionLeftAndTakesItsEditBack)
{
    docWindow *w = documentOf({QStringLiteral("One"), QStringLiteral("Two")});
    w->topicsList->setListIndex(0);
    const QString one = w->wpText->Text();
    // Opens the undo step before the edit, so undoing returns to the text as it was without "edit
    // of one ".
    w->history.begin(*w, QStringLiteral("Typing"));
    w->wpText->setSelText(QStringLiteral("edit of one "));
    w->topicsList->setListIndex(1);
    const QString two = w->theText[2].text;
    EXPECT_FALSE(w->doingUndo);
    // The edit belongs to a section no longer shown, so undo has to select row 0 again as well as
    // restore its text.
    w->history.undo(*w);
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
    EXPECT_EQ(w->wpText->Text(), one);
    EXPECT_EQ(w->theText[2].text, two) << "the section switched to is untouched";
}

TEST_F(SectionsTest, AltLeftAlternatesBetweenTheLastTwoSections)
{
    docWindow *w = documentOf({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                               QStringLiteral("E"), QStringLiteral("F")});
    w->topicsList->setListIndex(2);
    // previousSection holds a row, not a record number: row 2 is section "C", record 3.
    EXPECT_EQ(w->previousSection, 2); // the first row selected becomes the previous section itself
    w->topicsList->setListIndex(5);
    // Each step back makes the row just left the previous one, so the key swaps two rows instead
    // of walking further back: 5 to 2, 2 to 5, 5 to 2.
    pressBack(w);
    EXPECT_EQ(w->topicsList->ListIndex(), 2);
    EXPECT_EQ(w->wpText->Text(), w->theText[3].text);
    pressBack(w);
    EXPECT_EQ(w->topicsList->ListIndex(), 5);
    pressBack(w);
    EXPECT_EQ(w->topicsList->ListIndex(), 2);
}

TEST_F(SectionsTest, ReturnSectionNumberIgnoresCaseAndGivesOneForAnUnknownName)
{
    docWindow *w = documentOf({QStringLiteral("Intro"), QStringLiteral("Middle"), QStringLiteral("End")});
    // The result is a record number, counted from 1; "Middle" stands in row 1 but gives 2.
    EXPECT_EQ(Sections::returnSectionNumber(*w, QStringLiteral("mIDDLE")), 2);
    EXPECT_EQ(Sections::returnSectionNumber(*w, QStringLiteral("End")), 3);
    // The 1 is also what "Intro" would give, so a caller cannot tell a missing name from the first
    // section.
    EXPECT_EQ(Sections::returnSectionNumber(*w, QStringLiteral("nowhere")), 1);
}

// An autosave that comes due while a switch replaces the text area finds the text area showing no
// record, so it cannot write the section being loaded into the section being left.
TEST_F(SectionsTest, AnAutosaveDuringASwitchStoresNothingIntoTheWrongRecord)
{
    docWindow *w = documentOf({QStringLiteral("Long"), QStringLiteral("Other")}, 10000);
    const FolderItem file = GetFolderItem(path(QStringLiteral("Switching.ovx")));
    w->document = file;
    // Creates the file empty, so a size above 0 later shows that the autosave really wrote.
    QFile(file.AbsolutePath()).open(QIODevice::WriteOnly);
    w->topicsList->setListIndex(0);
    w->wpText->setSelStart(0);
    w->wpText->setSelText(QStringLiteral("Edited "));
    const QString editedLong = w->wpText->Text();
    const StyledText editedRuns = w->wpText->StyledText();
    const TextClass other = w->theText[2];

    int autosaves = 0;
    int storedDuringSwitch = -1;
    auto original = w->wpText->onTextChange;
    w->wpText->onTextChange = [&] {
        original();
        // Only the change that has put the whole text of "Other" into the text area counts, the
        // moment when text area and old record disagree. The count goes up before the autosave
        // runs, so a further change event cannot start a second one.
        if (autosaves == 0 && w->wpText->Text() == other.text) {
            ++autosaves;
            storedDuringSwitch = w->oldCategory;
            // Makes the autosave due: the last typing lies 1000 ticks back, and the document is
            // marked as changed on the next line, as an unchanged one is not written.
            w->typingTime = int(Ticks()) - 1000;
            w->textHasChanged(true);
            w->autosaveTimer_Action();
        }
    };
    w->topicsList->setListIndex(1);

    // If the autosave never ran inside the switch, the checks below would pass without testing
    // anything.
    ASSERT_EQ(autosaves, 1);
    EXPECT_EQ(storedDuringSwitch, 0);
    EXPECT_TRUE(w->theError.isEmpty()) << w->theError.toStdString();
    EXPECT_GT(QFile(file.AbsolutePath()).size(), 0);
    EXPECT_EQ(w->theText[1].text, editedLong);
    EXPECT_EQ(w->theText[1].sText, editedRuns);
    EXPECT_EQ(w->theText[2].text, other.text);
    EXPECT_EQ(w->theText[2].sText, other.sText);
    EXPECT_EQ(w->oldCategory, 2);
}

// Looking through a saved document changes nothing in it: showing other sections (an empty one,
// none), moving the caret and selecting leave the changed mark off, and the autosave that comes
// due writes nothing. An edit still marks it.
TEST_F(SectionsTest, ShowingOtherSectionsLeavesASavedDocumentUnchanged)
{
    docWindow *w = documentOf({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Empty")});
    // Text and runs are both emptied, so that the record is consistent before it is saved and
    // later shown.
    w->theText[3].text.clear();
    w->theText[3].sText = StyledText();
    const QString file = path(QStringLiteral("Novel.ovx"));
    {
        TestResponder responder;
        responder.choosePath(file);
        w->doSaveAs();
    }
    ASSERT_TRUE(w->document);
    ASSERT_FALSE(w->textHasChanged());
    auto contents = [&file] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Reads the file from disk each time it is called. A file that cannot be opened reads as
    // empty, which is why the saved contents must not be empty before they serve as the measure.
    const QByteArray saved = contents();
    ASSERT_FALSE(saved.isEmpty());

    // The order passes through the empty section in row 2 and through no section, then comes back
    // to rows already visited, so loading and storing are both exercised.
    for (const int row : {0, 1, 2, -1, 1, 0}) {
        w->topicsList->setListIndex(row);
        EXPECT_FALSE(w->textHasChanged()) << "row " << row;
        if (row >= 0) {
            w->wpText->setSelStart(2);
            w->wpText->setSelLength(3);
        }
    }
    pressBack(w);
    EXPECT_FALSE(w->textHasChanged());
    // With the last typing at 0 and the clock at 200000 the waiting time is long over, so only the
    // missing changed mark can hold the autosave back.
    TickClock::instance().set(200000);
    w->typingTime = 0;
    w->autosaveTimer_Action();
    EXPECT_EQ(contents(), saved);

    w->wpText->setSelText(QStringLiteral("typed "));
    EXPECT_TRUE(w->textHasChanged());
}
