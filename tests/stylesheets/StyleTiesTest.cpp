// The text in a style: what puts text in it and takes it out, and an edit of the style that
// changes that text and nothing else, through the palette, the menus and the keys.

#include "tests/stylesheets/StyleTestSupport.h"

#include "src/appshell/Menu.h"
#include "src/editing/Editing.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/shared/AppState.h"
#include "src/stylesheets/StyleGlobals.h"

#include "platform/ui/Control.h"

#include "platform/ui/CheckBox.h"
#include "platform/ui/EditField.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/menus/KeyShortcut.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QWidget>

using namespace GlobalsModule;

namespace {

StyleRun piece(const char *text, bool bold, bool italic)
{
    StyleRun run;
    run.Text = QString::fromUtf8(text);
    run.Font = QStringLiteral("Times");
    run.Size = 12;
    run.Bold = bold;
    run.Italic = italic;
    return run;
}

// The runs as "text:bi@Style" (b bold, i italic, "-" for neither), the text without its outer
// blanks and runs of blanks left out.
std::string describe(const StyledText &styled)
{
    QStringList runs;
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        const StyleRun run = styled.StyleRun(i);
        if (run.Text.trimmed().isEmpty())
            continue;
        QString faces = QString(run.Bold ? "b" : "") + (run.Italic ? "i" : "");
        runs << run.Text.trimmed() + ":" + (faces.isEmpty() ? "-" : faces)
                    + (run.Style.isEmpty() ? QString() : "@" + run.Style);
    }
    return runs.join(QStringLiteral(" | ")).toStdString();
}

} // namespace

// The walk's two sections: ship names, a thought and a bold-italic word, all italic, in Times 12.
class StyleTiesTest : public StyleTest {
protected:
    void SetUp() override
    {
        StyleTest::SetUp();
        Menu::install();
        doc->dontSave = true;
        doc->Close();
        doc = newDocument({QStringLiteral("One"), QStringLiteral("Two")});
        gCurrentDoc = WindowRef<docWindow>(doc);
        setStyles({style("Body", -1, "Times", 12)});
        doc->defaultStyle = QStringLiteral("Body");
        setSection(1, {piece("The ", false, false), piece("Aurora", false, true), piece(" sailed; ", false, false),
                       piece("I wonder", false, true), piece(" at ", false, false), piece("dawn", true, true)});
        setSection(2, {piece("Later the ", false, false), piece("Aurora", false, true), piece(" and the ", false, false),
                       piece("Bellona", false, true), piece(" met.", false, false)});
        doc->Show();
        doc->topicsList->setListIndex(0);
        doc->textHasChanged(false);
        palette = &styleDialog::get();
        palette->loadStyles();
    }

    void setSection(int index, std::vector<StyleRun> runs)
    {
        StyledText styled(std::move(runs));
        doc->theText[index].text = styled.Text();
        doc->theText[index].sText = std::move(styled);
    }

    void select(const QString &word, int nth = 0)
    {
        const QString text = doc->wpText->Text();
        qsizetype at = text.indexOf(word);
        for (int n = 0; n < nth; ++n)
            at = text.indexOf(word, at + 1);
        ASSERT_GE(at, 0) << word.toStdString();
        doc->wpText->setSelStart(int(at));
        doc->wpText->setSelLength(int(word.size()));
    }

    void showSection(int row) { doc->topicsList->setListIndex(row); }

    int paletteRow(const QString &name) const { return int(rowNames(*palette).indexOf(name)); }

    // "Ship Name" made as the user makes it: from the selected italic ship name, with no row of
    // the palette selected, named in the editor.
    void makeShipName()
    {
        select(QStringLiteral("Aurora"));
        palette->styleListBox->setListIndex(-1);
        TestResponder responder;
        responder.onWindow([](Window &window) {
            auto &editor = dynamic_cast<editStyleDialog &>(window);
            editor.nameEdit->setText(QStringLiteral("Ship Name"));
            EXPECT_EQ(TestResponder::pressWindowButton(window, QStringLiteral("Save")), "");
        });
        palette->newStyle();
        ASSERT_GE(paletteRow(QStringLiteral("Ship Name")), 0);
    }

    // Applies the style of that name to the selection by a double-click on its palette row.
    void applyFromPalette(const QString &name)
    {
        palette->styleListBox->setListIndex(paletteRow(name));
        palette->styleListBox_DoubleClick();
    }

    // The walk up to the edit: "Ship Name" given to the two Auroras and Bellona, by the palette,
    // the Type > Stylesheets menu and the style's Command-digit shortcut.
    void giveShipNames()
    {
        makeShipName();
        applyFromPalette(QStringLiteral("Ship Name"));
        showSection(1);
        select(QStringLiteral("Aurora"));
        Menus::EnableMenuItems();
        const int index = Editing::returnStyleIndex(*doc, QStringLiteral("Ship Name"));
        ASSERT_LT(index, gStylesheetMenuItems.size());
        ASSERT_TRUE(gStylesheetMenuItems[index]);
        Menus::choose(*gStylesheetMenuItems[index]);
        select(QStringLiteral("Bellona"));
        const int digit = doc->theStylesheet[index].fkey;
        ASSERT_GE(digit, 0) << "a new style takes a free digit";
        Menus::EnableMenuItems();
        EXPECT_TRUE(Menus::pressShortcut(KeyShortcut::parse(QStringLiteral("Cmd+%1").arg(digit))));
        showSection(0);
    }

    struct EditResult {
        QString countTicked;
        QString countUnticked;
    };
    // Edits "Ship Name" in the editor: bold as given, the tick as given; reads the count beside the
    // tick with the tick on and off on the way.
    EditResult editShipName(bool bold, bool tick = true, const QString &newName = QString())
    {
        EditResult result;
        palette->styleListBox->setListIndex(paletteRow(QStringLiteral("Ship Name")));
        TestResponder responder;
        responder.onWindow([&](Window &window) {
            auto &editor = dynamic_cast<editStyleDialog &>(window);
            EXPECT_TRUE(editor.restyleCount->Visible());
            result.countTicked = editor.restyleCount->Text();
            editor.restyleCheck->setValue(false);
            result.countUnticked = editor.restyleCount->Text();
            editor.restyleCheck->setValue(tick);
            editor.styleBox[0]->setValue(bold);
            if (!newName.isEmpty())
                editor.nameEdit->setText(newName);
            EXPECT_EQ(TestResponder::pressWindowButton(window, QStringLiteral("Save")), "");
        });
        palette->editItem();
        return result;
    }

    std::string shown() const { return describe(doc->wpText->StyledText()); }
    std::string stored(int index) const
    {
        if (index == doc->oldCategory)
            return shown();
        return describe(*doc->theText[index].sText);
    }

    void typeKey(Qt::Key key, const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(doc->wpText->qtWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(doc->wpText->qtWidget(), &release);
    }

    // An Edit menu command on the text area, which holds the keyboard as the user's clicks leave it.
    void edit(const char *item)
    {
        QApplication::setActiveWindow(doc->qtWidget());
        doc->wpText->SetFocus();
        ASSERT_EQ(doc->Focus(), doc->wpText);
        EXPECT_TRUE(Menus::choose(QString::fromLatin1(item))) << item;
    }

    styleDialog *palette = nullptr;
};

// The walk: only the runs given "Ship Name" change, in both sections; the thought and the word that
// was bold italic from the start keep their looks, and editing the style back leaves "dawn" bold.
// One Undo takes the edit back, also after the other section was shown.
TEST_F(StyleTiesTest, EditingShipNameChangesOnlyTheShipNames)
{
    giveShipNames();
    EXPECT_EQ(stored(1), "The:- | Aurora:i@Ship Name | sailed;:- | I wonder:i | at:- | dawn:bi");
    EXPECT_EQ(stored(2), "Later the:- | Aurora:i@Ship Name | and the:- | Bellona:i@Ship Name | met.:-");

    const EditResult made = editShipName(true);
    EXPECT_EQ(made.countTicked, "Changes 3 runs in 2 sections");
    EXPECT_EQ(made.countUnticked, "Changes only the style") << "the count follows the tick";
    EXPECT_EQ(stored(1), "The:- | Aurora:bi@Ship Name | sailed;:- | I wonder:i | at:- | dawn:bi");
    EXPECT_EQ(stored(2), "Later the:- | Aurora:bi@Ship Name | and the:- | Bellona:bi@Ship Name | met.:-");

    showSection(1);
    Menus::choose(QStringLiteral("EditUndo"));
    EXPECT_FALSE(doc->theStylesheet[Editing::returnStyleIndex(*doc, QStringLiteral("Ship Name"))].bold);
    EXPECT_EQ(stored(1), "The:- | Aurora:i@Ship Name | sailed;:- | I wonder:i | at:- | dawn:bi");
    EXPECT_EQ(stored(2), "Later the:- | Aurora:i@Ship Name | and the:- | Bellona:i@Ship Name | met.:-")
        << "one Undo after the other section was shown";

    Editing::doRedo(*doc);
    editShipName(false);
    EXPECT_EQ(stored(1), "The:- | Aurora:i@Ship Name | sailed;:- | I wonder:i | at:- | dawn:bi")
        << "the edit back leaves the word that was bold italic from the start as it was";
    EXPECT_EQ(stored(2), "Later the:- | Aurora:i@Ship Name | and the:- | Bellona:i@Ship Name | met.:-");
}

TEST_F(StyleTiesTest, AStyleThatNoTextIsInChangesOnlyItself)
{
    makeShipName();
    const EditResult made = editShipName(true);
    EXPECT_EQ(made.countTicked, "Changes only the style");
    EXPECT_EQ(stored(1), "The:- | Aurora:i | sailed;:- | I wonder:i | at:- | dawn:bi");
    EXPECT_EQ(stored(2), "Later the:- | Aurora:i | and the:- | Bellona:i | met.:-");
    EXPECT_TRUE(doc->theStylesheet[Editing::returnStyleIndex(*doc, QStringLiteral("Ship Name"))].bold);
}

// Typing inside the styled run and straight after it goes on in the style; a key after a hand
// change of the typing style does not.
TEST_F(StyleTiesTest, TypingInsideAndAfterAStyledRunStaysInIt)
{
    makeShipName();
    applyFromPalette(QStringLiteral("Ship Name"));
    doc->wpText->setSelStart(int(doc->wpText->Text().indexOf(QStringLiteral("Aurora"))) + 3);
    typeKey(Qt::Key_X, QStringLiteral("x"));
    doc->wpText->setSelStart(int(doc->wpText->Text().indexOf(QStringLiteral("Aurxora"))) + 7);
    typeKey(Qt::Key_S, QStringLiteral("s"));
    EXPECT_EQ(shown(), "The:- | Aurxoras:i@Ship Name | sailed;:- | I wonder:i | at:- | dawn:bi");

    Menus::choose(QStringLiteral("StyleBold"));
    typeKey(Qt::Key_Y, QStringLiteral("y"));
    EXPECT_EQ(shown(), "The:- | Aurxoras:i@Ship Name | y:bi | sailed;:- | I wonder:i | at:- | dawn:bi");
}

// Bold, a size and a font set by hand take the part changed out of the style; the rest stays in it
// and is all that a restyle changes.
TEST_F(StyleTiesTest, AHandChangeEndsTheStyleOfThePartChanged)
{
    struct Case {
        const char *what;
        void (*change)();
        const char *after;
    };
    const Case cases[] = {
        {"Bold", [] { Menus::choose(QStringLiteral("StyleBold")); }, "Aur:bi | ora:i@Ship Name"},
        {"a size", [] { Menus::choose(QStringLiteral("TypeSizeSize"), 3); }, "Aur:i | ora:i@Ship Name"},
        {"a font", [] { gCurrentDoc.get()->wpText->setSelTextFont(QStringLiteral("Geneva")); }, "Aur:i | ora:i@Ship Name"},
    };
    makeShipName();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        select(QStringLiteral("Aurora"));
        applyFromPalette(QStringLiteral("Ship Name"));
        EXPECT_EQ(doc->wpText->SelStyleName(), QStringLiteral("Ship Name"));
        select(QStringLiteral("Aur"));
        c.change();
        EXPECT_EQ(describe(doc->wpText->StyledText(4, 6)), c.after);
    }
    editShipName(true);
    EXPECT_EQ(describe(doc->wpText->StyledText(4, 6)), "Aur:i | ora:bi@Ship Name");
}

// Cut, copy and paste inside the application keep the style; text pasted from another program,
// into the middle of the styled run, is in none.
TEST_F(StyleTiesTest, CopyAndPasteKeepTheStylePasteFromElsewhereMakesNone)
{
    makeShipName();
    applyFromPalette(QStringLiteral("Ship Name"));
    select(QStringLiteral("Aurora"));
    edit("EditCopy");
    select(QStringLiteral("wonder"));
    edit("EditPaste");
    select(QStringLiteral("dawn"));
    edit("EditCut");
    showSection(1);
    select(QStringLiteral("Bellona"));
    edit("EditPaste");
    EXPECT_EQ(shown(), "Later the:- | Aurora:i | and the:- | dawn:bi | met.:-") << "cut text that was in no style";
    showSection(0);
    select(QStringLiteral("Aurora"));
    edit("EditCut");
    showSection(1);
    select(QStringLiteral("dawn"));
    edit("EditPaste");
    EXPECT_EQ(shown(), "Later the:- | Aurora:i | and the:- | Aurora:i@Ship Name | met.:-");
    showSection(0);
    EXPECT_EQ(shown(), "The  sailed;:- | I:i | Aurora:i@Ship Name | at:-");

    auto *elsewhere = new QMimeData;
    elsewhere->setText(QStringLiteral("Nautilus"));
    QGuiApplication::clipboard()->setMimeData(elsewhere);
    select(QStringLiteral("ror"));
    edit("EditPaste");
    EXPECT_EQ(shown(), "The  sailed;:- | I:i | Au:i@Ship Name | Nautilus:i | a:i@Ship Name | at:-");
}

// Renaming the style keeps its text in it, in every section, ticked or not; deleting it leaves
// the text's look and takes it out of the style, and Undo brings both back.
TEST_F(StyleTiesTest, RenameAndDeleteOfAStyle)
{
    giveShipNames();
    editShipName(false, false, QStringLiteral("Vessel"));
    EXPECT_EQ(stored(1), "The:- | Aurora:i@Vessel | sailed;:- | I wonder:i | at:- | dawn:bi");
    EXPECT_EQ(stored(2), "Later the:- | Aurora:i@Vessel | and the:- | Bellona:i@Vessel | met.:-");

    Keyboard::setTestModifiers(Keyboard::Option); // no question
    palette->styleListBox->setListIndex(paletteRow(QStringLiteral("Vessel")));
    palette->deleteItem();
    Keyboard::setTestModifiers(std::nullopt);
    EXPECT_EQ(paletteRow(QStringLiteral("Vessel")), -1);
    EXPECT_EQ(stored(1), "The:- | Aurora:i | sailed;:- | I wonder:i | at:- | dawn:bi");
    EXPECT_EQ(stored(2), "Later the:- | Aurora:i | and the:- | Bellona:i | met.:-");

    Editing::doUndo(*doc);
    EXPECT_GE(Editing::returnStyleIndex(*doc, QStringLiteral("Vessel")), 1);
    EXPECT_EQ(stored(2), "Later the:- | Aurora:i@Vessel | and the:- | Bellona:i@Vessel | met.:-");
}

// An empty section is typed in the document's default style, and the text typed is in it.
TEST_F(StyleTiesTest, TextTypedIntoAnEmptySectionIsInTheDefaultStyle)
{
    doc->theText[2].text.clear();
    doc->theText[2].sText.reset();
    showSection(1);
    typeKey(Qt::Key_H, QStringLiteral("H"));
    typeKey(Qt::Key_I, QStringLiteral("i"));
    EXPECT_EQ(shown(), "Hi:-@Body");
}
