/*
 * Checks that saving an edited style from the palette also reformats the text in that style, in
 * the section on screen and in one that exists only as a record, and that a single undo step
 * covers it all. SetUp builds the two-section document, and editHeading makes the same edit for
 * most of the tests by answering the editor from inside the palette's command. The resulting text
 * is flattened into one string per section and compared with the constants for before and after.
 * The order matters in SetUp: the records are filled before a section is shown, and the changed
 * flag is lowered after that.
 */
#include "tests/stylesheets/StyleTestSupport.h"

#include "src/editing/Editing.h"
#include "src/sections/Sections.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/shared/AppState.h"

#include "platform/ui/CheckBox.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/PushButton.h"

using namespace GlobalsModule;

namespace {

// One run of text to build. The defaults stand for plain text in no style, so a row of the tables
// below spells out just what differs from that.
struct Piece {
    const char *text;
    const char *font;
    int size;
    bool bold = false;
    const char *style = "";
    bool italic = false;
    bool underline = false;
};

StyledText runsOf(const std::vector<Piece> &pieces)
{
    StyledText styled;
    for (const Piece &p : pieces) {
        StyleRun run;
        run.Text = QString::fromUtf8(p.text);
        run.Font = QString::fromUtf8(p.font);
        run.Size = p.size;
        run.Bold = p.bold;
        run.Italic = p.italic;
        run.Underline = p.underline;
        run.Style = QString::fromUtf8(p.style);
        styled.AppendStyleRun(run);
    }
    return styled;
}

// Each run as "text:font size" (the text without its outer blanks), with " bold", " italic",
// " underline" where it has them and "@style" when it is in a style.
std::string describe(const StyledText &styled)
{
    QStringList runs;
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        const StyleRun run = styled.StyleRun(i);
        runs << run.Text.trimmed() + ":" + run.Font + " " + QString::number(run.Size) + (run.Bold ? " bold" : "")
                    + (run.Italic ? " italic" : "") + (run.Underline ? " underline" : "")
                    + (run.Style.isEmpty() ? QString() : " @" + run.Style);
    }
    return runs.join(QStringLiteral(" | ")).toStdString();
}

} // namespace

// Two sections whose text is partly in the style "Heading" (Geneva 12 plain), the first shown,
// the second only in its record; beside it text that looks like it or almost, in no style.
class RestyleTest : public StyleTest {
protected:
    void SetUp() override
    {
        StyleTest::SetUp();
        // Must be set before Close to have a say in how the first document closes. That document
        // came from the base class and is replaced by one with two sections.
        doc->dontSave = true;
        doc->Close();
        doc = newDocument({QStringLiteral("One"), QStringLiteral("Two")});
        // The old reference was to the document just closed, and the palette is to work on the new
        // one.
        gCurrentDoc = WindowRef<docWindow>(doc);
        setStyles({style("Body", -1, "Times", 12), style("Heading", -1, "Geneva", 12)});
        // Runs carry their own separating blanks, so section 1 reads "Title body text Sub" when
        // they are joined. The description trims those blanks again.
        setSection(1, runsOf({{"Title", "Geneva", 12, false, "Heading"}, {" body text", "Times", 12},
                              {" Sub", "Geneva", 12, false, "Heading"}}));
        // "lean" is in the style although italic (the style was edited without its text, say);
        // "under" differs from the style in its underline alone and "twin" in nothing, neither in it.
        setSection(2, runsOf({{"Second", "geneva", 12, false, "heading"}, {" loud", "Geneva", 12, true},
                              {" more", "Times", 12}, {" lean", "Geneva", 12, false, "Heading", true},
                              {" under", "Geneva", 12, false, "", false, true}, {" twin", "Geneva", 12}}));
        // Topic row 0 is section 1. Selecting it after the records are filled is what brings the
        // new text into wpText.
        doc->topicsList->setListIndex(0);
        // A position other than 0, so that a caret lost in the restyling would show.
        doc->wpText->setSelStart(3);
        doc->textHasChanged(false);
        palette = &styleDialog::get();
        palette->loadStyles();
    }

    // Sets the styled and the plain text of a record together, so the two cannot disagree.
    // Sections count from 1.
    void setSection(int index, const StyledText &styled)
    {
        doc->theText[index].sText = styled;
        doc->theText[index].text = styled.Text();
    }

    // Edits "Heading" from the palette as the user does: makes it bold and 14 points, leaves the
    // tick as the editor opens with it unless told otherwise, and saves.
    void editHeading(std::optional<bool> restyle = std::nullopt)
    {
        // Row 1 is "Heading", entry 2 of the stylesheet, because "Body" sorts before it.
        palette->styleListBox->setListIndex(1);
        TestResponder responder;
        responder.onWindow([restyle](Window &window) {
            auto &editor = dynamic_cast<editStyleDialog &>(window);
            EXPECT_TRUE(editor.restyleCheck->Visible());
            EXPECT_TRUE(editor.restyleCheck->Value()) << "ticked whenever the editor opens";
            EXPECT_EQ(editor.restyleCheck->Caption(), "Change the text in this style");
            editor.styleBox[0]->setValue(true);
            editor.SizeMenu->setListIndex(3); // 14
            // Without a value the tick is left untouched, so the default call also tests the state
            // the editor opens with; passing true would hide a wrong one.
            if (restyle)
                editor.restyleCheck->setValue(*restyle);
            EXPECT_EQ(TestResponder::pressWindowButton(window, QStringLiteral("Save")), "");
        });
        palette->editItem();
    }

    // Reads the text on screen, while stored reads a section's record. The shown section is
    // checked through the first and the hidden one through the second.
    std::string shown() const { return describe(doc->wpText->StyledText()); }
    std::string stored(int index) const { return describe(*doc->theText[index].sText); }

    static constexpr const char *kShownBefore = "Title:Geneva 12 @Heading | body text:Times 12 | Sub:Geneva 12 @Heading";
    static constexpr const char *kSecondBefore = "Second:geneva 12 @heading | loud:Geneva 12 bold | more:Times 12 | "
                                                 "lean:Geneva 12 italic @Heading | under:Geneva 12 underline | "
                                                 "twin:Geneva 12";
    static constexpr const char *kShownAfter = "Title:Geneva 14 bold @Heading | body text:Times 12 | "
                                               "Sub:Geneva 14 bold @Heading";
    // The style's settings replace those of a run instead of being added: "lean" loses its italic.
    // "Second" was tagged "heading" in "geneva" and comes out in the stylesheet's spelling, so the
    // style is found without regard to case.
    static constexpr const char *kSecondAfter = "Second:Geneva 14 bold @Heading | loud:Geneva 12 bold | more:Times 12 | "
                                                "lean:Geneva 14 bold @Heading | under:Geneva 12 underline | "
                                                "twin:Geneva 12";

    styleDialog *palette = nullptr;
};

TEST_F(RestyleTest, EditingAStyleRestylesItsRunsInEverySection)
{
    editHeading();
    EXPECT_EQ(doc->theStylesheet[2].name, "Heading");
    EXPECT_TRUE(doc->theStylesheet[2].bold);
    EXPECT_EQ(doc->theStylesheet[2].textSize, 14);
    EXPECT_EQ(shown(), "Title:Geneva 14 bold @Heading | body text:Times 12 | Sub:Geneva 14 bold @Heading");
    EXPECT_EQ(stored(2), "Second:Geneva 14 bold @Heading | loud:Geneva 12 bold | more:Times 12 | "
                         "lean:Geneva 14 bold @Heading | under:Geneva 12 underline | twin:Geneva 12")
        << "the text in the style changes, whatever it looks like; no text in no style, whatever it "
           "looks like";
    EXPECT_EQ(doc->theText[1].text, "Title body text Sub") << "no character changes";
    EXPECT_EQ(doc->wpText->SelStart(), 3) << "the shown section keeps its caret";
    EXPECT_TRUE(doc->textHasChanged());
}

TEST_F(RestyleTest, OneUndoTakesTheStyleAndEverySectionBackAndRedoDoesItAgain)
{
    editHeading();
    // Stops here if the newest step is a different one, as the undo below would then take back
    // something else.
    ASSERT_EQ(doc->history.undoName(), "Edit Style");
    Editing::doUndo(*doc);
    EXPECT_EQ(shown(), kShownBefore);
    // The lower-case "geneva" and "heading" and the italic of "lean" are back. Applying the old
    // style again would not give that, so the earlier runs themselves have to be restored.
    EXPECT_EQ(stored(2), kSecondBefore);
    EXPECT_FALSE(doc->theStylesheet[2].bold);
    EXPECT_EQ(doc->theStylesheet[2].textSize, 12);

    Editing::doRedo(*doc);
    EXPECT_EQ(shown(), kShownAfter);
    EXPECT_EQ(stored(2), kSecondAfter);
    EXPECT_TRUE(doc->theStylesheet[2].bold);
}

TEST_F(RestyleTest, AnEditAfterTheRestyleIsWhatUndoTakesBack)
{
    editHeading();
    doc->wpText->setSelStart(0);
    // Saves the state to return to, so it has to come before the text is changed.
    Editing::saveUndo(*doc);
    doc->wpText->setSelText(QStringLiteral("New "));
    Editing::doUndo(*doc);
    EXPECT_EQ(doc->wpText->Text(), "Title body text Sub");
    EXPECT_EQ(shown(), kShownAfter) << "the restyle stays: only the typing was taken back";
    EXPECT_EQ(stored(2), kSecondAfter);
}

TEST_F(RestyleTest, UntickedOnlyTheStyleChanges)
{
    editHeading(false);
    EXPECT_TRUE(doc->theStylesheet[2].bold);
    EXPECT_EQ(shown(), kShownBefore);
    EXPECT_EQ(stored(2), kSecondBefore);
    Editing::doUndo(*doc);
    EXPECT_FALSE(doc->theStylesheet[2].bold) << "the style edit alone is the step";
}

TEST_F(RestyleTest, ANewStylesEditorHidesTheTick)
{
    palette->styleListBox->setListIndex(-1);
    TestResponder responder;
    responder.onWindow([](Window &window) {
        auto &editor = dynamic_cast<editStyleDialog &>(window);
        EXPECT_FALSE(editor.restyleCheck->Visible());
        TestResponder::pressWindowButton(window, QStringLiteral("Save"));
    });
    palette->newStyle();
    // Entry 0, the two styles from SetUp and the new one.
    EXPECT_EQ(doc->theStylesheet.size(), 4);
    EXPECT_EQ(shown(), kShownBefore);
}
