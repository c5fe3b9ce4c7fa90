/*
 * Sends a docWindow its window events, such as activate, deactivate, close and mouse presses, and
 * checks their effect on the shared state in GlobalsModule, on the view windows and on the info
 * line. The handlers are called directly, without real input. References to windows are held as
 * WindowRef, which reads as null once the window is gone, so the tests can look at them after a
 * close.
 */
#include "DocumentTestSupport.h"

#include "src/document/canvasIconClass.h"
#include "src/game/C4Window.h"
#include "src/sections/EditWindow.h"
#include "src/sections/Sections.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/RecentAndWindows.h"
#include "src/shared/RuntimeMenus.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/system/Sound.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Keyboard.h"

TEST_F(DocumentTest, CurrentDocumentFollowsOpenActivateAndClose)
{
    docWindow *first = newDocument();
    EXPECT_EQ(GlobalsModule::gCurrentDoc.get(), first);
    docWindow *second = newDocument();
    EXPECT_EQ(GlobalsModule::gCurrentDoc.get(), second);

    first->Event_Activate();
    EXPECT_EQ(GlobalsModule::gCurrentDoc.get(), first);
    first->Event_Deactivate();
    // Deactivating leaves the current document in place; only closing it or activating another
    // window changes it.
    EXPECT_EQ(GlobalsModule::gCurrentDoc.get(), first);

    // Closing clears it even while another document window stays open.
    ASSERT_TRUE(first->Close());
    // The second window does not move up by itself; it becomes current with its next activate
    // event.
    EXPECT_EQ(GlobalsModule::gCurrentDoc.get(), nullptr);
    second->Event_Activate();
    EXPECT_EQ(GlobalsModule::gCurrentDoc.get(), second);
    ASSERT_TRUE(second->Close());
    EXPECT_EQ(GlobalsModule::gCurrentDoc.get(), nullptr);
}

TEST_F(DocumentTest, ActivateAndDeactivateForgetTheDragSource)
{
    docWindow *w = newDocument();
    GlobalsModule::gDragClassItem.theDoc = WindowRef<docWindow>(w);
    w->Event_Activate();
    EXPECT_FALSE(GlobalsModule::gDragClassItem.theDoc);
    // The activate event has just cleared the source, so it is set again; otherwise the check
    // after deactivating would pass without testing anything.
    GlobalsModule::gDragClassItem.theDoc = WindowRef<docWindow>(w);
    w->Event_Deactivate();
    EXPECT_FALSE(GlobalsModule::gDragClassItem.theDoc);
}

TEST_F(DocumentTest, TheCurrentDocumentReadsAsNoneOnceTheWindowIsGone)
{
    docWindow *w = newDocument();
    w->Event_Activate();
    // Copied before the close, since neither the window nor its text area may be touched
    // afterwards.
    WindowRef<docWindow> textOwner = w->wpText->w;
    ASSERT_TRUE(w->Close());
    // Qt carries out deleteLater() only when the event loop gets to it. Sending these events by
    // hand deletes the window now, so the references are tested against a window that is really
    // gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(GlobalsModule::gCurrentDoc.get(), nullptr);
    EXPECT_EQ(textOwner.get(), nullptr);
}

TEST_F(DocumentTest, CloseRecordsTheFileAndLeavesTheWindowMenu)
{
    docWindow *w = newDocument();
    const FolderItem file = GetFolderItem(path(QStringLiteral("Notes.ovx")));
    // The menu enabling that closing runs drops recent documents whose file is missing.
    QFile(file.NativePath()).open(QIODevice::WriteOnly);
    w->document = file;
    GlobalsModule::addWindowMenu(w);
    // The list holds one entry besides this window's, so closing takes it from 2 to 1.
    ASSERT_EQ(GlobalsModule::gWindowMenuItems.size(), 2);
    ASSERT_TRUE(w->Close());
    EXPECT_EQ(GlobalsModule::gWindowMenuItems.size(), 1);
    ASSERT_GE(GlobalsModule::gRecentDocs.size(), 2);
    // The file just closed goes to index 1, not to index 0.
    EXPECT_EQ(GlobalsModule::gRecentDocs[1], file.AbsolutePath());
}

TEST_F(DocumentTest, ClosingADocumentClosesOnlyItsOwnViewWindows)
{
    docWindow *notes = newDocument({QStringLiteral("One"), QStringLiteral("Two")});
    notes->setTitle(QStringLiteral("Notes"));
    docWindow *notes2 = newDocument({QStringLiteral("One")});
    // One title is the beginning of the other, so telling view windows apart by how their titles
    // start would also close those of "Notes 2".
    notes2->setTitle(QStringLiteral("Notes 2"));
    Sections::doOpenViewWindow(*notes, 1);
    Sections::doOpenViewWindow(*notes, 2);
    Sections::doOpenViewWindow(*notes2, 1);
    ASSERT_EQ(notes->viewWindows.size(), 2);
    // Taken before the close, because the list of view windows belongs to the document that is
    // about to go.
    WindowRef<EditWindow> ownView = notes->viewWindows[0];
    WindowRef<EditWindow> otherView = notes2->viewWindows[0];
    EXPECT_EQ(ownView->Title(), "Notes:One");
    // An open view window shows as italics in the section list: section 1 is row 0.
    EXPECT_TRUE(notes->topicsList->CellItalic(0, 0));

    ASSERT_TRUE(notes->Close());
    EXPECT_FALSE(ownView.isOpen());
    EXPECT_TRUE(otherView.isOpen());
    EXPECT_EQ(otherView->w.get(), notes2);
}

TEST_F(DocumentTest, ActivateClearsTheItalicsOfRowsWhoseViewWindowIsGone)
{
    docWindow *w = newDocument({QStringLiteral("One"), QStringLiteral("Two")});
    Sections::doOpenViewWindow(*w, 1);
    Sections::doOpenViewWindow(*w, 2);
    ASSERT_TRUE(w->topicsList->CellItalic(0, 0));
    ASSERT_TRUE(w->topicsList->CellItalic(1, 0));

    // The view window closes while its row keeps the mark (as when its own close could not reach
    // the list); activating the document clears only that row.
    EditWindow *gone = w->viewWindows[0].get();
    gone->w = WindowRef<docWindow>();
    ASSERT_TRUE(gone->Close());
    // The mark has outlived the close, so its disappearance below is the work of the activate
    // event.
    ASSERT_TRUE(w->topicsList->CellItalic(0, 0));
    w->Event_Activate();
    EXPECT_FALSE(w->topicsList->CellItalic(0, 0));
    EXPECT_TRUE(w->topicsList->CellItalic(1, 0));
}

TEST_F(DocumentTest, BackgroundClickWithoutOptionIsNotHandled)
{
    docWindow *w = newDocument();
    EXPECT_FALSE(w->Event_MouseDown(10, 10));
}

TEST_F(DocumentTest, SectionButtonsAndTheSplitterExplainThemselves)
{
    GlobalsModule::isActive = true;
    docWindow *w = newDocument();
    w->infoDisplay->setWidth(2000);
    w->sectionCanvas[0]->onMouseEnter();
    EXPECT_EQ(w->infoText(), "Add a new Section.");
    w->sectionCanvas[5]->disabled = true;
    w->sectionCanvas[5]->onMouseEnter();
    EXPECT_EQ(w->infoText(), "Deletes the selected Section. Disabled because no Section is currently selected.");
    // The reason is chosen when the mouse enters: without a selection it names that, and with the
    // only section selected it names the last section that cannot go.
    w->topicsList->setListIndex(0);
    w->sectionCanvas[5]->onMouseEnter();
    EXPECT_EQ(w->infoText(), "Deletes the selected Section. Disabled because there's only one Section in your document.");
    w->sectionCanvas[5]->onMouseExit();
    EXPECT_EQ(w->infoText(), QString());

    // A disabled button declines the press; an enabled one takes it and shows it pressed.
    EXPECT_FALSE(w->sectionCanvas[5]->onMouseDown(1, 1));
    EXPECT_FALSE(w->pressed);
    EXPECT_TRUE(w->sectionCanvas[0]->onMouseDown(1, 1));
    EXPECT_TRUE(w->pressed);

    w->moveBar->onMouseEnter();
    EXPECT_EQ(w->infoText(), "Drag to change width of section list. Click to hide the Section List.");
    w->listCollapsed = true;
    w->moveBar->onMouseEnter();
    EXPECT_EQ(w->infoText(), "Click to show the Section List.");
}

TEST_F(DocumentTest, OptionClickOnTheBackgroundOpensTheGameAndAPlainClickDoesNot)
{
    // An empty player keeps the game silent during the test; it is taken out again at the end.
    Sound::setPlayer([](const QString &) {});
    docWindow *w = newDocument();
    TestResponder responder;
    // Fixes the modifier keys at none, so a key held on the real keyboard cannot change the
    // result.
    Keyboard::setTestModifiers(0);
    EXPECT_FALSE(w->Event_MouseDown(300, 430));
    EXPECT_TRUE(responder.shown().isEmpty());

    Keyboard::setTestModifiers(Keyboard::Option);
    // The handler has to be in place before the click that opens the game. It checks the window's
    // type and then presses "X"; an empty string back means that the button was found and pressed.
    responder.onWindow([](Window &game) {
        EXPECT_NE(dynamic_cast<C4Window *>(&game), nullptr);
        EXPECT_EQ(TestResponder::pressWindowButton(game, QStringLiteral("X")), QString());
    });
    EXPECT_TRUE(w->Event_MouseDown(300, 430));
    EXPECT_EQ(responder.messages(), QStringList{QStringLiteral("C4")});
    // Gives the modifier keys back to the real keyboard, since the test value would stay for later
    // tests.
    Keyboard::setTestModifiers(std::nullopt);
    Sound::setPlayer(nullptr);
}
