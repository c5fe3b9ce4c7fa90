/*
 * Drives a docWindow directly and reads its members back to check the toolbar, the info line, the
 * clock, the text area and the autosave and backup timers. Windows come from newDocument() of the
 * DocumentTest fixture; handlers such as updateDisplay or autosaveTimer_Action are then called by
 * hand instead of waiting for real events. Settings, ticks and the icon theme are process-wide, so
 * a test sets what it depends on before the call that reads it, and puts ticks and theme back
 * afterwards. Rows of topicsList count from 0 while the section records in theText count from 1,
 * and many checks rest on that difference.
 */
#include "DocumentTestSupport.h"

#include "src/document/myEditClass.h"
#include "src/findmarks/Findmarks.h"
#include "src/document/RtfEditField.h"
#include "src/shared/AppState.h"
#include "src/shared/ColorList.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/toolbar/OVToolbarButton.h"
#include "src/toolbar/OVToolbarController.h"
#include "src/toolbar/OVToolbarEndcap.h"
#include "src/toolbar/OVToolbarMenuButton.h"
#include "src/toolbar/OVToolbarSeparator.h"

#include "platform/core/Date.h"
#include "platform/core/Ticks.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Timer.h"
#include "platform/ui/menus/MenuItem.h"

#include <QDir>
#include <QIcon>

#include <functional>
#include <tuple>

namespace {

// Collects the row texts in menu order, so comparing the result checks the order as well as the
// contents. The button must already have its menu, because the pointer is followed directly.
QStringList rowsOf(const OVToolbarMenuButton *button)
{
    QStringList rows;
    for (int i = 0; i < button->menu->Count(); ++i)
        rows.append(button->menu->Item(i)->Text());
    return rows;
}

} // namespace

TEST_F(DocumentTest, TheToolbarItemsStandInTheirBarOrder)
{
    docWindow *w = newDocument();
    // Slot 0 of ButtonArray is empty, so the items themselves count from 1 and the endcap, the
    // last, stands at 18. The comparison is by pointer: an item replaced by another with the same
    // caption would fail it.
    const std::vector<OVToolbarItem *> expected = {
        nullptr, w->saveButton, w->openButton, w->printButton, w->separatorButton1, w->CaseButton,
        w->bulletButton, w->separatorButton2, w->infoButton, w->findButton, w->bookmarkButton,
        w->glossaryButton, w->separatorButton3, w->Button[0], w->Button[1], w->Button[2], w->Button[3],
        w->colorButton, w->endCap};
    EXPECT_EQ(w->ToolbarCanvas->ButtonArray, expected);

    EXPECT_EQ(w->saveButton->caption, "Save");
    EXPECT_EQ(w->saveButton->HelpTag(), "Save the document");
    EXPECT_EQ(w->Button[2]->caption, "Italic");
    EXPECT_EQ(w->Button[2]->HelpTag(), "Makes the selected text italic.");
    EXPECT_EQ(w->colorButton->caption, "Color");
    EXPECT_TRUE(w->saveButton->icon);

    EXPECT_EQ(rowsOf(w->CaseButton), (QStringList{"Uppercase", "Lowercase", "Wordcase", "Sentencecase"}));
    EXPECT_EQ(rowsOf(w->bulletButton), (QStringList{"Bullet Paragraphs", "Number Paragraphs", "Sort Paragraphs",
                                                    "Reverse Sort Paragraphs"}));
    const QStringList colours = rowsOf(w->colorButton);
    // One row for each named colour plus the closing "Custom Color". With an empty colour table
    // the size would be 1 and the first row would be "Custom Color" itself, which is why the check
    // for "Black" needs more than one row.
    ASSERT_EQ(colours.size(), GlobalsModule::gColorByName.Count() + 1);
    EXPECT_EQ(colours.last(), "Custom Color");
    if (colours.size() > 1) {
        EXPECT_EQ(colours.first(), "Black");
    }

    // No bookmarks and an empty glossary leave their buttons disabled.
    EXPECT_FALSE(w->bookmarkButton->Enabled());
    EXPECT_FALSE(w->glossaryButton->Enabled());
}

// The toolbar follows the rule of the section buttons: its whole row of icons comes from the
// desktop icon theme when the theme has every one of them (here a red square on a transparent
// margin under each name), and the whole row is drawn when it lacks one, never a mix of both.
TEST_F(DocumentTest, TheToolbarTakesTheWholeRowFromTheDesktopThemeOrDrawsItWhole)
{
    // The theme is state of the whole process, so the old search paths and name are kept here and
    // put back once both windows exist.
    const QStringList paths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    // The theme has to be in place before newDocument() runs, because the window takes its icons
    // while it is being built.
    auto documentUnder = [this](const char *name) {
        QIcon::setThemeSearchPaths({QStringLiteral(ORVELLA_FIXTURES "/icons")});
        QIcon::setThemeName(QString::fromLatin1(name));
        return newDocument();
    };
    docWindow *whole = documentUnder("row-test-theme");
    docWindow *partial = documentUnder("plain-test-theme"); // "document-open", not "edit-find"
    // Restored ahead of every assertion, so a failing one cannot carry the fixture theme into
    // later tests. The icons compared below were already taken by the two windows.
    QIcon::setThemeName(theme);
    QIcon::setThemeSearchPaths(paths);

    // Compares the size first and then every pixel. A missing picture counts as not drawn, so a
    // false result alone does not prove a themed icon; the ASSERT_TRUE on the themed icon below
    // rules that case out.
    auto isDrawn = [](const std::shared_ptr<Picture> &icon, const char *resource) {
        const std::shared_ptr<Picture> drawn = Picture::fromResource(QString::fromLatin1(resource));
        if (!icon || !drawn || icon->Width() != drawn->Width() || icon->Height() != drawn->Height())
            return false;
        for (int y = 0; y < drawn->Height(); ++y)
            for (int x = 0; x < drawn->Width(); ++x)
                if (icon->Pixel(x, y) != drawn->Pixel(x, y))
                    return false;
        return true;
    };
    using IconOf = std::function<std::shared_ptr<Picture>(const docWindow &)>;
    // Each row reads its icon through a function instead of holding a pointer, so one table serves
    // both the window with the complete theme and the one with the partial theme.
    const std::pair<IconOf, const char *> items[] = {
        {[](const docWindow &d) { return d.saveButton->icon; }, "saveIcon"},
        {[](const docWindow &d) { return d.openButton->icon; }, "openIcon"},
        {[](const docWindow &d) { return d.printButton->icon; }, "printIcon"},
        {[](const docWindow &d) { return d.CaseButton->icon; }, "capitalsIcon"},
        {[](const docWindow &d) { return d.bulletButton->icon; }, "bulletsIcon"},
        {[](const docWindow &d) { return d.infoButton->icon; }, "statsIcon"},
        {[](const docWindow &d) { return d.findButton->icon; }, "findIcon"},
        {[](const docWindow &d) { return d.colorButton->icon; }, "textColorIcon"},
        {[](const docWindow &d) { return d.Button[0]->icon; }, "o1icon"},
        {[](const docWindow &d) { return d.Button[3]->icon; }, "o4icon"},
    };
    for (const auto &[iconOf, resource] : items) {
        SCOPED_TRACE(resource);
        EXPECT_TRUE(isDrawn(iconOf(*partial), resource)) << "a theme that lacks one icon: the whole row drawn";
        const std::shared_ptr<Picture> themed = iconOf(*whole);
        ASSERT_TRUE(themed);
        EXPECT_FALSE(isDrawn(themed, resource)) << "a theme with every icon: the whole row from it";
        const QImage shown = themed->toImage();
        // The centre lies inside the red square and clear of its transparent margin. Red 220 with
        // green 0 shows that the icon kept the theme's colour and was not turned grey.
        const QRgb centre = shown.pixel(shown.width() / 2, shown.height() / 2);
        EXPECT_EQ(std::tuple(qRed(centre), qGreen(centre)), std::tuple(220, 0)) << "the theme's icon in its colour";
    }
}

// Under GNOME's own theme, which lacks some of the toolbar's icons (the case and the colour) and
// has the others as its pale grey actions, every item shows its own drawn icon at its full size and
// colour: Statistics among them, which the theme's grey page made look disabled.
TEST_F(DocumentTest, UnderGnomesThemeTheToolbarIsDrawnWholeInItsColours)
{
    const QStringList paths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    // Asked while Adwaita is still the current theme; after the restore below, the answer would be
    // about another theme.
    const bool installed = QIcon::hasThemeIcon(QStringLiteral("document-properties"));
    docWindow *w = newDocument();
    QIcon::setThemeName(theme);
    QIcon::setThemeSearchPaths(paths);
    // ASSERT leaves the test at once, so it stands after the theme has been put back.
    ASSERT_TRUE(installed) << "adwaita-icon-theme is not installed";
    const std::pair<OVToolbarItem *, const char *> items[] = {
        {w->saveButton, "saveIcon"},     {w->openButton, "openIcon"},     {w->printButton, "printIcon"},
        {w->CaseButton, "capitalsIcon"}, {w->bulletButton, "bulletsIcon"}, {w->infoButton, "statsIcon"},
        {w->findButton, "findIcon"},     {w->colorButton, "textColorIcon"}, {w->Button[0], "o1icon"},
    };
    for (const auto &[item, resource] : items) {
        SCOPED_TRACE(resource);
        const std::shared_ptr<Picture> drawn = Picture::fromResource(QString::fromLatin1(resource));
        ASSERT_TRUE(item->icon && drawn);
        // The loop runs over the drawn picture's width and height but reads both pictures, so the
        // sizes have to agree before it starts.
        ASSERT_EQ(std::pair(item->icon->Width(), item->icon->Height()), std::pair(drawn->Width(), drawn->Height()));
        // Counting the differing pixels gives one result per icon, and a failure shows how far the
        // two pictures are apart.
        int differing = 0;
        for (int y = 0; y < drawn->Height(); ++y)
            for (int x = 0; x < drawn->Width(); ++x)
                differing += item->icon->Pixel(x, y) != drawn->Pixel(x, y);
        EXPECT_EQ(differing, 0) << "the drawn icon, not the theme's";
    }
}

TEST_F(DocumentTest, BookmarkMenuListsTheBookmarksOfAllSections)
{
    docWindow *w = newDocument({QStringLiteral("One"), QStringLiteral("Two")});
    // The texts go straight into the records: 1 is section One and 2 is section Two. No row is
    // selected, so the text area plays no part.
    w->theText[1].text = QStringLiteral("a <bookmark First> b <bookmark Second>");
    w->theText[2].text = QStringLiteral("<bookmark Third> and a <link One>");
    Findmarks::buildNamedBookmarks(*w);
    // The list opens with an empty entry, so the names count from 1, while the menu rows begin
    // directly with "First". The link code in section Two adds no entry to either.
    EXPECT_EQ(w->namedBookmarks, (QStringList{QString(), "First", "Second", "Third"}));
    EXPECT_EQ(rowsOf(w->bookmarkButton), (QStringList{"First", "Second", "Third"}));
    EXPECT_TRUE(w->bookmarkButton->Enabled());
}

TEST_F(DocumentTest, ToolbarItemsWriteTheirSentenceIntoTheInfoLine)
{
    // The info line takes text only while this flag is set; without it every sentence below would
    // read back empty.
    GlobalsModule::isActive = true;
    docWindow *w = newDocument();
    w->infoDisplay->setWidth(2000); // room for the longest sentence
    struct Case {
        std::function<void()> enter;
        const char *sentence;
    };
    // A sentence depends on the state of its item: the new document has no bookmarks, so the
    // bookmark sentence carries the reason why the button is disabled.
    const Case cases[] = {
        {[w] { w->saveButton_MouseEnter(); }, "Click to save the document."},
        {[w] { w->findButton_MouseEnter(); }, "Find and Replace. Shift+click for Find/Replace again."},
        {[w] { w->bookmarkButton_MouseEnter(); },
         "Bookmark menu. Lets you jump to memorized locations. Disabled because no bookmarks have been saved."},
        {[w] { w->Button_MouseEnter(1); }, "Bold. Makes selected text bold."},
        {[w] { w->colorButton_MouseEnter(); },
         "Use this menu to choose a text color. Select \"Custom Color\" for more choices."},
    };
    for (const Case &c : cases) {
        c.enter();
        EXPECT_EQ(w->infoText(), QString::fromLatin1(c.sentence));
        // The exit handler of the save button clears the line whichever item wrote it, so each
        // case starts from an empty line.
        w->saveButton_MouseExit();
        EXPECT_EQ(w->infoText(), QString());
    }
}

TEST_F(DocumentTest, TheInfoLineShortensTextThatDoesNotFit)
{
    GlobalsModule::isActive = true;
    docWindow *w = newDocument();
    w->infoDisplay->setWidth(60);
    const QString longText = QStringLiteral("A sentence much too long for a sixty point wide info line");
    w->drawInfo(longText);
    // Only the ending and the smaller length are checked; where exactly the cut falls is left
    // open.
    EXPECT_TRUE(w->infoText().endsWith(QStringLiteral("...")));
    EXPECT_LT(w->infoText().size(), longText.size());

    // However narrow the line, the shortening ends at "..." and never lengthens a short text.
    w->infoDisplay->setWidth(1);
    w->drawInfo(longText);
    EXPECT_EQ(w->infoText(), QStringLiteral("..."));
    w->drawInfo(QStringLiteral("ab"));
    // "ab" has two characters against the three of "...", so it is shown whole even though the
    // line is only one point wide.
    EXPECT_EQ(w->infoText(), QStringLiteral("ab"));

    // In the background the line is only cleared.
    GlobalsModule::isActive = false;
    w->drawInfo(QStringLiteral("Hidden"));
    EXPECT_EQ(w->infoText(), QString());
}

TEST_F(DocumentTest, UpdateDisplayFollowsTheChangedFlagAndTheSelection)
{
    docWindow *w = newDocument();
    w->gToolbar = true;
    // With an argument textHasChanged sets the flag, without one it reads it. Here the flag alone
    // is what enables the save button.
    w->textHasChanged(true);
    w->updateDisplay();
    EXPECT_TRUE(w->saveButton->Enabled());
    EXPECT_FALSE(w->printButton->Enabled()); // no section selected
    EXPECT_FALSE(w->CaseButton->Enabled());  // empty selection

    w->topicsList->setListIndex(0);
    // Four selected characters give the case and bullet buttons something to work on; print needs
    // only the selected section.
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(4);
    // Cleared after the section and the selection are set, so that the state of the save button
    // below comes from this call and not from an earlier step.
    w->textHasChanged(false);
    w->updateDisplay();
    EXPECT_FALSE(w->saveButton->Enabled());
    EXPECT_TRUE(w->printButton->Enabled());
    EXPECT_TRUE(w->findButton->Enabled());
    EXPECT_TRUE(w->CaseButton->Enabled());
    EXPECT_TRUE(w->bulletButton->Enabled());
}

TEST_F(DocumentTest, SwitchingSectionsKeepsTheTextAreaInItsRecord)
{
    docWindow *w = newDocument({QStringLiteral("One"), QStringLiteral("Two")});
    w->topicsList->setListIndex(0);
    // Row 0 is section 1: oldCategory holds the number of the record whose text is in the text
    // area.
    EXPECT_EQ(w->oldCategory, 1);
    EXPECT_EQ(w->wpText->Text(), "Text of One");
    w->wpText->setText(QStringLiteral("Typed into one"));
    // Setting the text from code marks the change as typing would, both in the document's flag and
    // in the field's own.
    EXPECT_TRUE(w->textHasChanged());
    EXPECT_TRUE(w->wpText->changed);

    // Choosing another row first stores the text area in the record of the section being left,
    // here theText[1], and only then shows the new section's text. In the opposite order the typed
    // text would be lost.
    w->topicsList->setListIndex(1);
    EXPECT_EQ(w->oldCategory, 2);
    EXPECT_EQ(w->theText[1].text, "Typed into one");
    EXPECT_EQ(w->wpText->Text(), "Text of Two");
    EXPECT_EQ(w->lastSection, 1);
}

TEST_F(DocumentTest, TheHiddenBufferKeepsStyleRunsAndIsNeverShown)
{
    docWindow *w = newDocument();
    StyledText styled;
    styled.setText(QStringLiteral("Bold and plain"));
    // Start and length: characters 0 to 3, the word "Bold", become the first run, and " and plain"
    // stays as a run without bold.
    styled.setBold(0, 4, true);
    styled.setTextColor(0, 4, Color(200, 0, 0));
    w->hiddenEdit4->setStyledText(styled);
    const StyledText back = w->hiddenEdit4->StyledText();
    EXPECT_EQ(back.Text(), "Bold and plain");
    // Runs 0 and 1 are read below, so at least two must exist; the field may split the text into
    // more.
    ASSERT_GE(back.StyleRunCount(), 2);
    EXPECT_TRUE(back.StyleRun(0).Bold);
    EXPECT_EQ(back.StyleRun(0).TextColor, Color(200, 0, 0));
    EXPECT_FALSE(back.StyleRun(1).Bold);

    // Even in a very tall window the hidden fields must end above the top edge. A position worked
    // out from the window's height could bring them into view.
    w->setHeight(5000);
    EXPECT_LT(w->hiddenEdit4->Top() + w->hiddenEdit4->Height(), 0);
    EXPECT_LT(w->hiddenEdit->Top() + w->hiddenEdit->Height(), 0);
}

TEST_F(DocumentTest, StyleButtonsChangeTheSelectionAndMarkTheDocument)
{
    docWindow *w = newDocument();
    w->topicsList->setListIndex(0);
    // Selecting a section comes first, then the flag is cleared, so a set flag after the button's
    // action can only come from the button.
    w->textHasChanged(false);
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(4);
    w->Button[1]->onAction();
    EXPECT_TRUE(w->wpText->SelBold());
    EXPECT_TRUE(w->textHasChanged());
    // Button 0 takes the styling off again: the bold goes and the text colour returns to black.
    w->Button[0]->onAction();
    EXPECT_FALSE(w->wpText->SelBold());
    EXPECT_EQ(w->wpText->SelTextColor(), Color(0, 0, 0));
}

// The autosave timer waits while the user types: 300 ticks after typingTime still counts as
// typing, 301 saves.
TEST_F(DocumentTest, AutosaveWaitsForAPauseInTyping)
{
    TestResponder responder;
    GlobalsModule::gAutosave = 5;
    docWindow *w = newDocument();
    // The path is handed over before doSaveAs asks for one. Saving gives the window its file, and
    // autosave does nothing for a document that has none.
    responder.choosePath(path(QStringLiteral("Auto.ovx")));
    w->doSaveAs();
    ASSERT_TRUE(w->document);
    w->textHasChanged(true);

    // Stopping the ticks at a fixed value makes the pause exact: 100000 - 99700 is 300 and still
    // typing, 100000 - 99699 is 301 and saves.
    TickClock::instance().set(100000);
    w->typingTime = 100000 - 300;
    w->autosaveTimer_Action();
    EXPECT_TRUE(w->textHasChanged());
    // While typing goes on the timer becomes a single shot with a short period, so it looks again
    // soon instead of after another five minutes.
    EXPECT_EQ(w->autosaveTimer->Mode(), Timer::ModeSingle);
    EXPECT_EQ(w->autosaveTimer->Period(), 60);

    w->typingTime = 100000 - 301;
    w->autosaveTimer_Action();
    EXPECT_FALSE(w->textHasChanged());
    EXPECT_FALSE(w->Modified());
    EXPECT_EQ(w->autosaveTimer->Mode(), Timer::ModeMultiple);
    // After the save the timer repeats at the preference's period again: 5 minutes times 60000
    // milliseconds is 300000.
    EXPECT_EQ(w->autosaveTimer->Period(), 5 * 60000);
    // The clock is shared by all tests, so it has to run again before the next one.
    TickClock::instance().resume();
}

TEST_F(DocumentTest, ANeverSavedDocumentIsNotSavedAutomatically)
{
    TestResponder responder;
    docWindow *w = newDocument();
    w->textHasChanged(true);
    TickClock::instance().set(100000);
    // The last typing lies 100000 ticks back, far over the limit of 300, so it is the missing file
    // and not the typing that keeps the timers from saving.
    w->typingTime = 0;
    GlobalsModule::gAutoBackup = 1;
    w->autosaveTimer_Action();
    w->AutoBackTimer_Action();
    w->_FileMakeBackup_Action();
    EXPECT_TRUE(w->textHasChanged());
    // Neither a dialog nor a file may result: asking for a name in the middle of someone's work
    // would be as wrong as writing somewhere unasked.
    EXPECT_TRUE(responder.shown().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    TickClock::instance().resume();
}

TEST_F(DocumentTest, TheClockStartsWithSecondsAndFollowsThePreferences)
{
    docWindow *w = newDocument();
    EXPECT_EQ(w->dateText(), w->theDate);
    EXPECT_FALSE(w->timeText().isEmpty());
    EXPECT_EQ(w->clockTimer->Mode(), Timer::ModeMultiple);

    GlobalsModule::gDateClockOn = true;
    GlobalsModule::gSecondsClock = false;
    // A stale date stands for a day that has passed since the last event; the clock must replace
    // both the stored date and the one on display.
    w->theDate = QStringLiteral("a day long gone");
    w->clockTimer_Action();
    // Without seconds one event a minute is enough. The handler changes the period itself, so a
    // changed preference takes effect at the next event.
    EXPECT_EQ(w->clockTimer->Period(), 60000);
    EXPECT_EQ(w->timeText(), Date::now().ShortTime());
    EXPECT_EQ(w->theDate, Date::now().ShortDate());
    EXPECT_EQ(w->dateText(), w->theDate);

    GlobalsModule::gSecondsClock = true;
    w->clockTimer_Action();
    EXPECT_EQ(w->clockTimer->Period(), 1000);

    // With the clock off both displays are emptied, so no old time stays on screen.
    GlobalsModule::gDateClockOn = false;
    w->clockTimer_Action();
    EXPECT_EQ(w->timeText(), QString());
    EXPECT_EQ(w->dateText(), QString());
}

TEST_F(DocumentTest, TheDisplaysExplainThemselves)
{
    GlobalsModule::isActive = true;
    docWindow *w = newDocument();
    w->infoDisplay->setWidth(2000);
    w->timeDisplay_MouseEnter();
    EXPECT_EQ(w->infoText(), "Click to insert the time. Shift+click to insert the time in your secondary format.");
    // Leaving the display clears the line, so the date sentence checked next cannot be a leftover
    // of the time sentence.
    w->timeDisplay_MouseExit();
    EXPECT_EQ(w->infoText(), QString());
    w->dateDisplay_MouseEnter();
    EXPECT_EQ(w->infoText(), "Click to insert the date. Shift+click to insert the date in your secondary format.");
}

TEST_F(DocumentTest, AGlossaryRowInsertsItsItemAtTheSelection)
{
    glossaryClass item;
    item.name = QStringLiteral("sig");
    // Character 7 stands for a line break within an item; on insertion it comes out as character
    // 13, which the text area takes as its paragraph end.
    item.text = QStringLiteral("Yours") + QChar(7) + QStringLiteral("Ann");
    // Added before the window is made, because the window fills its glossary menu while it is
    // being built and nothing here rebuilds it.
    GlobalsModule::gGlossaryItems.append(item);
    docWindow *w = newDocument();
    EXPECT_TRUE(w->glossaryButton->Enabled());
    EXPECT_EQ(rowsOf(w->glossaryButton), QStringList{QStringLiteral("sig")});

    w->topicsList->setListIndex(0);
    w->wpText->setSelStart(0);
    // The row's text differs from the stored name in case, and the item is found all the same.
    w->glossaryButton->onChange(QStringLiteral("SIG"), 0);
    EXPECT_TRUE(w->wpText->Text().startsWith(QStringLiteral("Yours") + QChar(13) + QStringLiteral("Ann")));
    EXPECT_TRUE(w->textHasChanged());
    // 0 is the answer for a name that is not in the glossary.
    EXPECT_EQ(Findmarks::returnGlossaryItem(*w, QStringLiteral("nothing")), 0);
}

TEST_F(DocumentTest, ABookmarkRowJumpsToItsCode)
{
    docWindow *w = newDocument({QStringLiteral("One"), QStringLiteral("Two")});
    w->theText[2].text = QStringLiteral("Start <bookmark Here> end");
    // The names are collected from the records, so this has to follow the assignment above.
    Findmarks::buildNamedBookmarks(*w);
    w->topicsList->setListIndex(0);
    w->bookmarkButton->onChange(QStringLiteral("Here"), 0);
    // The code is in section Two while section One is selected, so the jump has to change the row
    // first. It then selects the whole code with its angle brackets, not only the name.
    EXPECT_EQ(w->topicsList->ListIndex(), 1);
    EXPECT_EQ(w->wpText->SelText(), "<bookmark Here>");

    // A bookmark that is gone beeps and drops out of the menu.
    w->wpText->setText(QStringLiteral("no codes left"));
    w->bookmarkButton->onChange(QStringLiteral("Here"), 0);
    EXPECT_EQ(beepCount(), 1);
    // Only the empty opening entry remains, and with no names left the button is disabled.
    EXPECT_EQ(w->namedBookmarks, QStringList{QString()});
    EXPECT_FALSE(w->bookmarkButton->Enabled());
}

// Back in the front, autosave repeats at its full period again, also when it was waiting for a
// pause in typing; an event that then finds nothing to save leaves it running.
TEST_F(DocumentTest, ReturningToTheFrontRestartsAutosaveAtItsFullPeriod)
{
    TestResponder responder;
    GlobalsModule::gAutosave = 5;
    GlobalsModule::gAutoBackup = 2;
    docWindow *w = newDocument();
    responder.choosePath(path(QStringLiteral("Resume.ovx")));
    w->doSaveAs();
    ASSERT_TRUE(w->document);
    w->textHasChanged(true);
    TickClock::instance().set(100000);
    // Ten ticks after typing both timers are put off, autosave to a period of 60 and the backup to
    // 1000; the assertions below confirm this before the return to the front is tried.
    w->typingTime = 100000 - 10;
    w->autosaveTimer_Action();
    w->AutoBackTimer_Action();
    ASSERT_EQ(w->autosaveTimer->Period(), 60);
    ASSERT_EQ(w->AutoBackTimer->Period(), 1000);

    // True stops the timers as when the window goes to the back, and false starts them as when it
    // returns.
    w->suspendTimers(true);
    w->suspendTimers(false);
    EXPECT_EQ(w->autosaveTimer->Mode(), Timer::ModeMultiple);
    EXPECT_EQ(w->autosaveTimer->Period(), 5 * 60000);
    EXPECT_EQ(w->AutoBackTimer->Mode(), Timer::ModeMultiple);
    // The backup follows its own preference: 2 minutes make 120000 milliseconds.
    EXPECT_EQ(w->AutoBackTimer->Period(), 2 * 60000);

    w->textHasChanged(false);
    w->autosaveTimer_Action();
    EXPECT_EQ(w->autosaveTimer->Mode(), Timer::ModeMultiple);
    TickClock::instance().resume();
}

// With no section selected the text area holds nothing and takes no typing: what it showed is
// in its record, and nothing typed there could be stored anywhere.
TEST_F(DocumentTest, WithNoSectionSelectedTheTextAreaIsEmptyAndDisabled)
{
    docWindow *w = newDocument({QStringLiteral("One"), QStringLiteral("Two")});
    EXPECT_FALSE(w->wpText->Enabled());
    w->topicsList->setListIndex(0);
    EXPECT_TRUE(w->wpText->Enabled());
    w->wpText->setText(QStringLiteral("Typed into one"));

    // -1 means no row. The typed text must reach theText[1] before the area is emptied, and
    // oldCategory becomes 0 so that no record counts as shown.
    w->topicsList->setListIndex(-1);
    EXPECT_EQ(w->oldCategory, 0);
    EXPECT_EQ(w->theText[1].text, "Typed into one");
    EXPECT_FALSE(w->wpText->Enabled());
    EXPECT_EQ(w->wpText->Text(), QString());

    w->topicsList->setListIndex(0);
    EXPECT_TRUE(w->wpText->Enabled());
    EXPECT_EQ(w->wpText->Text(), "Typed into one");
}

// A window too narrow for its toolbar moves the items that do not fit into the endcap's menu, and
// shows them on the bar again once it is wide enough: no toolbar command is out of reach.
TEST_F(DocumentTest, ToolbarItemsThatDoNotFitAreInTheEndcapsMenu)
{
    docWindow *w = newDocument();
    // At 1000 every item fits, which gives the state to compare with; at 560 the items at the
    // right end, Underline and Color, give way while Save stays.
    w->setWidth(1000);
    ASSERT_TRUE(w->colorButton->Visible());
    w->setWidth(560);
    EXPECT_FALSE(w->colorButton->Visible());
    EXPECT_FALSE(w->Button[3]->Visible());
    EXPECT_TRUE(w->saveButton->Visible());
    EXPECT_TRUE(w->endCap->Visible());
    ASSERT_TRUE(w->endCap->menu);
    QStringList entries;
    for (int i = 0; i < w->endCap->menu->Count(); ++i)
        entries.append(w->endCap->menu->Item(i)->Text());
    EXPECT_TRUE(entries.contains("Underline")) << entries.join(", ").toStdString();
    EXPECT_TRUE(entries.contains("Color")) << entries.join(", ").toStdString();
    // The empty slot 0, the endcap itself and hidden items are passed over. Each item still on the
    // bar must end at or before the endcap's left edge, or the two would overlap.
    for (OVToolbarItem *item : w->ToolbarCanvas->ButtonArray)
        if (item && item != w->endCap && item->Visible()) {
            EXPECT_LE(item->Left() + item->Width(), w->endCap->Left()) << item->caption.toStdString();
        }

    w->setWidth(1000);
    EXPECT_TRUE(w->colorButton->Visible());
    EXPECT_TRUE(w->Button[3]->Visible());
    // The endcap shows only while its menu holds items that did not fit.
    EXPECT_FALSE(w->endCap->Visible());
}
