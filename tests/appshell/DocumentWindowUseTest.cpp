// The document window as a user meets it: keys typed in it while a floating window is in front,
// an import into a saved document, and a launch after a preferences file of junk.

#include "AppShellTestSupport.h"

#include "src/document/records/styleClass.h"
#include "src/findmarks/FindGlobals.h"
#include "src/sections/Sections.h"
#include "src/shared/AppState.h"
#include "src/shared/FindState.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/SharedTables.h"
#include "src/spelling_help/HelpWindows.h"
#include "src/toolbar/OVToolbarButton.h"
#include "src/toolbar/OVToolbarMenuButton.h"
#include "src/shared/RecentAndWindows.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/statistics/Statistics.h"
#include "src/stylesheets/StylePalette.h"

#include "platform/graphics/FontTable.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/menus/Menus.h"

#include <QApplication>
#include <QTest>

#include <functional>

using namespace GlobalsModule;

namespace {

void commandKey(Control &control, Qt::Key key)
{
    QTest::keyClick(keyTarget(control), key, Qt::ControlModifier);
}

Window *visibleFloating(const QString &titlePart)
{
    for (Window *w : WindowList::all())
        if (w->Kind() == WindowKind::FloatingPalette && w->Visible() && w->Title().contains(titlePart))
            return w;
    return nullptr;
}

} // namespace

class DocumentWindowUseTest : public AppShellTest {
protected:
    // A new document showing its first section, "Call me Alma", with a style "Big" on Command-3.
    docWindow *openDocument()
    {
        launch();
        closeEveryWindowUnsaved(); // the first run's sample document
        Menus::choose("FileNew");
        docWindow *doc = application->returnFrontDoc();
        doc->topicsList->setListIndex(0);
        styleClass big;
        big.name = QStringLiteral("Big");
        big.textFont = doc->wpText->TextFont();
        big.textSize = 20;
        big.fkey = 3;
        doc->theStylesheet.append(big);
        doc->wpText->setText(QStringLiteral("Call me Alma"));
        gCurrentDoc = WindowRef<docWindow>(doc);
        return doc;
    }
};

// While the stylesheet palette or the statistics window floats in front, Command-B, a style's
// digit and Command-Z typed in the document act on the document.
TEST_F(DocumentWindowUseTest, CommandKeysTypedInTheDocumentActOnItWithAFloatingWindowInFront)
{
    struct Case {
        const char *name;
        QString title;
        std::function<void(docWindow *)> show;
    };
    const Case cases[] = {
        {"the stylesheet palette", QStringLiteral("Style"), [](docWindow *) { paletteServices().show(PaletteServices::Palette::Styles); }},
        {"the statistics window", QStringLiteral("Statistics"),
         [](docWindow *doc) { Statistics::gatherStats(*doc, false); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        docWindow *doc = openDocument();
        c.show(doc);
        Window *floating = visibleFloating(c.title);
        ASSERT_NE(floating, nullptr);
        ASSERT_EQ(Menus::frontWindow(), floating);
        EXPECT_EQ(Menus::commandWindow(), doc);
        EditField &text = *doc->wpText;
        const int plainSize = text.SelTextSize();

        text.setSelStart(8);
        text.setSelLength(4);
        commandKey(text, Qt::Key_B);
        EXPECT_TRUE(text.SelBold());
        commandKey(text, Qt::Key_3);
        EXPECT_EQ(text.SelTextSize(), 20);
        EXPECT_TRUE(doc->textHasChanged());
        commandKey(text, Qt::Key_Z);
        EXPECT_EQ(text.Text(), "Call me Alma");
        text.setSelStart(8);
        text.setSelLength(4);
        EXPECT_EQ(text.SelTextSize(), plainSize); // the style undone, the bold kept
        EXPECT_TRUE(text.SelBold());
        text.setSelStart(0);
        text.setSelLength(4);
        EXPECT_FALSE(text.SelBold());
        EXPECT_EQ(Menus::frontWindow(), floating); // the floating window stays in front
    }
}

// The palette's own keys still reach it while it has the focus: Delete removes the selected
// style (Option held: without the question).
TEST_F(DocumentWindowUseTest, ThePalettesOwnKeysWorkWhenItHasTheFocus)
{
    docWindow *doc = openDocument();
    paletteServices().show(PaletteServices::Palette::Styles);
    styleDialog *palette = styleDialog::openInstance();
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(Menus::frontWindow(), palette);
    ASSERT_EQ(palette->styleListBox->ListCount(), doc->theStylesheet.size() - 1);
    const int big = palette->styleListBox->ListCount() - 1;
    palette->styleListBox->setListIndex(big);
    QApplication::setActiveWindow(palette->qtWidget());
    palette->styleListBox->SetFocus();
    if (palette->Focus() != palette->styleListBox)
        GTEST_SKIP() << "no keyboard focus on this platform";
    EXPECT_EQ(Menus::focusedFloatingWindow(), palette);

    const int styles = doc->theStylesheet.size();
    Keyboard::setTestModifiers(Keyboard::Option);
    QTest::keyClick(keyTarget(*palette->styleListBox), Qt::Key_Backspace);
    Keyboard::setTestModifiers(std::nullopt);
    ASSERT_EQ(doc->theStylesheet.size(), styles - 1);
    EXPECT_NE(doc->theStylesheet.last().name, "Big");
    EXPECT_EQ(palette->styleListBox->ListCount(), styles - 2);
    EXPECT_EQ(doc->wpText->Text(), "Call me Alma"); // the document's text took no key
}

// An import into a saved document marks it changed, so Close asks to save, and saving keeps the
// imported section.
TEST_F(DocumentWindowUseTest, AnImportIntoASavedDocumentThenCloseAsksToSave)
{
    docWindow *doc = openDocument();
    const QString file = path("Saved.ovx");
    {
        TestResponder responder;
        responder.choosePath(file);
        doc->_FileSaveAs_Action();
    }
    ASSERT_FALSE(doc->textHasChanged());
    const int sections = doc->theText.size();

    const QString notes = path("notes.txt");
    {
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Imported words\r\nand more\n");
    }
    {
        TestResponder responder;
        responder.choosePath(notes);
        EXPECT_TRUE(Menus::choose("ImportFile"));
        EXPECT_EQ(responder.shown().size(), 1);
    }
    ASSERT_EQ(doc->theText.size(), sections + 1);
    EXPECT_EQ(doc->theText.last().name, "notes.txt");
    EXPECT_TRUE(doc->textHasChanged());

    {
        TestResponder responder;
        responder.press(QStringLiteral("Save"));
        Menus::choose("FileClose");
        ASSERT_EQ(responder.shown().size(), 1); // the question
        EXPECT_FALSE(responder.shown().first().isWindow && responder.shown().first().title.isEmpty());
    }
    EXPECT_TRUE(documents().isEmpty());

    application->openFile(GetFolderItem(file));
    ASSERT_EQ(documents().size(), 1);
    docWindow *reopened = documents().first();
    ASSERT_EQ(reopened->theText.size(), sections + 1);
    EXPECT_EQ(reopened->theText.last().name, "notes.txt");
    EXPECT_EQ(reopened->theText.last().text, "Imported words\rand more\r");
}

// A preferences file of junk is no preferences file: the launch keeps it aside as
// "preferences.bad", says so, and goes on as with a missing file (the launch defaults, the
// installation it brings, the same status lines); the quit after it writes a file the next launch
// reads, so it happens once, and the junk is never overwritten.
TEST_F(AppShellTest, APreferencesFileOfJunkLaunchesAsAMissingOneOnce)
{
    launch();
    application->_FileQuit_Action(); // support folder installed, preferences written
    QFile::remove(prefsPath());
    const QStringList missingStatus = launch().launchStatus;
    const QString missingFont = gDefaultFont;
    const int missingSize = gDefaultSize;
    const bool missingToolbar = gDefaultToolbar;
    closeEveryWindowUnsaved();

    QByteArray junkBytes;
    for (int i = 0; i < 4000; ++i)
        junkBytes += char((i * 151 + 7) % 256);
    junkBytes.replace('#', 'x');
    {
        QFile f(prefsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junkBytes);
    }
    const QString setAside = QFileInfo(prefsPath()).path() + "/preferences.bad";
    QFile::remove(setAside);
    resetBeepCount();
    TestResponder responder;
    responder.press("OK");
    App &junk = launch();
    EXPECT_EQ(responder.messages(),
              QStringList{"Your preferences could not be read: \u201cOrvella Prefs.txt\u201d holds no preferences. It is "
                          "kept as \u201cpreferences.bad\u201d. The default settings are used."});
    EXPECT_EQ(junk.launchStatus, missingStatus);
    EXPECT_EQ(gDefaultFont, missingFont);
    EXPECT_FALSE(gDefaultFont.isEmpty());
    EXPECT_EQ(gDefaultSize, missingSize);
    EXPECT_GT(gDefaultSize, 0);
    EXPECT_EQ(gDefaultToolbar, missingToolbar);
    EXPECT_EQ(beepCount(), 0);
    junk._FileQuit_Action();

    QFile written(prefsPath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("#defaultfont " + missingFont.toUtf8()));
    QFile kept(setAside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), junkBytes);
    QFile::remove(setAside);
    App &next = launch();
    EXPECT_FALSE(next.launchStatus.contains("Installing critical resources..."));
    EXPECT_EQ(gDefaultFont, missingFont);
}

// The commands of an Option click (Alt+click, which most window managers keep for moving the
// window) answer Shift+click too, and the hover texts name Shift+click.
TEST_F(DocumentWindowUseTest, ShiftClickReachesTheCommandsOfAnOptionClick)
{
    docWindow *doc = openDocument();
    Sections::addTopic(*doc, QStringLiteral("Two"));
    doc->topicsList->setListIndex(0);
    isActive = true; // the info line draws while the application is in front
    doc->infoDisplay->setWidth(3000); // room for the whole sentence
    struct Hover {
        std::function<void()> enter;
        const char *sentence;
    };
    const Hover hovers[] = {
        {[doc] { doc->printButton_MouseEnter(); }, "Shift+click to print multiple sections."},
        {[doc] { doc->infoButton_MouseEnter(); }, "Shift+click for stats for All Sections."},
        {[doc] { doc->findButton_MouseEnter(); }, "Shift+click for Find/Replace again."},
        {[doc] { doc->topicsList->onMouseEnter(); }, "Shift+double-click to open a View Window."},
        {[doc] { doc->dateDisplay_MouseEnter(); }, "Shift+click to insert the date in your secondary format."},
    };
    for (const Hover &h : hovers) {
        h.enter();
        EXPECT_TRUE(doc->infoText().contains(QString::fromLatin1(h.sentence))) << doc->infoText().toStdString();
    }

    Keyboard::setTestModifiers(Keyboard::Shift);
    // Statistics: every section.
    doc->infoButton->onAction();
    EXPECT_EQ(gStats.size(), doc->theText.size() + 1);
    // Find: the last search again, without the dialog.
    {
        TestResponder responder;
        gFindQuery.find = QStringLiteral("Alma");
        gFindQuery.replace.clear();
        doc->wpText->setSelStart(0);
        doc->findButton->onAction();
        EXPECT_EQ(doc->wpText->SelText(), "Alma");
        EXPECT_TRUE(responder.shown().isEmpty());
    }
    // Print: several sections, so the section chooser comes first.
    {
        TestResponder responder;
        responder.cancel();
        doc->printButton->onAction();
        ASSERT_EQ(responder.shown().size(), 1);
        EXPECT_TRUE(responder.shown().at(0).isWindow);
    }
    // The section list: a view window.
    doc->topicsList->setListIndex(0);
    doc->topicsList->onDoubleClick();
    EXPECT_TRUE(doc->topicsList->CellItalic(0, 0));
    // The info line: the manual.
    doc->infoDisplay->onMouseDown(1, 1);
    ASSERT_NE(helpWindowWebOVHelp::existing(), nullptr);
    EXPECT_TRUE(helpWindowWebOVHelp::existing()->Visible());
    // The window's background: the game.
    {
        TestResponder responder;
        responder.onWindow([](Window &w) { w.Close(); });
        EXPECT_TRUE(doc->Event_MouseDown(2, 2));
        EXPECT_EQ(responder.messages(), QStringList{"C4"});
    }
    Keyboard::setTestModifiers(std::nullopt);
}

// Ctrl+Tab expands the abbreviation before the caret and Ctrl+Alt+1 inserts the first glossary
// item, keys the desktop leaves alone; the menu and the toolbar's hover say so.
TEST_F(DocumentWindowUseTest, GlossaryKeysAreCtrlTabAndCtrlAltNumber)
{
    docWindow *doc = openDocument();
    gGlossaryItems.resize(1);
    glossaryClass first;
    first.name = QStringLiteral("sig");
    first.text = QStringLiteral("Yours truly");
    gGlossaryItems.append(first);
    doc->Activate();
    doc->wpText->SetFocus();
    EditField &text = *doc->wpText;
    text.setText(QStringLiteral("Dear Alma, sig"));
    text.setSelStart(int(text.Text().size()));
    Menus::EnableMenuItems(); // as opening a menu does
    auto expand = Menu::get()->Lookup(QStringLiteral("GlossaryExpand"));
    ASSERT_NE(expand, nullptr);
    EXPECT_EQ(expand->Text(), "Expand Abbreviation");
    EXPECT_TRUE(expand->Enabled());
    QTest::keyClick(keyTarget(text), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(text.Text(), "Dear Alma, Yours truly");

    ASSERT_GE(gGlossaryMenuItems.size(), 2);
    EXPECT_EQ(gGlossaryMenuItems[1]->KeyboardShortcut(), "Cmd+Option+1");
    text.setSelStart(0);
    QTest::keyClick(keyTarget(text), Qt::Key_1, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(text.Text(), "Yours trulyDear Alma, Yours truly");

    isActive = true;
    doc->infoDisplay->setWidth(3000);
    doc->glossaryButton->setEnabled(true);
    doc->glossaryButton_MouseEnter();
    EXPECT_TRUE(doc->infoText().contains("Execute via menu or Ctrl+Alt+number key, or type its name and press Ctrl+Tab."))
        << doc->infoText().toStdString();
    gGlossaryItems.resize(1);
}

// A new document made from the default template stores and shows the families it draws, not the
// template's classic names; the Help menu names no other platform's notions.
TEST_F(DocumentWindowUseTest, ANewDocumentNamesTheFamiliesItDraws)
{
    launch();
    closeEveryWindowUnsaved();
    Menus::choose("FileNew");
    docWindow *doc = application->returnFrontDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_GE(doc->theStylesheet.size(), 2);
    EXPECT_EQ(doc->theStylesheet[1].textFont, FontTable::family("Monaco"));
    EXPECT_NE(doc->theStylesheet[1].textFont, "Monaco");
    ASSERT_TRUE(doc->docHeadFoot[0]);
    EXPECT_EQ(doc->docHeadFoot[0]->fontName[0], FontTable::family("Geneva"));
    EXPECT_NE(doc->docHeadFoot[0]->fontName[0], "Geneva");
    EXPECT_EQ(Menu::get()->Lookup(QStringLiteral("HelpGotoCVWWebsite"))->Text(), "Corvane Works Home Page");
}
