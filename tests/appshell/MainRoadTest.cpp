#include "AppShellTestSupport.h"

#include "src/sections/Sections.h"
#include "src/shared/AppState.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/toolbar/OVToolbarButton.h"

#include "platform/ui/ListBox.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

#include <QApplication>
#include <QSet>
#include <QTest>

using namespace GlobalsModule;

namespace {

void type(EditField &field, const QString &text)
{
    QWidget *target = field.qtWidget();
    if (QWidget *focus = target->focusProxy())
        target = focus;
    target->setFocus();
    QTest::keyClicks(target, text);
}

// The styled runs of a section as (text, bold, italic) triples.
QList<std::tuple<QString, bool, bool>> runsOf(const TextClass &section)
{
    QList<std::tuple<QString, bool, bool>> runs;
    if (!section.sText)
        return runs;
    for (int i = 0; i < section.sText->StyleRunCount(); ++i) {
        const StyleRun r = section.sText->StyleRun(i);
        if (!r.Text.isEmpty())
            runs.append({r.Text, r.Bold, r.Italic});
    }
    return runs;
}

} // namespace

// Launch, File > New, type, add a section and type into it, Save As, quit; launch again, open the
// file, find both sections with their text and styles; open it again and get no second window.
TEST_F(AppShellTest, TheMainRoadFromLaunchToReopening)
{
    launch();
    closeEveryWindowUnsaved(); // the first run's sample document
    Menus::choose("FileNew");
    docWindow *doc = application->returnFrontDoc();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Title(), "Untitled 1");
    doc->topicsList->setListIndex(0);

    type(*doc->wpText, "Call me ");
    doc->Button[1]->onAction(); // bold on for what is typed next
    type(*doc->wpText, "Alma");
    EXPECT_EQ(doc->wpText->Text(), "Call me Alma");
    EXPECT_TRUE(doc->textHasChanged());

    Menus::choose("AddSection"); // Section Tools > Add Section..., named automatically
    ASSERT_EQ(doc->topicsList->ListCount(), 2);
    EXPECT_EQ(doc->topicsList->ListIndex(), 1);
    type(*doc->wpText, "It came ");
    doc->Button[2]->onAction(); // italic
    type(*doc->wpText, "late");

    const QString file = path("Novel.ovx");
    {
        TestResponder responder;
        responder.choosePath(file);
        Menus::choose("FileSaveAs");
        if (responder.pendingAnswers() > 0)
            doc->_FileSaveAs_Action(); // the window's menu handlers come with the window's menus
        EXPECT_EQ(responder.shown().size(), 1);
    }
    EXPECT_EQ(doc->Title(), "Novel.ovx");
    EXPECT_FALSE(doc->textHasChanged());

    Menus::choose("FileQuit");
    EXPECT_TRUE(documents().isEmpty());
    EXPECT_TRUE(gQuitting);

    launch();
    closeEveryWindowUnsaved();
    application->openFile(GetFolderItem(file));
    ASSERT_EQ(documents().size(), 1);
    docWindow *reopened = documents().first();
    EXPECT_EQ(reopened->Title(), "Novel.ovx");
    ASSERT_EQ(reopened->theText.size(), 3);
    Sections::storeShownSection(*reopened);
    EXPECT_EQ(reopened->theText[1].name, "Untitled");
    EXPECT_EQ(reopened->theText[1].text, "Call me Alma");
    EXPECT_EQ(runsOf(reopened->theText[1]),
              (QList<std::tuple<QString, bool, bool>>{{"Call me ", false, false}, {"Alma", true, false}}));
    EXPECT_EQ(reopened->theText[2].name, "Untitled 1");
    EXPECT_EQ(runsOf(reopened->theText[2]),
              (QList<std::tuple<QString, bool, bool>>{{"It came ", false, false}, {"late", false, true}}));

    application->openFile(GetFolderItem(file));
    EXPECT_EQ(documents().size(), 1);
    EXPECT_EQ(beepCount(), 0);
}

// New windows step past the ones already open instead of covering them at the same spot, and
// File > New, which asks nothing, reads without an ellipsis.
TEST_F(AppShellTest, NewWindowsDoNotOpenOnTheSameSpot)
{
    launch();
    ASSERT_EQ(Menus::applicationMenuBar()->Lookup(QStringLiteral("FileNew"))->Text(), "New");
    for (int i = 0; i < 3; ++i)
        Menus::choose("FileNew");
    const QList<docWindow *> docs = documents();
    ASSERT_EQ(docs.size(), 4) << "the sample and three new windows";
    QSet<QPair<int, int>> places;
    for (docWindow *d : docs)
        places.insert({d->Left(), d->Top()});
    EXPECT_EQ(places.size(), docs.size()) << "two windows at one spot";
}
