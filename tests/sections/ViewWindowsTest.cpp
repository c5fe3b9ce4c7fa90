/*
 * Tests the read-only view windows that a document opens on its sections. doOpenViewWindow takes a
 * record number, adds an EditWindow to the document's viewWindows and puts the section's row in
 * italics. A view holds a copy of the text and is titled "document:section", and the tests follow
 * that copy and title through activation, renaming, closing and Save As. The last two tests search
 * inside a view, directly and through the find dialog, with gFindQuery as the query they share.
 */
#include "SectionsTestSupport.h"

#include "src/findmarks/FindDialog.h"
#include "src/sections/EditWindow.h"
#include "src/shared/FindState.h"

#include "platform/ui/EditField.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// Keys typed into the field as the user types them.
void type(EditField &field, const QString &text)
{
    QWidget *target = field.qtWidget();
    // sendEvent delivers to exactly the widget it is given and does not follow a focus proxy, so
    // the widget that would really receive the keys is looked up first.
    if (QWidget *focus = target->focusProxy())
        target = focus;
    for (QChar c : text) {
        // Key code 0 with a text makes this plain character input, not a particular key.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}

class ViewWindowsTest : public SectionsTest {
protected:
    // Opens a view window on section index and returns it.
    static EditWindow *openView(docWindow *w, int index)
    {
        const int before = int(w->viewWindows.size());
        Sections::doOpenViewWindow(*w, index);
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        // An empty list gives nullptr, which the caller has to check.
        EXPECT_EQ(w->viewWindows.size(), before + 1);
        return w->viewWindows.isEmpty() ? nullptr : w->viewWindows.last().get();
    }

    // A view window on the one section of a new document, holding text in one plain run.
    static EditWindow *viewOfText(const QString &text)
    {
        docWindow *w = newDocument({QStringLiteral("One")});
        StyledText styled;
        StyleRun run;
        run.Text = text;
        styled.AppendStyleRun(run);
        // Runs and text are set together and hold the same characters, so positions found in the
        // view can be counted in the text passed in.
        w->theText[1].sText = styled;
        w->theText[1].text = text;
        return openView(w, 1);
    }
};

} // namespace

TEST_F(ViewWindowsTest, AViewWindowShowsACopyOfItsSectionReadOnly)
{
    docWindow *w = documentOf({QStringLiteral("One"), QStringLiteral("Two")});
    w->setTitle(QStringLiteral("Notes"));
    w->theText[2].selStart = 2;
    w->theText[2].selLength = 3;
    // No row is selected, so the view takes its contents and selection from the record, not from
    // the document's text area.
    EditWindow *view = openView(w, 2);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->Title(), "Notes:Two");
    EXPECT_EQ(view->wpText->StyledText(), *w->theText[2].sText);
    EXPECT_EQ(view->wpText->SelStart(), 2);
    EXPECT_EQ(view->wpText->SelLength(), 3);
    EXPECT_TRUE(view->wpText->ReadOnly());
    EXPECT_EQ(view->StaticText1->Text(), "View Only");
    EXPECT_EQ(view->Width(), w->wpText->Width());
    EXPECT_EQ(view->Height(), w->wpText->Height());
    // Record 2 stands in row 1, so that is the row marked.
    EXPECT_TRUE(w->topicsList->CellItalic(1, 0));
    EXPECT_FALSE(w->topicsList->CellItalic(0, 0));

    // Typing does nothing to it.
    type(*view->wpText, QStringLiteral("typed"));
    EXPECT_EQ(view->wpText->Text(), w->theText[2].text);

    // A record that has text but no style runs still shows its text.
    w->theText[1].sText.reset();
    EditWindow *plain = openView(w, 1);
    EXPECT_EQ(plain->wpText->Text(), w->theText[1].text);
}

TEST_F(ViewWindowsTest, TheFirstActivationReloadsTheSectionAndLaterOnesOnlyRetitle)
{
    docWindow *w = documentOf({QStringLiteral("One"), QStringLiteral("Two")});
    w->setTitle(QStringLiteral("Notes"));
    w->topicsList->setListIndex(0);
    EditWindow *view = openView(w, 1);
    view->firstOpen = true; // as though its activation had not come yet
    // Typed into the document after the window opened, before it first became active.
    w->wpText->setSelStart(0);
    w->wpText->setSelText(QStringLiteral("Later "));
    // "Later " stands only in the document's text area, as no switch has stored it yet. The first
    // activation must therefore bring the shown section up to date before it copies it.
    view->Event_Activate();
    EXPECT_TRUE(view->wpText->Text().startsWith("Later "));
    EXPECT_FALSE(view->firstOpen);

    w->wpText->setSelStart(0);
    w->wpText->setSelText(QStringLiteral("Again "));
    w->setTitle(QStringLiteral("Saved As"));
    // With firstOpen false, the text stays the copy that begins with "Later ", while the title
    // still takes up the document's new name.
    view->Event_Activate();
    EXPECT_FALSE(view->wpText->Text().startsWith("Again "));
    EXPECT_EQ(view->Title(), "Saved As:One");
}

TEST_F(ViewWindowsTest, RenamingRetitlesTheSectionsViewWindowsWhateverTheirCase)
{
    // The colon inside the name makes the title "Doc:Part 1: Start", which cannot be split at its
    // last colon to get the section back.
    docWindow *w = documentOf({QStringLiteral("Part 1: Start"), QStringLiteral("Two")});
    w->setTitle(QStringLiteral("Doc"));
    EditWindow *first = openView(w, 1);
    EditWindow *second = openView(w, 1);
    EditWindow *other = openView(w, 2);
    EXPECT_EQ(first->Title(), "Doc:Part 1: Start");
    first->Event_Activate();
    EXPECT_EQ(first->Title(), "Doc:Part 1: Start");
    // A view whose stored name differs only in case must still be recognised as showing this
    // section.
    second->sectionName = QStringLiteral("PART 1: start");
    Sections::doRenameSection2(*w, 1, QStringLiteral("Opening"));
    EXPECT_EQ(first->Title(), "Doc:Opening");
    EXPECT_EQ(second->Title(), "Doc:Opening");
    EXPECT_EQ(other->Title(), "Doc:Two");

    // Closing one of two views of a section clears the row's mark; closing finds a colon name.
    ASSERT_TRUE(first->Close());
    EXPECT_FALSE(w->topicsList->CellItalic(0, 0));
    // The mark is kept per row: closing a view of section 1 leaves the row of section 2 in
    // italics.
    EXPECT_TRUE(w->topicsList->CellItalic(1, 0));
}

TEST_F(ViewWindowsTest, ClosingGoesByPrefixWithinTheDocumentAndByOwner)
{
    docWindow *a = documentOf({QStringLiteral("One"), QStringLiteral("Two")});
    a->setTitle(QStringLiteral("Untitled"));
    // Both documents have the same title and a section "One", so the titles of their views are
    // equal and cannot tell the owners apart.
    docWindow *b = documentOf({QStringLiteral("One")});
    b->setTitle(QStringLiteral("Untitled"));
    // These references can still be asked whether the window is open after it has closed, which a
    // plain pointer could not.
    WindowRef<EditWindow> aOne(openView(a, 1));
    WindowRef<EditWindow> aTwo(openView(a, 2));
    WindowRef<EditWindow> bOne(openView(b, 1));

    // A narrower prefix closes only the matching view of this document.
    EXPECT_TRUE(Sections::closeViewWindows(*a, QStringLiteral("untitled:two")));
    EXPECT_FALSE(aTwo.isOpen());
    EXPECT_TRUE(aOne.isOpen());
    // The same prefix, now with nothing left to match: the result tells whether a view was closed.
    EXPECT_FALSE(Sections::closeViewWindows(*a, QStringLiteral("Untitled:Two")));
    EXPECT_TRUE(bOne.isOpen());
    EXPECT_TRUE(b->topicsList->CellItalic(0, 0));

    // After Save As the view still carries the old title; closing the document closes it, and
    // the other document with the same old title keeps its own.
    a->setTitle(QStringLiteral("Novel"));
    // The view is still titled "Untitled:One" while the document is now "Novel", so a search by
    // the new title would miss it; it is found as a view owned by this document.
    ASSERT_TRUE(a->Close());
    EXPECT_FALSE(aOne.isOpen());
    EXPECT_TRUE(bOne.isOpen());
    EXPECT_EQ(bOne->w.get(), b);
    EXPECT_TRUE(b->topicsList->CellItalic(0, 0));
}

TEST_F(ViewWindowsTest, SelectAllFindAgainAndTheirEnabling)
{
    EditWindow *view = viewOfText(QStringLiteral("alpha Beta gamma beta"));

    // Case is ignored: "BETA" matches "Beta" at 6 and "beta" at 17, each 4 long.
    GlobalsModule::gFindQuery.find = QStringLiteral("BETA");
    view->wpText->setSelStart(0);
    ASSERT_TRUE(view->_UtilitiesFindAgain_Action());
    EXPECT_EQ(view->wpText->SelStart(), 6);
    EXPECT_EQ(view->wpText->SelLength(), 4);
    // Goes on from the present selection, so the match at 6 is not found a second time.
    view->find(GlobalsModule::gFindQuery, true);
    EXPECT_EQ(view->wpText->SelStart(), 17);
    view->find(GlobalsModule::gFindQuery, true); // wraps round to the start
    EXPECT_EQ(view->wpText->SelStart(), 6);

    {
        TestResponder responder;
        // The message about the failed search waits for a button, and the responder presses it.
        responder.press(QStringLiteral("OK"));
        GlobalsModule::gFindQuery.find = QStringLiteral("delta");
        view->find(GlobalsModule::gFindQuery, true);
        EXPECT_EQ(responder.messages(), QStringList{"Sorry, the text was not found."});
    }
    // A failed search leaves the last match selected.
    EXPECT_EQ(view->wpText->SelStart(), 6);

    auto bar = std::make_shared<MenuBar>();
    auto menu = std::make_shared<MenuItem>(QStringLiteral("Edit"));
    auto selectAll = std::make_shared<MenuItem>(QStringLiteral("Select All"));
    // The items are found by their names, not their texts: "Replace Again" is recognised as
    // UtilitiesFindAgain and gets the text "Find Again", as a view cannot replace.
    selectAll->setName(QStringLiteral("EditSelectAll"));
    auto again = std::make_shared<MenuItem>(QStringLiteral("Replace Again"));
    again->setName(QStringLiteral("UtilitiesFindAgain"));
    menu->Append(selectAll);
    menu->Append(again);
    bar->Append(menu);
    Menus::setWindowMenuBar(*view, bar);
    view->Event_EnableMenuItems();
    EXPECT_TRUE(selectAll->Enabled());
    // Enabled because there is something to look for, even though "delta" does not occur in this
    // text.
    EXPECT_TRUE(again->Enabled());
    EXPECT_EQ(again->Text(), "Find Again");
    ASSERT_TRUE(view->_EditSelectAll_Action());
    GlobalsModule::gFindQuery.find.clear();
    view->Event_EnableMenuItems();
    // Each item has lost its purpose: everything is selected already, and there is no text left to
    // find.
    EXPECT_FALSE(selectAll->Enabled());
    EXPECT_FALSE(again->Enabled());
}

TEST_F(ViewWindowsTest, FindAsksInTheFindDialogLimitedToTheViewedText)
{
    EditWindow *view = viewOfText(QStringLiteral("one\ttwo three"));

    // "^t" is the code for a tab, so this looks for "e", tab, "t": it starts at 2 in the text and
    // covers 3 characters, not the 4 typed.
    GlobalsModule::gFindQuery.find = QStringLiteral("e^tt");
    {
        TestResponder responder;
        // Runs while the dialog is open inside _UtilitiesFind_Action, so it must end by closing
        // the dialog for the action to return.
        responder.onWindow([view](Window &window) {
            auto &dialog = dynamic_cast<FindDialog &>(window);
            EXPECT_EQ(dialog.FindEdit->Text(), "e^tt"); // the tab shown as its code
            // Replacing and searching beyond this text are switched off, and the limited search is
            // already chosen.
            EXPECT_FALSE(dialog.ReplaceEdit->Enabled());
            EXPECT_FALSE(dialog.RadioAll->Enabled());
            EXPECT_FALSE(dialog.ButtonReplaceAll->Enabled());
            EXPECT_TRUE(dialog.RadioLimit->Value());
            dialog.ButtonOK->Push();
            EXPECT_FALSE(dialog.isClosed()) << "the dialog stays open, the match selected beside it";
            EXPECT_EQ(view->wpText->SelStart(), 2);
            dialog.FindEdit->setText(QStringLiteral("four"));
            dialog.ButtonOK->Push();
            // A miss is reported inside the dialog and not in a message of its own, so no further
            // answer is needed here.
            EXPECT_EQ(dialog.resultText->Text(), "Not found");
            dialog.FindEdit->setText(QStringLiteral("e^tt"));
            // Searches once more for the only match, so the query kept after the dialog closes is
            // this one and not "four".
            dialog.ButtonOK->Push();
            dialog.ButtonCancel->Push();
        });
        ASSERT_TRUE(view->_UtilitiesFind_Action());
    }
    EXPECT_EQ(GlobalsModule::gFindQuery.find, "e^tt");
    EXPECT_EQ(view->wpText->SelStart(), 2);
    EXPECT_EQ(view->wpText->SelLength(), 3);

    // Cancel searches nothing.
    {
        TestResponder responder;
        responder.onWindow([](Window &window) {
            auto &dialog = dynamic_cast<FindDialog &>(window);
            // "three" does occur, at 8, so a selection still at 2 shows that Cancel did not
            // search.
            dialog.FindEdit->setText(QStringLiteral("three"));
            dialog.ButtonCancel->Push();
        });
        view->_UtilitiesFind_Action();
    }
    EXPECT_EQ(GlobalsModule::gFindPressed, "Cancel");
    EXPECT_EQ(view->wpText->SelStart(), 2);
}
