/*
 * Checks the style palette from its row list to its drawing: listing a document's styles, offering
 * commands, describing and applying a style, and keeping its bounds across a quit. A test fills
 * the fixture's document through setStyles, gets the palette from styleDialog or Stylesheets, acts
 * on it and reads back cells, globals or recorded drawing calls. The palette finds its document
 * through the global gCurrentDoc, so tests clear that to reach the cases without a document. Rows
 * count from 0, while the stylesheet keeps a blank entry at 0, so row 0 stands for entry 1.
 */
#include "tests/stylesheets/StyleTestSupport.h"

#include "src/shared/AppPrefs.h"

#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/statistics/Statistics.h"

#include "platform/graphics/FontTable.h"

#include "platform/testing/RecordingGraphics.h"
#include "platform/ui/menus/MenuItem.h"

using namespace GlobalsModule;

using StylePaletteTest = StyleTest;

namespace {

// Reads the menu the palette built last, so createMenu must have run first. Separators come back
// as "-", which the responder's message for the same menu leaves out.
QStringList menuTexts(const styleDialog &palette)
{
    QStringList texts;
    const std::shared_ptr<MenuItem> menu = palette.commandMenu();
    for (int i = 0; i < menu->Count(); ++i)
        texts << menu->Item(i)->Text();
    return texts;
}

} // namespace

TEST_F(StylePaletteTest, RowsShowNamesKeysAndTheDefaultUnderlined)
{
    setStyles({style(QStringLiteral("Body"), -1), style(QStringLiteral("Heading"), 0),
               style(QStringLiteral("Quote"), 7)});
    doc->defaultStyle = QStringLiteral("heading"); // letter case does not matter
    styleDialog &palette = styleDialog::get();
    palette.loadStyles();
    ASSERT_EQ(palette.styleListBox->ListCount(), 3);
    EXPECT_EQ(rowNames(palette), (QStringList{"Body", "Heading", "Quote"}));
    // A key of -1 shows as a dash, but 0 is a real digit, so "no key" has to be tested as negative
    // and not as zero.
    EXPECT_EQ(palette.styleListBox->Cell(0, 2), "-");
    EXPECT_EQ(palette.styleListBox->Cell(1, 2), "0");
    EXPECT_EQ(palette.styleListBox->Cell(2, 2), "7");
    EXPECT_FALSE(palette.styleListBox->CellUnderline(0, 1));
    EXPECT_TRUE(palette.styleListBox->CellUnderline(1, 1));
    EXPECT_FALSE(palette.styleListBox->CellUnderline(2, 1));
    // Loading selects no row by itself.
    EXPECT_EQ(palette.styleListBox->ListIndex(), -1);

    // A default that names no style must also take away the underline that the previous load gave
    // to Heading.
    doc->defaultStyle = QStringLiteral("Nobody");
    palette.loadStyles();
    for (int r = 0; r < 3; ++r)
        EXPECT_FALSE(palette.styleListBox->CellUnderline(r, 1)) << r;

    // Without a current document the list is empty.
    gCurrentDoc = WindowRef<docWindow>();
    palette.loadStyles();
    EXPECT_EQ(palette.styleListBox->ListCount(), 0);
}

TEST_F(StylePaletteTest, CommandMenuOffersEditAndDeleteOnlyForASelectedRow)
{
    setStyles({style(QStringLiteral("Body"))});
    styleDialog &palette = styleDialog::get();
    {
        // Each step has a responder of its own, so messages() holds only the menu shown in that
        // step.
        TestResponder responder;
        responder.cancel();
        palette.createMenu();
        EXPECT_EQ(responder.messages(), QStringList{"New Style...|Import Styles..."});
        EXPECT_EQ(menuTexts(palette), (QStringList{"New Style...", "-", "Import Styles..."}));
    }
    // The selected row is what adds Edit and Delete; Delete also brings a second separator.
    palette.styleListBox->setListIndex(0);
    {
        TestResponder responder;
        responder.cancel();
        palette.triangleCanvas_MouseDown(1, 1);
        EXPECT_EQ(responder.messages(), QStringList{"New Style...|Edit Style...|Import Styles...|Delete Style..."});
        EXPECT_EQ(menuTexts(palette),
                  (QStringList{"New Style...", "Edit Style...", "-", "Import Styles...", "-", "Delete Style..."}));
    }
    {
        // No current document: no menu at all.
        gCurrentDoc = WindowRef<docWindow>();
        // No answer is prepared, because no menu may appear.
        TestResponder responder;
        palette.createMenu();
        EXPECT_TRUE(responder.shown().isEmpty());
    }
}

// The info line names the style the palette just gave the selection, not the one it had.
TEST_F(StylePaletteTest, TheInfoLineShowsTheStyleThePaletteApplied)
{
    isActive = true;
    gInfoDisplay = true;
    gDisplayStyleinfo = true;
    styleClass big = style(QStringLiteral("Big"), -1, QStringLiteral("Times"), 18);
    big.bold = true;
    setStyles({big});
    doc->topicsList->setListIndex(0);
    doc->wpText->setText(QStringLiteral("one\rtwo"));
    // Offset 5 is inside "two": "one" takes 0 to 2, the return 3, and "two" 4 to 6. The empty
    // selection leaves it to the palette to find the paragraph.
    doc->wpText->setSelStart(5);
    doc->wpText->setSelLength(0);
    doc->OkayToDrawInfo = true;
    // Fills the line with the old style first; the assertion below then proves that a later Times
    // can only come from the palette.
    Statistics::updateStats(*doc);
    ASSERT_FALSE(doc->infoText().startsWith(FontTable::family(QStringLiteral("Times")))) << doc->infoText().toStdString();
    styleDialog &palette = styleDialog::get();
    palette.loadStyles();
    palette.styleListBox->setListIndex(0);
    // No updateStats follows, so applying the style has to refresh the info line itself.
    palette.styleListBox_DoubleClick();
    EXPECT_TRUE(doc->infoText().startsWith(FontTable::family(QStringLiteral("Times")) + QStringLiteral(", 18 pt, Bold")))
        << doc->infoText().toStdString();
}

TEST_F(StylePaletteTest, BoundsAreSavedOnMoveAndRestoredAfterAQuit)
{
    setStyles({style(QStringLiteral("Body"))});
    Stylesheets::toggleStylePalette(*doc);
    ASSERT_TRUE(gStylePaletteOpen);
    styleDialog *palette = styleDialog::openInstance();
    ASSERT_NE(palette, nullptr);
    palette->setBounds(120, 140, 250, 260);
    // Lets pending move and resize events arrive before the saved position is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(gStylePalettePosition, "120,140,250,260");

    doc->dontSave = true;
    ASSERT_TRUE(application.Quit());
    // A deferred delete waits for an event loop to deliver it, and none is running here, so it is
    // sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(styleDialog::openInstance(), nullptr);

    // Resets the globals before the preferences load, so that the values checked below come from
    // what was saved and not from memory.
    setLaunchValues();
    AppPrefs::loadPrefs();
    EXPECT_TRUE(gStylePaletteOpen); // quitting keeps the palette open for the next launch
    EXPECT_EQ(gStylePalettePosition, "120,140,250,260");
    Stylesheets::showStylePalette();
    // The earlier pointer went with the deleted palette and must be fetched again.
    palette = styleDialog::openInstance();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(QList<int>({palette->Left(), palette->Top(), palette->Width(), palette->Height()}),
              QList<int>({120, 140, 250, 260}));

    // The close box clears the open flag; the Window menu item opens it again.
    palette->Close();
    EXPECT_FALSE(gStylePaletteOpen);
}

TEST_F(StylePaletteTest, WindowMenuItemClosesAnOpenPaletteAndForgetsTheDocument)
{
    Stylesheets::toggleStylePalette(*doc);
    EXPECT_TRUE(gStylePaletteOpen);
    // Opening leaves the current document in place; only the closing toggle below clears it.
    EXPECT_EQ(gCurrentDoc.get(), doc);
    Stylesheets::toggleStylePalette(*doc);
    EXPECT_FALSE(gStylePaletteOpen);
    EXPECT_EQ(gCurrentDoc.get(), nullptr);
}

TEST_F(StylePaletteTest, StyleStringListsFontSizeAndSetFlags)
{
    // All the styles can share one name, since the string describes the look and leaves the name
    // out.
    auto flagged = [](const QString &font, int size, bool b, bool i, bool u) {
        styleClass s = style(QStringLiteral("S"), -1, font, size);
        s.bold = b;
        s.italic = i;
        s.underline = u;
        return s;
    };
    // Helvetica is not among the fixture's installed fonts, yet its name is expected unchanged.
    // The blanks before the last Geneva are expected to be trimmed.
    setStyles({flagged("Geneva", 12, false, false, false), flagged("Times", 10, true, true, true),
               flagged("Times", 10, false, false, true), flagged("Helvetica", 14, true, true, false),
               flagged("  Geneva", 9, false, true, false)});
    styleDialog &palette = styleDialog::get();
    EXPECT_EQ(palette.returnStyleString(-1), "");
    EXPECT_EQ(palette.returnStyleString(0), "Geneva, 12");
    EXPECT_EQ(palette.returnStyleString(1), "Times, 10, Bold, Italic, Underline");
    EXPECT_EQ(palette.returnStyleString(2), "Times, 10, Underline");
    EXPECT_EQ(palette.returnStyleString(3), "Helvetica, 14, Bold, Italic");
    EXPECT_EQ(palette.returnStyleString(4), "Geneva, 9, Italic");
}

TEST_F(StylePaletteTest, InfoStripFitsTheDescriptionWithDotsOnAFixedFont)
{
    styleClass s = style(QStringLiteral("S"), -1, QStringLiteral("Times"), 10);
    s.bold = s.italic = s.underline = true;
    s.textColor = RGB(200, 0, 0);
    setStyles({s});
    styleDialog &palette = styleDialog::get();
    const QString full = palette.returnStyleString(0); // 34 characters
    ASSERT_EQ(full.size(), 34);

    // 7 pixels a character: 120 pixels hold 17, so pass 10 gives 14 characters + "...".
    RecordingGraphics narrow(120, 34, 7);
    palette.drawInfo(narrow, 0);
    const QList<RecordingGraphics::Call> drawn = narrow.callsNamed(QStringLiteral("DrawString"));
    ASSERT_EQ(drawn.size(), 1);
    // The text is "Times, 10, Bol...", 17 characters or 119 pixels; one more would need 126.
    EXPECT_EQ(drawn[0].text, full.left(14) + "...");
    EXPECT_LE(drawn[0].text.size() * 7, 120);
    EXPECT_EQ(drawn[0].args.value(1), 30); // baseline 4 above the bottom
    EXPECT_EQ(drawn[0].color, RGB(200, 0, 0));
    EXPECT_TRUE(drawn[0].bold && drawn[0].italic && drawn[0].underline);
    EXPECT_EQ(drawn[0].font, "Times");

    // All 34 characters take 238 pixels, so nothing is cut.
    RecordingGraphics wide(400, 34, 7);
    palette.drawInfo(wide, 0);
    EXPECT_EQ(wide.callsNamed(QStringLiteral("DrawString")).value(0).text, full);

    // Ten pixels hold one character and the dots need 21, but they are drawn all the same:
    // shortening stops at the dots.
    RecordingGraphics tiny(10, 34, 7);
    palette.drawInfo(tiny, 0);
    EXPECT_EQ(tiny.callsNamed(QStringLiteral("DrawString")).value(0).text, "...");

    // No row, or the application in the background: cleared, nothing drawn.
    RecordingGraphics none(120, 34, 7);
    palette.drawInfo(none, -1);
    EXPECT_TRUE(none.callsNamed(QStringLiteral("DrawString")).isEmpty());
    // Counted before the second call on the same recorder, which adds its own calls to the list.
    EXPECT_EQ(none.callsNamed(QStringLiteral("ClearRect")).size(), 1);
    // Row 0 is valid, so only the inactive application can keep the text from being drawn.
    isActive = false;
    palette.drawInfo(none, 0);
    EXPECT_TRUE(none.callsNamed(QStringLiteral("DrawString")).isEmpty());
}

TEST_F(StylePaletteTest, DoubleClickAppliesTheRowsStyleAndOptionEditsIt)
{
    styleClass red = style(QStringLiteral("Red"), -1, QStringLiteral("Times"), 18);
    red.textColor = RGB(255, 0, 0);
    red.bold = true;
    setStyles({red});
    doc->topicsList->setListIndex(0);
    doc->wpText->setText(QStringLiteral("one\rtwo"));
    doc->wpText->setSelStart(5);
    doc->wpText->setSelLength(0);
    styleDialog &palette = styleDialog::get();
    palette.loadStyles();
    palette.styleListBox->setListIndex(0);
    palette.styleListBox_DoubleClick();
    EXPECT_EQ(doc->wpText->SelText(), "two"); // the paragraph at the insertion point
    EXPECT_EQ(doc->wpText->SelTextFont(), "Times");
    EXPECT_EQ(doc->wpText->SelTextSize(), 18);
    EXPECT_TRUE(doc->wpText->SelBold());

    // With Option held the same double-click opens the editor. TearDown lifts the modifier.
    Keyboard::setTestModifiers(Keyboard::Option);
    TestResponder responder;
    // Prepared beforehand, because the editor opens and is answered within the double-click call.
    responder.press("Cancel");
    palette.styleListBox_DoubleClick();
    EXPECT_EQ(responder.messages(), QStringList{"Edit Style"});
}
