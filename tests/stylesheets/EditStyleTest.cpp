/*
 * Drives the style editor window, first directly and then as the palette runs it. The direct tests
 * hand state over through globals: a copy of a style goes into gStyle and the other styles' names
 * into gDialogString before the editor is asked for, and after a button the outcome is read from
 * gDialogReturn, gStyle and the document's default style. The last three tests start from a
 * palette command instead, let a TestResponder answer the editor, and then look at the document's
 * stylesheet. Where a test opens the editor again, it first delivers the pending deferred
 * deletions.
 */
#include "tests/stylesheets/StyleTestSupport.h"

#include "src/shared/AppState.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"
#include "src/stylesheets/StyleGlobals.h"

#include "platform/ui/CheckBox.h"
#include "platform/ui/EditField.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/PushButton.h"

using namespace GlobalsModule;

namespace {

// Reads a menu from top to bottom so that it can be compared whole. A row without text stays in as
// an empty string, which keeps positions in the list equal to row indexes.
QStringList rows(const PopupMenu &menu)
{
    QStringList list;
    for (int i = 0; i < menu.ListCount(); ++i)
        list << menu.List(i);
    return list;
}

} // namespace

class EditStyleTest : public StyleTest {
protected:
    // Opens the editor as the palette does for an edit of style i of the document.
    editStyleDialog &openEditor(int i)
    {
        // A copy, so what the controls change does not touch the stylesheet. Styles count from 1
        // here, as entry 0 of theStylesheet holds no style; i = 1 is the first one given to
        // setStyles.
        gStyle = std::make_shared<styleClass>(doc->theStylesheet[i]);
        // Both this list and the key list below leave out style i itself. Otherwise the editor
        // would take the style's own name for a duplicate and its own digit for a taken one.
        gDialogString = Stylesheets::returnNamesList(*doc, i);
        editStyleDialog &editor = editStyleDialog::get();
        // The taken digits have to be in place before buildFkey fills the key menu.
        editor.fKeyList = Stylesheets::returnfKeyList(*doc, i);
        editor.buildFkey();
        return editor;
    }
};

TEST_F(EditStyleTest, SaveIsEnabledOnlyForAFreeNonEmptyName)
{
    setStyles({style("Body"), style("Heading")});
    editStyleDialog &editor = openEditor(1);
    EXPECT_TRUE(editor.okButton->Enabled()); // its own name is accepted
    // The other style is "Heading", and the comparison ignores case but takes the whole name:
    // "heading" and "HEADING" are refused, while "H" is free although a taken name starts with it.
    // The leading blank in the last case makes it a different name.
    const struct {
        const char *name;
        bool enabled;
    } cases[] = {{"", false}, {"heading", false}, {"HEADING", false}, {"H", true}, {" Heading", true}};
    for (const auto &c : cases) {
        editor.nameEdit->setText(QString::fromUtf8(c.name));
        EXPECT_EQ(editor.okButton->Enabled(), c.enabled) << c.name;
    }
    // A blank is kept as typed.
    editor.okButton_Action();
    // The field still holds the last case of the table, so that is the name being saved.
    EXPECT_TRUE(gDialogReturn);
    EXPECT_EQ(gStyle->name, " Heading");
}

TEST_F(EditStyleTest, SizeMenuShowsListedSizesAndAsksForOthers)
{
    // 16 is not a row of the size menu and 12 is, which gives one style for each way of opening.
    setStyles({style("Odd", -1, "Geneva", 16), style("Even", -1, "Geneva", 12)});
    {
        TestResponder responder; // opening on 16 must not ask
        editStyleDialog &editor = openEditor(1);
        EXPECT_EQ(editor.SizeMenu->Text(), "Other...");
        EXPECT_EQ(gStyle->textSize, 16);
        editor.cancelButton_Action();
    }
    // A deferred deletion normally waits until control returns to the event loop, which does not
    // happen between two openings inside one test. Delivering it by hand keeps the next opening
    // from meeting the window that was just closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    editStyleDialog &editor = openEditor(2);
    EXPECT_EQ(editor.SizeMenu->Text(), "12");
    {
        TestResponder responder;
        // The answer is lined up before the row is chosen, because the question is asked and
        // answered while setListIndex is still running; the next line already sees 36.
        responder.setFieldAndPress("EditField1", "36", "OK");
        editor.SizeMenu->setListIndex(6);
        EXPECT_EQ(gStyle->textSize, 36);
        EXPECT_EQ(editor.SizeMenu->Text(), "Other...");
    }
    // Pointing at the menu clears "Other..." so that choosing it again counts; leaving it without
    // a choice shows it again.
    editor.SizeMenu_MouseEnter();
    EXPECT_EQ(editor.SizeMenu->ListIndex(), -1);
    editor.SizeMenu_MouseExit();
    EXPECT_EQ(editor.SizeMenu->Text(), "Other...");
    {
        TestResponder responder;
        responder.cancel();
        editor.SizeMenu_MouseEnter();
        editor.SizeMenu->setListIndex(6);
        EXPECT_EQ(gStyle->textSize, 36); // cancelled: unchanged
    }
    // A listed size is taken at once, without a question: row 4 is 18.
    editor.SizeMenu->setListIndex(4);
    EXPECT_EQ(gStyle->textSize, 18);
}

TEST_F(EditStyleTest, ColorMenuNamesListedColoursAndPicksCustomOnes)
{
    styleClass odd = style("Odd");
    odd.textColor = RGB(1, 2, 3);
    styleClass red = style("Red");
    // Goes through the colour's own name, so the test holds whichever colour is listed at position
    // 1.
    red.textColor = returnColor(returnColorName(1));
    setStyles({odd, red});
    {
        TestResponder responder; // no picker at opening
        editStyleDialog &editor = openEditor(1);
        EXPECT_EQ(editor.colorPopup->Text(), "Custom Color");
        // Menu rows follow the colour table from 0, and "Custom Color" comes after them. Its index
        // is therefore gColorByName.Count(), the value used below to choose it.
        EXPECT_EQ(editor.colorPopup->ListCount(), gColorByName.Count() + 1);
        EXPECT_EQ(editor.theColor, RGB(1, 2, 3));
        // Choosing "Custom Color" opens the picker at the swatch's colour; cancelled, it stays.
        editor.colorPopup->setListIndex(0);
        EXPECT_EQ(editor.theColor, returnColor(returnColorName(0)));
        responder.cancel();
        editor.colorPopup->setListIndex(gColorByName.Count());
        EXPECT_EQ(editor.theColor, returnColor(returnColorName(0)));
        responder.chooseColor(RGB(9, 8, 7));
        // Clears the selection first, so that choosing the custom row is a change again.
        editor.colorPopup->setListIndex(-1);
        editor.colorPopup->setListIndex(gColorByName.Count());
        EXPECT_EQ(editor.theColor, RGB(9, 8, 7));
        editor.okButton_Action();
        // The picked colour is in theColor right away; here it is checked to have reached gStyle
        // with Save.
        EXPECT_EQ(gStyle->textColor, RGB(9, 8, 7));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    editStyleDialog &editor = openEditor(2);
    EXPECT_EQ(editor.colorPopup->Text(), returnColorName(1));
}

TEST_F(EditStyleTest, KeyMenuOffersFreeDigitsAndNeverMovesATakenOne)
{
    setStyles({style("A", 3), style("B", 5), style("C", -1), style("D", 3)});
    // B's menu lacks 3 (held by A and D) and selects its own 5.
    {
        editStyleDialog &editor = openEditor(2);
        // Row 0 is "None", row 1 is blank and the digits start at row 2. Up to the gap the row is
        // the digit plus 2, so "1" is row 3; after the missing 3 it is the digit plus 1, so "5" is
        // row 6.
        EXPECT_EQ(rows(*editor.fkeyPopup), (QStringList{"None", "", "0", "1", "2", "4", "5", "6", "7", "8", "9"}));
        EXPECT_EQ(editor.fkeyPopup->Text(), "5");
        editor.fkeyPopup->setListIndex(3); // "1"
        EXPECT_EQ(gStyle->fkey, 1);
        editor.fkeyPopup->setListIndex(0);
        EXPECT_EQ(gStyle->fkey, -1);
        editor.cancelButton_Action();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // C has no key: no row selected, and none kept.
    {
        editStyleDialog &editor = openEditor(3);
        EXPECT_EQ(editor.fkeyPopup->ListIndex(), -1);
        editor.okButton_Action();
        EXPECT_EQ(gStyle->fkey, -1);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // D shares 3 with A: "None" is shown and the digit stays unless the user picks a row.
    {
        editStyleDialog &editor = openEditor(4);
        EXPECT_EQ(editor.fkeyPopup->Text(), "None");
        editor.okButton_Action();
        EXPECT_EQ(gStyle->fkey, 3);
    }
}

TEST_F(EditStyleTest, DefaultCheckSetsClearsOrLeavesTheDefaultStyle)
{
    setStyles({style("Body"), style("Heading")});
    // Lower case on purpose: the check is on for "Body" all the same, so the default style is
    // matched without regard to case.
    doc->defaultStyle = QStringLiteral("body");
    {
        editStyleDialog &editor = openEditor(1);
        EXPECT_TRUE(editor.defaultCheck->Value());
        editor.nameEdit->setText("Text");
        editor.okButton_Action(); // renamed with the check on: still the default
        EXPECT_EQ(doc->defaultStyle, "Text");
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The editor renamed its copy in gStyle and the stylesheet still says "Body", so putting the
    // default back is enough to start over.
    doc->defaultStyle = QStringLiteral("Body");
    {
        editStyleDialog &editor = openEditor(1);
        editor.defaultCheck->setValue(false);
        editor.cancelButton_Action();
        EXPECT_FALSE(gDialogReturn);
        // The check takes effect with Save; after Cancel the default is as it was.
        EXPECT_EQ(doc->defaultStyle, "Body");
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    {
        editStyleDialog &editor = openEditor(1);
        editor.defaultCheck->setValue(false);
        editor.okButton_Action();
        // An empty name stands for no default style.
        EXPECT_EQ(doc->defaultStyle, "");
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    doc->defaultStyle = QStringLiteral("Body");
    {
        editStyleDialog &editor = openEditor(2);
        EXPECT_FALSE(editor.defaultCheck->Value());
        editor.defaultCheck->setValue(true);
        editor.okButton_Action();
        // The document keeps one default by name, so ticking "Heading" takes it away from "Body"
        // without a visit to that style.
        EXPECT_EQ(doc->defaultStyle, "Heading");
    }
}

TEST_F(EditStyleTest, AFontThatIsNotInstalledIsKept)
{
    // "Chicago" is not among the installed fonts, while "times" is there in another case.
    setStyles({style("Old", -1, "Chicago"), style("Known", -1, "times")});
    {
        editStyleDialog &editor = openEditor(1);
        // The missing font is added as the last row for this style's editor alone; the second
        // editor below does not list it.
        EXPECT_EQ(rows(*editor.FontMenu), (QStringList{"Courier", "Geneva", "Times", "Chicago"}));
        EXPECT_EQ(editor.FontMenu->Text(), "Chicago");
        editor.okButton_Action();
        EXPECT_EQ(gStyle->textFont, "Chicago");
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    editStyleDialog &editor = openEditor(2);
    EXPECT_EQ(rows(*editor.FontMenu), (QStringList{"Courier", "Geneva", "Times"}));
    // The style says "times", and the row is found and shown in the menu's own spelling.
    EXPECT_EQ(editor.FontMenu->Text(), "Times");
    editor.FontMenu->setListIndex(0);
    EXPECT_EQ(gStyle->textFont, "Courier");
}

// Through the palette: the edit is written back, re-sorted, and the row number reselected.
TEST_F(EditStyleTest, RenameFromThePaletteResortsAndReselectsTheRow)
{
    setStyles({style("Beta", 1), style("Gamma", 2), style("Zebra", 3)});
    styleDialog &palette = styleDialog::get();
    palette.loadStyles();
    // Palette rows count from 0 and the stylesheet from 1, so row 2 is style 3, "Zebra".
    palette.styleListBox->setListIndex(2);
    TestResponder responder;
    // Has to be set up before editItem, which returns only after the editor has been answered.
    responder.setFieldAndPress("nameEdit", "Alpha", "Save");
    palette.editItem();
    EXPECT_EQ(styleNames(), (QStringList{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(rowNames(palette), (QStringList{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(palette.styleListBox->ListIndex(), 2); // now Gamma's row
    EXPECT_EQ(doc->theStylesheet[1].fkey, 3);       // Zebra's key went with it
    EXPECT_TRUE(doc->textHasChanged());
    EXPECT_FALSE(gDontHideStyle);

    // Lowered so that the check after Cancel shows whether the second edit alone marked the
    // document as changed.
    doc->textHasChanged(false);
    palette.styleListBox->setListIndex(1);
    responder.press("Cancel");
    palette.editItem();
    EXPECT_EQ(styleNames(), (QStringList{"Alpha", "Beta", "Gamma"}));
    EXPECT_FALSE(doc->textHasChanged());
}

TEST_F(EditStyleTest, NewStyleCopiesTheSelectedStyleWithoutItsKey)
{
    styleClass body = style("Body", 3);
    body.bold = true;
    body.textColor = RGB(255, 0, 0);
    setStyles({style("Alpha", 0), body, style("Zebra", -1)});
    styleDialog &palette = styleDialog::get();
    palette.loadStyles();
    palette.styleListBox->setListIndex(1);
    TestResponder responder;
    responder.onWindow([](Window &w) {
        // Casting to a reference throws if some other window comes up, so the handler cannot go on
        // with the wrong one.
        auto &editor = dynamic_cast<editStyleDialog &>(w);
        EXPECT_EQ(editor.nameEdit->Text(), "Body Copy");
        EXPECT_TRUE(editor.styleBox[0]->Value());
        EXPECT_EQ(editor.fkeyPopup->Text(), "None"); // 0 is Alpha's
        editor.okButton_Action();
    });
    palette.ContextualMenu1_Action("New Style...");
    EXPECT_EQ(styleNames(), (QStringList{"Alpha", "Body", "Body Copy", "Zebra"}));
    EXPECT_EQ(doc->theStylesheet[3].textColor, RGB(255, 0, 0));
    EXPECT_EQ(doc->theStylesheet[3].fkey, -1); // what the menu showed: no second Command-0
    EXPECT_EQ(palette.styleListBox->ListIndex(), 3); // the last row
    EXPECT_TRUE(doc->textHasChanged());
}

// A new style saves the key its menu showed, whichever digits the others hold; saving without
// touching the menu.
TEST_F(EditStyleTest, NewStyleSavesTheKeyItsMenuShows)
{
    // One case: the keys the existing styles hold, the text the new style's key menu opens with,
    // and the key stored after Save.
    struct Row {
        QList<int> others;
        QString shown;
        int saved;
    };
    // A new style is offered 0 or nothing. With 0 taken the menu shows "None" and -1 is saved,
    // even though 1 to 9 are free in the first case; it does not move on to the next free digit.
    const Row table[] = {
        {{0}, "None", -1},
        {{-1}, "0", 0},
        {{1, 2}, "0", 0},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "None", -1},
    };
    for (const Row &row : table) {
        QList<styleClass> styles;
        for (int i = 0; i < row.others.size(); ++i)
            styles.append(style(QStringLiteral("S%1").arg(i), row.others[i]));
        setStyles(styles);
        styleDialog &palette = styleDialog::get();
        palette.loadStyles();
        // With no row selected there is nothing to copy, so the new style gets the name "Untitled
        // Style" looked up below.
        palette.styleListBox->setListIndex(-1);
        QString shown;
        TestResponder responder;
        responder.onWindow([&](Window &w) {
            auto &editor = dynamic_cast<editStyleDialog &>(w);
            shown = editor.fkeyPopup->Text();
            editor.okButton_Action();
        });
        palette.ContextualMenu1_Action("New Style...");
        // The existing styles, the new one and the unused entry 0: with one other style the size
        // is 3.
        ASSERT_EQ(doc->theStylesheet.size(), row.others.size() + 2);
        // indexOf counts from 0 and gives -1 when the name is absent. Adding 1 turns a hit into a
        // stylesheet index and a miss into 0, which the next line catches before it is used.
        const int index = int(styleNames().indexOf("Untitled Style")) + 1;
        ASSERT_GT(index, 0);
        EXPECT_EQ(shown, row.shown) << row.others.size();
        EXPECT_EQ(doc->theStylesheet[index].fkey, row.saved) << row.others.size();
    }
}
