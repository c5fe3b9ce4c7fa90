/*
 * Tests the header and footer editor, opened as a user would from the settings dialog. Index 0
 * stands for the header and index 1 for the footer in the records, the controls and the tabs
 * alike. The editor loads gPrintHeadFoot into its controls and writes it back on OK, while
 * gHeadFoot supplies the values for restoring defaults. Most tests pass a lambda to withEditor,
 * which runs it on the open editor and cancels if the lambda left it open. The preview tests draw
 * into a RecordingGraphics and check the recorded calls.
 */
#include "DocumentSettingsTestSupport.h"

#include "src/document_settings/DocumentSettingsGlobals.h"
#include "src/shared/TextHelpers.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"

#include "platform/graphics/Picture.h"
#include "platform/testing/RecordingGraphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/EditField.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/TabPanel.h"

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QWidget>

using namespace GlobalsModule;
using PrintGlobals::gHeadFoot;
using PrintGlobals::gPrintHeadFoot;

namespace {

// Both colours are exact entries of the editor's colour table, rows 1 and 6, so loading them
// selects a named row.
const Color kRed(237, 24, 30);
const Color kBrown(140, 96, 54);

} // namespace

class EditorTest : public SettingsTest {
protected:
    void SetUp() override
    {
        // The base class resets the globals to their launch values, so it has to run before the
        // pairs are filled.
        SettingsTest::SetUp();
        // "GENEVA" is spelled like neither installed row, so finding it depends on a search that
        // ignores case. The tabs split the text into its left, middle and right parts.
        gPrintHeadFoot = {headFoot("Title\tby me\t#p", "GENEVA", 14, kRed, true, false, true, true, 2),
                          headFoot("Page #p of ##", "Courier", 9, kBrown, false, true, false, false, 0)};
        // The defaults differ from the pair above in text, size and colour, so a test can tell a
        // restored record from an untouched one.
        gHeadFoot = {headFoot("Default head", "Times", 10, Color(24, 34, 205), false, true, false, true, 4),
                     headFoot("Default foot", "Courier", 18, Color(0, 0, 0), true, false, false, true, 1)};
        gDefaultDateFormats = QStringLiteral("1,2,4,3");
    }

    // The document settings dialog with the editor shown over it: drive runs while the editor is up.
    void withEditor(const std::function<void(HeadFootDialog &)> &drive)
    {
        // The settings dialog has to exist before the editor opens: it holds the backup that comes
        // back on Cancel, and the editor takes its position from it.
        documentPrefs &settings = documentPrefs::get();
        TestResponder responder;
        responder.onWindow([&](Window &w) {
            auto *editor = dynamic_cast<HeadFootDialog *>(&w);
            // A failed ASSERT returns from this lambda only, which is enough to keep drive from
            // being called on a null pointer.
            ASSERT_NE(editor, nullptr);
            drive(*editor);
            // Without this, a test that only looks would leave the editor open. Cancel is the
            // default ending, so edits survive only when drive presses OK itself.
            if (!editor->isClosed())
                editor->ButtonCancel_Action();
        });
        settings.EditHeadFootButton_Action();
    }
};

TEST_F(EditorTest, OpensOnTheDocumentsPair)
{
    withEditor([&](HeadFootDialog &e) {
        EXPECT_EQ(e.Title(), "Edit Header and Footer");
        EXPECT_EQ(e.TabPanel1->Value(), 0);
        EXPECT_EQ(e.currentMode, "Header");
        EXPECT_EQ(e.GroupBox1->Caption(), "Header Preview");
        EXPECT_EQ(e.helpText, QString()) << "the editor's help area starts blank";
        EXPECT_TRUE(e.resetButton->Visible());
        EXPECT_TRUE(e.resetButton->Enabled());
        EXPECT_EQ(e.Left(), documentPrefs::get().Left() + 50);
        EXPECT_EQ(e.Top(), documentPrefs::get().Top() + 50);

        // The real tab characters of the record appear in the field as the marker <TAB>.
        EXPECT_EQ(e.TextField[0]->Text(), "Title<TAB>by me<TAB>#p");
        // The search ignores case, so "GENEVA" matches row 1 "Geneva" and then row 2 "geneva"; the
        // later match gives 2.
        EXPECT_EQ(e.PopupFont[0]->ListIndex(), 2) << "every equal row in turn: the last match stays";
        EXPECT_EQ(e.PopupSize[0]->Text(), "14");
        EXPECT_EQ(e.PopupColor[0]->Text(), "Red");
        EXPECT_TRUE(e.CheckBold[0]->Value());
        EXPECT_FALSE(e.CheckItalic[0]->Value());
        EXPECT_TRUE(e.CheckUnderline[0]->Value());
        EXPECT_TRUE(e.CheckDivider[0]->Value());
        EXPECT_EQ(e.PopupLineSize[0]->Text(), "Two Point");

        EXPECT_EQ(e.TextField[1]->Text(), "Page #p of ##");
        EXPECT_EQ(e.PopupFont[1]->Text(), "Courier");
        EXPECT_EQ(e.PopupSize[1]->Text(), "9");
        EXPECT_EQ(e.PopupColor[1]->Text(), "Brown");
        EXPECT_TRUE(e.CheckItalic[1]->Value());
        EXPECT_FALSE(e.CheckDivider[1]->Value());
        // Weights 1 to 4 sit on rows 0 to 3, so the row is the weight less one and a weight of 0
        // gives -1.
        EXPECT_EQ(e.PopupLineSize[1]->ListIndex(), -1) << "a weight of 0 selects no row";
    });
    EXPECT_FALSE(gDialogReturn);
}

TEST_F(EditorTest, PopupsHoldTheColourWeightFontAndSizeRows)
{
    withEditor([&](HeadFootDialog &e) {
        // Each tab has popups of its own, and both sets have to hold the same rows.
        for (int i = 0; i < 2; ++i) {
            QStringList colours, weights, fonts, sizes;
            for (int r = 0; r < e.PopupColor[i]->ListCount(); ++r)
                colours << e.PopupColor[i]->List(r);
            for (int r = 0; r < e.PopupLineSize[i]->ListCount(); ++r)
                weights << e.PopupLineSize[i]->List(r);
            for (int r = 0; r < e.PopupFont[i]->ListCount(); ++r)
                fonts << e.PopupFont[i]->List(r);
            for (int r = 0; r < e.PopupSize[i]->ListCount(); ++r)
                sizes << e.PopupSize[i]->List(r);
            EXPECT_EQ(colours, (QStringList{"Black", "Red", "Blue", "Green", "Yellow", "Purple", "Brown"}));
            EXPECT_EQ(weights, (QStringList{"One Point", "Two Point", "Three Point", "Four Point"}));
            EXPECT_EQ(fonts, (QStringList{"Courier", "Geneva", "geneva", "Times"}));
            EXPECT_EQ(sizes, (QStringList{"8", "9", "10", "11", "12", "14", "16", "18"}));
        }
        QStringList variables;
        for (int r = 0; r < e.PopupMenu1->ListCount(); ++r)
            variables << e.PopupMenu1->List(r);
        // Row 0 is the popup's title and row 1 is blank, so the variables start at row 2 and
        // "Total Pages" is row 5.
        EXPECT_EQ(variables, (QStringList{"Insert Print Variable", "", "Print Date", "Print Time", "Page Number",
                                          "Total Pages", "Section Name"}));
        EXPECT_EQ(e.PopupMenu1->ListIndex(), 0);
        EXPECT_EQ(e.hScrollBar->Maximum(), 0) << "the picture is as wide as the preview";
    });
}

TEST_F(EditorTest, ColourRowsAndBack)
{
    const Color table[7] = {{0, 0, 0},      {237, 24, 30},  {24, 34, 205}, {24, 117, 52},
                            {255, 204, 24}, {108, 24, 176}, {140, 96, 54}};
    for (int row = 0; row < 7; ++row) {
        EXPECT_EQ(HeadFootDialog::chooseColor(row), table[row]);
        EXPECT_EQ(HeadFootDialog::reverseColor(table[row]), row);
    }
    // A row outside 0 to 6 gives black; -1 matters because it is what a popup without a selection
    // reports.
    for (int row : {-1, 7, 100})
        EXPECT_EQ(HeadFootDialog::chooseColor(row), Color(0, 0, 0));
    // A colour missing from the table falls back to row 0, so a record holding one is saved as
    // black once the editor is accepted.
    EXPECT_EQ(HeadFootDialog::reverseColor(Color(1, 2, 3)), 0);
}

TEST_F(EditorTest, OKStoresBothTabsAsTheyAreShown)
{
    gPrintHeadFoot[0]->fontColor[0] = Color(1, 2, 3); // not in the table: loads as Black
    gPrintHeadFoot[1]->fontName[0] = QStringLiteral("Not Installed");
    gPrintHeadFoot[1]->fontSize[0] = 13; // no such row
    withEditor([&](HeadFootDialog &e) {
        // Only the footer is edited, yet OK writes the header from its controls too. That is why
        // the header's odd colour and font spelling also change below.
        e.TabPanel1->setValue(1);
        e.TextField[1]->setText(QStringLiteral("a<TAB>b<TAB>c"));
        // Row 3 is "Four Point", stored as a weight of 4.
        e.PopupLineSize[1]->setListIndex(3);
        e.CheckDivider[1]->setValue(true);
        e.ButtonOK_Action();
        EXPECT_TRUE(e.isClosed());
    });
    EXPECT_TRUE(gDialogReturn);
    const pSnippetClass &head = *gPrintHeadFoot[0];
    EXPECT_EQ(head.s[0], "Title\tby me\t#p");
    EXPECT_EQ(head.fontColor[0], Color(0, 0, 0));
    // The name comes from the selected row, so the record's "GENEVA" is replaced by the spelling
    // in the font list.
    EXPECT_EQ(head.fontName[0], "geneva");
    EXPECT_EQ(head.fontSize[0], 14);
    EXPECT_EQ(head.lineWeight, 2);
    const pSnippetClass &foot = *gPrintHeadFoot[1];
    EXPECT_EQ(foot.s[0], "a\tb\tc");
    EXPECT_EQ(foot.lineWeight, 4);
    EXPECT_TRUE(foot.line);
    EXPECT_EQ(foot.fontName[0], "Not Installed") << "a font that is not installed keeps a row of its own";
    // 13 is not among the sizes 8 to 18 on offer, so the popup stays on its first row and OK
    // stores that row's 8.
    EXPECT_EQ(foot.fontSize[0], 8) << "an unknown size keeps the row shown";
    EXPECT_EQ(foot.fontColor[0], kBrown);
}

TEST_F(EditorTest, RestoreDefaultsOnTheFooterTabWritesTheDefaultFooterAtOnce)
{
    const pSnippetClass documentHeader = *gPrintHeadFoot[0];
    withEditor([&](HeadFootDialog &e) {
        // This edit lives only in the field, since the record is not written before OK. Reloading
        // both tabs during the reset therefore loses it.
        e.TextField[0]->setText(QStringLiteral("unsaved header edit"));
        // The button restores the record of the tab shown, so the footer tab has to be selected
        // first.
        e.TabPanel1->setValue(1);
        e.resetButton_Action();
        // The default is already in the shared record while the editor is still open, before OK or
        // Cancel.
        EXPECT_EQ(*gPrintHeadFoot[1], *gHeadFoot[1]);
        EXPECT_EQ(*gPrintHeadFoot[0], documentHeader) << "the other tab's record is not written";
        EXPECT_EQ(e.TextField[1]->Text(), "Default foot");
        EXPECT_EQ(e.PopupSize[1]->Text(), "18");
        EXPECT_TRUE(e.CheckBold[1]->Value());
        EXPECT_EQ(e.PopupLineSize[1]->Text(), "One Point");
        EXPECT_EQ(e.TextField[0]->Text(), "Title<TAB>by me<TAB>#p") << "the header tab is reloaded too";
        e.ButtonCancel_Action();
    });
    EXPECT_FALSE(gDialogReturn);
    // The settings dialog puts its backup back when the editor is cancelled.
    EXPECT_EQ(gPrintHeadFoot[1]->s[0], "Page #p of ##");
    EXPECT_EQ(*gPrintHeadFoot[0], documentHeader);
}

TEST_F(EditorTest, RestoreDefaultsIsHiddenWhenEditingTheDefaults)
{
    // The flag is set before the editor opens. With the defaults themselves being edited there is
    // nothing to restore from, so the button is both hidden and disabled.
    editingDefaultHeader = true;
    withEditor([&](HeadFootDialog &e) {
        EXPECT_FALSE(e.resetButton->Visible());
        EXPECT_FALSE(e.resetButton->Enabled());
    });
}

TEST_F(EditorTest, CancellingTheEditorUndoesEveryEditSinceTheSettingsOpened)
{
    const HeadFootPair opened = gPrintHeadFoot;
    // The backup dates from this first use of the dialog and is not renewed when the editor is
    // accepted.
    documentPrefs &settings = documentPrefs::get();
    TestResponder responder;
    responder.onWindow([](Window &w) {
        auto &e = dynamic_cast<HeadFootDialog &>(w);
        e.TextField[0]->setText(QStringLiteral("accepted"));
        e.ButtonOK_Action();
    });
    settings.EditHeadFootButton_Action();
    // OK in the editor writes the shared pair at once, although the settings dialog is still open.
    EXPECT_EQ(gPrintHeadFoot[0]->s[0], "accepted");
    responder.onWindow([](Window &w) {
        auto &e = dynamic_cast<HeadFootDialog &>(w);
        EXPECT_EQ(e.TextField[0]->Text(), "accepted") << "the editor opens on the pair as it stands";
        e.ButtonCancel_Action();
    });
    settings.EditHeadFootButton_Action();
    EXPECT_EQ(gPrintHeadFoot, opened) << "the backup taken at the opening comes back, the first edit with it";
    // Cancelling the editor leaves the settings dialog in place: asking for it again gives the
    // same object.
    EXPECT_EQ(&documentPrefs::get(), &settings);
}

TEST_F(EditorTest, TabKeyAndPrintVariablesGoIntoTheField)
{
    withEditor([&](HeadFootDialog &e) {
        EditField *field = e.TextField[0];
        field->setText(QStringLiteral("left right"));
        // This selects the single space at index 4 of "left right", so the marker replaces it
        // instead of being added beside it.
        field->setSelStart(4);
        field->setSelLength(1);
        // A real key event is needed here, since setText would bypass the key handling. Qt would
        // otherwise normally use Tab to move the focus.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        QApplication::sendEvent(field->qtWidget(), &tab);
        EXPECT_EQ(field->Text(), "left<TAB>right");

        e.TabPanel1->setValue(1);
        e.TextField[1]->setText(QStringLiteral("Page"));
        // Choosing a row writes its code into the field of the tab shown, with a space on either
        // side: "Page" becomes "Page ## ". The popup then returns to its title row, so the same
        // variable can be chosen again.
        e.PopupMenu1->setListIndex(5); // "Total Pages"
        EXPECT_EQ(e.TextField[1]->Text(), "Page ## ");
        EXPECT_EQ(e.PopupMenu1->ListIndex(), 0);
        EXPECT_EQ(e.TextField[0]->Text(), "left<TAB>right");
    });
}

TEST_F(EditorTest, TypingStopsAtOneHundredCharactersButLoadedTextIsKept)
{
    const QString longText(150, QLatin1Char('x'));
    gPrintHeadFoot[0]->s[0] = longText;
    withEditor([&](HeadFootDialog &e) {
        EXPECT_EQ(e.TextField[0]->Text(), longText);
        EditField *field = e.TextField[1];
        // With 99 characters there is room for one more: the first z is taken and the next two are
        // refused.
        field->setText(QString(99, QLatin1Char('y')));
        for (int k = 0; k < 3; ++k) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
            QApplication::sendEvent(field->qtWidget(), &press);
        }
        EXPECT_EQ(field->Text().size(), 100);
        e.ButtonOK_Action();
    });
    // The limit applies to typing only, so a loaded text of 150 characters passes through OK
    // without being cut.
    EXPECT_EQ(gPrintHeadFoot[0]->s[0], longText);
}

TEST_F(EditorTest, HoverSentencesNameTheTabShown)
{
    withEditor([&](HeadFootDialog &e) {
        e.TabPanel1->setValue(1);
        e.PopupFont_MouseEnter(1);
        EXPECT_EQ(e.helpText, "Set the font of the Footer.");
        e.PopupFont_MouseExit(1);
        EXPECT_EQ(e.helpText, QString());
        e.TabPanel1->setValue(0);
        e.PopupFont_MouseEnter(0);
        EXPECT_EQ(e.helpText, "Set the font of the Header.");
        // The divider's sentence follows the index passed in: the header tab is showing here, yet
        // index 1 gives the footer's sentence.
        e.CheckDivider_MouseEnter(1);
        EXPECT_EQ(e.helpText, "This option will add a line above the footer.");
        e.CheckDivider_MouseEnter(0);
        EXPECT_EQ(e.helpText, "This option will add a horizontal line below the header.");
        e.resetButton_MouseEnter();
        EXPECT_EQ(e.helpText, "This will replace the current Header settings and reset them to the default values "
                              "(set within Preferences).");
        e.hotHelp_MouseEnter();
        EXPECT_EQ(e.helpText, "Point at items to learn about what they do.");
        e.hotHelp_MouseExit();
        EXPECT_EQ(e.helpText, QString());
        // A label, the preview and the scroll bar have no sentence.
        e.helpText = QStringLiteral("kept");
        // The text "kept" acts as a marker. If entering one of these controls set or cleared the
        // help text, the marker would be gone.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        for (Control *c : std::initializer_list<Control *>{e.Label[8], e.previewCanvas, e.hScrollBar})
            QApplication::sendEvent(c->qtWidget(), &enter);
        EXPECT_EQ(e.helpText, "kept");

        RecordingGraphics g(e.hotHelp->Width(), e.hotHelp->Height());
        // Entering the group box supplies a sentence, so the help area has something to draw when
        // it is painted into the recorder.
        e.GroupBox1_MouseEnter();
        e.hotHelp->drawInto(g);
        const auto strings = g.callsNamed(QStringLiteral("DrawString"));
        ASSERT_EQ(strings.size(), 1);
        EXPECT_EQ(strings[0].args, (QList<double>{5, 16, 494, 0}));
    });
}

TEST_F(EditorTest, PreviewPlacesThreePartsWithSampleValues)
{
    withEditor([&](HeadFootDialog &e) {
        // The divider is off so that the picture holds text alone.
        e.CheckDivider[0]->setValue(false);
        // "##p" shows the order of replacement: #p becomes 34 first and leaves "#34". Replacing ##
        // first would give "43p".
        e.TextField[0]->setText(QStringLiteral("##p<TAB>#S and #s<TAB>#d<TAB>fourth"));
        // The third argument makes each character 7 wide, so the positions below can be worked out
        // without real font metrics.
        RecordingGraphics g(540, 48, 7);
        e.drawPreview(g);
        const auto strings = g.callsNamed(QStringLiteral("DrawString"));
        ASSERT_EQ(strings.size(), 3) << "a fourth part is not drawn";
        const QString date = returnDateOrTime(1);
        const QString middle = QStringLiteral("Section Name and Section Name");
        EXPECT_EQ(strings[0].text, "#34");
        EXPECT_EQ(strings[0].args, (QList<double>{0, 24, 0, 0}));
        EXPECT_EQ(strings[1].text, middle);
        // The middle part has 29 characters and is 203 wide, so it starts at (540 - 203) / 2 =
        // 168; the integer division drops the half.
        EXPECT_EQ(strings[1].args[0], (540 - 7 * middle.size()) / 2);
        EXPECT_EQ(strings[2].text, date);
        // The right part is placed so that it ends at the edge, 540, whatever the length of the
        // date.
        EXPECT_EQ(strings[2].args[0], 540 - 7 * date.size());
        // Style is not set in this test: it comes from the header record in SetUp, through the
        // controls it was loaded into.
        EXPECT_EQ(strings[0].color, kRed);
        EXPECT_TRUE(strings[0].bold);
        EXPECT_TRUE(strings[0].underline);
        EXPECT_EQ(strings[0].size, 14);
    });
}

TEST_F(EditorTest, PreviewDrawsTheDividerUnderTheHeaderAndOverTheFooter)
{
    withEditor([&](HeadFootDialog &e) {
        struct Case {
            int tab;
            int sizeRow;   // 12 is row 4
            int weightRow; // "Two Point" is row 1
            int y;
        };
        // The text baseline is at 24. A header's rule lies below it by 2 plus the weight, whatever
        // the font size: 24 + 2 + 2 = 28. A footer's rule lies above the text, so the size counts
        // as well: 24 - 12 - 2 - 2 = 8.
        const Case cases[] = {{0, 4, 1, 24 + 2 + 2}, {1, 4, 1, 24 - 12 - 2 - 2}, {0, 0, 3, 24 + 2 + 4},
                              {1, 7, 0, 24 - 18 - 2 - 1}};
        for (const Case &c : cases) {
            SCOPED_TRACE(c.y);
            // The preview draws the tab shown, so the tab has to match the controls set below.
            e.TabPanel1->setValue(c.tab);
            // An empty text leaves the rule as the only thing drawn, which the check for no
            // DrawString calls relies on.
            e.TextField[c.tab]->setText(QString());
            e.PopupColor[c.tab]->setListIndex(1); // red text, black rule
            e.PopupSize[c.tab]->setListIndex(c.sizeRow);
            e.PopupLineSize[c.tab]->setListIndex(c.weightRow);
            e.CheckDivider[c.tab]->setValue(true);
            RecordingGraphics g(540, 48);
            e.drawPreview(g);
            const auto lines = g.callsNamed(QStringLiteral("DrawLine"));
            ASSERT_EQ(lines.size(), 1);
            EXPECT_EQ(lines[0].args, (QList<double>{0, double(c.y), 540, double(c.y)}));
            EXPECT_EQ(lines[0].color, Color(0, 0, 0));
            // Row r stands for a weight of r + 1, used for the pen's width and height alike.
            EXPECT_EQ(lines[0].penWidth, c.weightRow + 1);
            EXPECT_EQ(lines[0].penHeight, c.weightRow + 1);
            EXPECT_TRUE(g.callsNamed(QStringLiteral("DrawString")).isEmpty());

            // The picture itself: black on the rule's rows, white just above it.
            ASSERT_TRUE(e.p);
            EXPECT_EQ(e.p->Pixel(100, c.y), Color(0, 0, 0));
            // The rule grows downwards from y: with a weight of 2 at y 28 it covers rows 28 and
            // 29, and row 27 stays white.
            EXPECT_EQ(e.p->Pixel(100, c.y + c.weightRow), Color(0, 0, 0));
            EXPECT_EQ(e.p->Pixel(100, c.y - 1), Color(255, 255, 255));
        }
        // The last case left the footer tab showing, so its divider is the one to switch off.
        e.CheckDivider[1]->setValue(false);
        RecordingGraphics g(540, 48);
        e.drawPreview(g);
        EXPECT_TRUE(g.callsNamed(QStringLiteral("DrawLine")).isEmpty());
    });
}

TEST_F(EditorTest, PreviewCanvasDrawsThePictureAtTheScrollBarsPlace)
{
    withEditor([&](HeadFootDialog &e) {
        // The picture fits the canvas: a scroll asked for stays at 0.
        for (int value : {0, 50}) {
            // The scroll bar's maximum is 0 because the picture is no wider than the preview, so a
            // request for 50 is held at 0.
            e.hScrollBar->setValue(value);
            EXPECT_EQ(e.hScrollBar->Value(), 0);
            RecordingGraphics g(490, 51);
            e.previewCanvas->drawInto(g);
            const auto pictures = g.callsNamed(QStringLiteral("DrawPicture"));
            ASSERT_EQ(pictures.size(), 1);
            // Only the first two arguments, the picture's position, are compared: 0 from the left
            // and 1 down.
            EXPECT_EQ(pictures[0].args.mid(0, 2), (QList<double>{0, 1}));
        }
    });
}

TEST_F(EditorTest, NoPictureMeansNoEditor)
{
    // The settings dialog is built before the failure is armed, so the failure is left for the
    // picture the editor creates.
    documentPrefs &settings = documentPrefs::get();
    TestResponder responder;
    // The answer to the message box has to be waiting before get() runs, because the message
    // appears during that call.
    responder.press(QStringLiteral("OK"));
    Picture::failNextCreation();
    // get() still returns a reference when the picture cannot be made; callers see the failure by
    // finding the editor already closed.
    HeadFootDialog &editor = HeadFootDialog::get();
    EXPECT_TRUE(editor.isClosed());
    EXPECT_EQ(responder.messages(), QStringList{"Sorry, there's not enough memory to create a preview."});
    EXPECT_EQ(beepCount(), 1);
    EXPECT_FALSE(settings.isClosed());
}

TEST_F(EditorTest, ReturnAndEscapeInTheTextFieldPressOKAndCancel)
{
    for (bool ok : {true, false}) {
        withEditor([&](HeadFootDialog &e) {
            e.Show(); // the buttons answer the keys only on a window that is shown
            e.TextField[0]->setText(QStringLiteral("typed"));
            QKeyEvent press(QEvent::KeyPress, ok ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier,
                            ok ? QStringLiteral("\r") : QStringLiteral("\x1b"));
            // The key goes to the text field, not to a button, so the field has to let Return and
            // Escape through to the window's buttons.
            QApplication::sendEvent(e.TextField[0]->qtWidget(), &press);
            EXPECT_TRUE(e.isClosed());
        });
        EXPECT_EQ(gDialogReturn, ok);
        // The Escape pass starts from "typed", left by the Return pass, yet the original title is
        // expected: the settings dialog still holds the backup from its first opening.
        EXPECT_EQ(gPrintHeadFoot[0]->s[0], ok ? "typed" : "Title\tby me\t#p");
        // Qt carries out deleteLater calls from an event loop. Sending the pending ones here
        // removes a closed window before the next pass opens another.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(EditorTest, EveryHelpSentenceShowsWhole)
{
    withEditor([&](HeadFootDialog &e) {
        // The helper gets a way to repaint the help area, so it can measure each sentence as it is
        // really drawn.
        expectEverySentenceWithinTheHelpArea(e, e.helpText, *e.hotHelp, [&](Graphics &g) { e.hotHelp_Paint(g); });
    });
}

// The launch's footer, "Page 34 of 43" at the right, and a header with all three parts: the
// preview shows each part whole, as it opens.
TEST_F(EditorTest, ThePreviewShowsEveryPartWhole)
{
    withEditor([&](HeadFootDialog &e) {
        for (int tab : {0, 1}) {
            SCOPED_TRACE(tab);
            e.TabPanel1->setValue(tab);
            // The header fills all three parts. The footer starts with two markers, which leave
            // the left and middle parts empty and put the whole text at the right.
            e.TextField[tab]->setText(tab == 0 ? QStringLiteral("#s<TAB>#d<TAB>#t")
                                               : QStringLiteral("<TAB><TAB>Page #p of ##"));
            // The picture is brought up to date before its width and height are used for the
            // recorder.
            e.updatePreview();
            ASSERT_TRUE(e.p);
            RecordingGraphics g(e.p->Width(), e.p->Height(), 7);
            e.drawPreview(g);
            const auto strings = g.callsNamed(QStringLiteral("DrawString"));
            ASSERT_FALSE(strings.isEmpty());
            for (const auto &s : strings) {
                // Recorded positions are relative to the picture; taking off the scroll value
                // gives the place on the canvas, where the part must be visible.
                const double left = s.args[0] - e.hScrollBar->Value();
                EXPECT_GE(left, 0) << s.text.toStdString();
                // At 7 for each character, "Page 34 of 43" has 13 characters and takes 91, and its
                // right end must not pass the canvas edge.
                EXPECT_LE(left + 7 * s.text.size(), e.previewCanvas->Width()) << s.text.toStdString();
            }
        }
    });
}
