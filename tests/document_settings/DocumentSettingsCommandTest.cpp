/*
 * Runs the document settings command, and the File menu's header and footer command, on a real
 * docWindow. SetUp gives the document and the application-wide globals different values, so each
 * check can tell which side a value came from. A TestResponder callback plays the user: it is
 * registered first, runs when the dialog appears, and ends by pressing a button of that dialog.
 * The checks after the command returns then compare the document and the globals with what that
 * button should leave behind.
 */
#include "DocumentSettingsTestSupport.h"

#include "src/document/docWindow.h"
#include "src/appshell/Menu.h"
#include "src/document_settings/DocumentSettings.h"
#include "src/document_settings/DocumentSettingsGlobals.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/ui/EditField.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/menus/Menus.h"

using namespace GlobalsModule;
using PrintGlobals::gPrintHeadFoot;

class CommandTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        doc = newWindow<docWindow>();
        docPrintingClass print;
        // Margins are in points, and the four differ so that a mix-up of sides would show. The
        // dialog shows them in inches: 50 / 72 gives 0.6944444444444444.
        print.leftMargin = 50;
        print.rightMargin = 72;
        print.topMargin = 36;
        print.bottomMargin = 100;
        print.autoResize = -2;
        print.lineSpacing = 1.5;
        print.sectionsNewPage = true;
        print.useHeader = true;
        print.useFooter = false;
        doc->docPrint = print;
        doc->docHeadFoot = {headFoot("Document header"), headFoot("Document footer")};
        doc->wpText->setBackColor(Color(250, 240, 230));
        // The assignments above may count as edits. Clearing the flag last means that a true value
        // later can only come from the command under test.
        doc->textHasChanged(false);
        // What the application-wide settings hold before the command.
        gPrintMargins = {72, 72, 72, 72};
        gAutoReduce = 0;
        PrintGlobals::gTheLeading = 1.2;
        gUseFooter = true;
        gPrintHeadFoot = {headFoot("print head"), headFoot("print foot")};
    }

    void TearDown() override
    {
        // TearDown also runs when SetUp stopped early, so doc can still be null here. The flag has
        // to be set before the base class closes the windows.
        if (doc)
            doc->dontSave = true;
        SettingsTest::TearDown();
    }

    docWindow *doc = nullptr;
};

TEST_F(CommandTest, SavingUnchangedSettingsKeepsTheDocumentsValues)
{
    const docPrintingClass before = *doc->docPrint;
    TestResponder responder;
    responder.onWindow([](Window &w) {
        auto &dlg = dynamic_cast<documentPrefs &>(w);
        // The field keeps the full precision because saving drops the fraction of a point: a
        // shortened 0.69 would come back as 49.68 and be stored as 49.
        EXPECT_EQ(dlg.MarginEdit[0]->Text(), "0.6944444444444444");
        EXPECT_EQ(dlg.PopupLineSpacing->ListIndex(), 1);
        EXPECT_EQ(dlg.tempColor, Color(250, 240, 230));
        // While the dialog is up, the shared print pair holds the document's texts in place of the
        // "print head" that SetUp put there.
        EXPECT_EQ(gPrintHeadFoot[0]->s[0], "Document header");
        EXPECT_FALSE(editingDefaultHeader);
        dlg.ButtonOK_Action();
    });
    DocumentSettings::showDocumentSettings(*doc);
    EXPECT_EQ(*doc->docPrint, before);
    EXPECT_EQ(doc->docPrint->leftMargin, 50) << "a 50-point margin stays 50";
    // OK marks the document as changed even though no value differs.
    EXPECT_TRUE(doc->textHasChanged());
    EXPECT_EQ(doc->docHeadFoot[0]->s[0], "Document header");
    EXPECT_EQ(doc->wpText->BackColor(), Color(250, 240, 230));
    // The document's settings are now the application-wide defaults.
    EXPECT_EQ(gPrintMargins.left, 50);
    // This was 0 before the command; -2 is the document's autoResize.
    EXPECT_EQ(gAutoReduce, -2);
}

TEST_F(CommandTest, SaveStoresTheDialogsValuesAndTheEditedPairInTheDocument)
{
    TestResponder responder;
    responder.onWindow([&](Window &w) {
        auto &dlg = dynamic_cast<documentPrefs &>(w);
        // Index 1 is the right margin: 1.3 inches * 72 = 93.6 points, stored as 93.
        dlg.MarginEdit[1]->setText(QStringLiteral("1.3"));
        dlg.tempColor = Color(0, 0, 128);
        // The editor opens from inside the settings dialog, so its callback is registered here,
        // before the button that shows it is pressed.
        responder.onWindow([](Window &editor) {
            auto &e = dynamic_cast<HeadFootDialog &>(editor);
            // The field spells a tab as the marker <TAB>; storing the text turns it into a real
            // tab character, as the check on s[0] below shows.
            e.TextField[1]->setText(QStringLiteral("Edited<TAB>footer"));
            e.ButtonOK_Action();
        });
        dlg.EditHeadFootButton_Action();
        dlg.ButtonOK_Action();
    });
    DocumentSettings::showDocumentSettings(*doc);
    EXPECT_EQ(doc->docPrint->rightMargin, 93) << "93.6 points, the fraction dropped";
    EXPECT_EQ(doc->docHeadFoot[1]->s[0], "Edited\tfooter");
    EXPECT_EQ(doc->wpText->BackColor(), Color(0, 0, 128));
    EXPECT_TRUE(doc->textHasChanged());
}

TEST_F(CommandTest, DontSaveChangesNothingAndPutsTheApplicationSettingsBack)
{
    const docPrintingClass before = *doc->docPrint;
    const HeadFootPair docPair = doc->docHeadFoot;
    const HeadFootPair printPair = gPrintHeadFoot;
    TestResponder responder;
    responder.onWindow([&](Window &w) {
        auto &dlg = dynamic_cast<documentPrefs &>(w);
        dlg.MarginEdit[0]->setText(QStringLiteral("3"));
        responder.onWindow([](Window &editor) {
            auto &e = dynamic_cast<HeadFootDialog &>(editor);
            e.TextField[0]->setText(QStringLiteral("accepted, then abandoned"));
            e.ButtonOK_Action();
        });
        // The editor is accepted but the dialog around it is cancelled, so the accepted text has
        // to be dropped along with the 3-inch margin.
        dlg.EditHeadFootButton_Action();
        dlg.ButtonCancel_Action();
    });
    DocumentSettings::showDocumentSettings(*doc);
    EXPECT_EQ(*doc->docPrint, before);
    EXPECT_EQ(doc->docHeadFoot, docPair);
    EXPECT_FALSE(doc->textHasChanged());
    EXPECT_EQ(doc->wpText->BackColor(), Color(250, 240, 230));
    // These are the values from SetUp, not the document's 50, 72, 36 and 100 and not the 3 inches
    // typed.
    EXPECT_EQ(gPrintMargins, (MarginClass{72, 72, 72, 72}));
    EXPECT_EQ(gAutoReduce, 0);
    EXPECT_EQ(PrintGlobals::gTheLeading, 1.2);
    EXPECT_TRUE(gUseFooter);
    EXPECT_EQ(gPrintHeadFoot, printPair);
}

// File > Edit Headers/Footers... opens the header and footer editor on the front document's own
// pair: OK stores the edit in the document, Cancel changes nothing.
TEST_F(CommandTest, EditHeadersFootersFromTheFileMenuEditsTheFrontDocumentsPair)
{
    // This local object hides the fixture's member of the same name until the test ends.
    App application;
    Menu::get();
    // The menu command works on the front document, so the window has to be shown before the item
    // is chosen.
    doc->Show();
    const HeadFootPair printPair = gPrintHeadFoot;
    {
        // The inner scope ends this responder before the second half creates its own.
        TestResponder responder;
        responder.onWindow([](Window &w) {
            auto &e = dynamic_cast<HeadFootDialog &>(w);
            EXPECT_EQ(e.TextField[0]->Text(), "Document header");
            e.TextField[0]->setText(QStringLiteral("Chapter<TAB>#p"));
            e.ButtonOK_Action();
        });
        ASSERT_TRUE(Menus::choose(QStringLiteral("FileEditHeadersFooters")));
        // One window only: the menu opens the editor directly, without the settings dialog in
        // between.
        EXPECT_EQ(responder.shown().size(), 1);
    }
    EXPECT_EQ(doc->docHeadFoot[0]->s[0], "Chapter\t#p");
    EXPECT_EQ(doc->docHeadFoot[1]->s[0], "Document footer");
    EXPECT_TRUE(doc->textHasChanged());

    // The second half needs a fresh start: with the flag still set from the first edit, the check
    // after Cancel could not tell whether Cancel had set it.
    doc->textHasChanged(false);
    gPrintHeadFoot = printPair;
    {
        TestResponder responder;
        responder.onWindow([](Window &w) {
            auto &e = dynamic_cast<HeadFootDialog &>(w);
            e.TextField[1]->setText(QStringLiteral("abandoned"));
            e.ButtonCancel_Action();
        });
        ASSERT_TRUE(Menus::choose(QStringLiteral("FileEditHeadersFooters")));
    }
    EXPECT_EQ(doc->docHeadFoot[1]->s[0], "Document footer");
    EXPECT_FALSE(doc->textHasChanged());
    EXPECT_EQ(gPrintHeadFoot, printPair);
}
