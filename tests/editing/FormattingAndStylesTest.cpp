/*
 * Checks the commands that change how text looks: single attributes, the font size dialog,
 * stylesheet styles and the setting of a whole document to its default style. Commands are run
 * through menu items, toolbar buttons or Editing functions, and results are read back from the
 * text area, the stored sections, the undo history and the changed flag. Looks are compared as a
 * small value that can be made from a style run or a stylesheet entry. Tests that expect a dialog
 * create a TestResponder before the command, because the answer must be ready when the dialog
 * opens.
 */
#include "EditingTestSupport.h"

#include "src/appshell/Menu.h"
#include "src/shared/ConfirmDialog.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/progressWindow.h"
#include "src/stylesheets/FontSizeDialog.h"
#include "src/stylesheets/StyleGlobals.h"
#include "src/stylesheets/Stylesheets.h"
#include "src/toolbar/OVToolbarButton.h"
#include "src/toolbar/OVToolbarMenuButton.h"

#include "platform/ui/Application.h"
#include "platform/ui/EditField.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/menus/KeyShortcut.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

#include <QTimer>

namespace {

const QString CR(QChar(13));
const Color kBlack(0, 0, 0);

// Leaves the remaining attributes at the defaults of styleClass; an fkey of -1 means no
// command-digit shortcut.
styleClass style(const QString &name, const QString &font, int size, int fkey = -1)
{
    styleClass s;
    s.name = name;
    s.textFont = font;
    s.textSize = size;
    s.fkey = fkey;
    return s;
}

// What a test reads of a character's attributes.
struct Look {
    QString font;
    int size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Color colour;
    friend bool operator==(const Look &, const Look &) = default;
};

// The two overloads bring a run of text and a stylesheet entry to the same type, so a test can ask
// directly whether text has the look of a style.
Look lookOf(const StyleRun &run) { return {run.Font, run.Size, run.Bold, run.Italic, run.Underline, run.TextColor}; }

Look lookOf(const styleClass &s) { return {s.textFont, s.textSize, s.bold, s.italic, s.underline, s.textColor}; }

// GoogleTest finds this by argument-dependent lookup and prints readable looks when a comparison
// fails; it has to stay in the namespace of Look.
std::ostream &operator<<(std::ostream &out, const Look &l)
{
    return out << l.font.toStdString() << " " << l.size << (l.bold ? " bold" : "") << (l.italic ? " italic" : "")
               << (l.underline ? " underline" : "") << " #" << int(l.colour.Red) << "," << int(l.colour.Green) << ","
               << int(l.colour.Blue);
}

} // namespace

// --- Character formatting

TEST_F(EditingTest, PlainBoldItalicAndUnderlineChangeOnlyAttributesAndTakeNoSnapshot)
{
    docWindow *w = shownDocument(QStringLiteral("abcdef"), 0, 6);
    w->Show();
    EditField &text = *w->wpText;
    text.setSelTextFont(QStringLiteral("Times"));
    text.setSelTextSize(18);
    text.setSelTextColor(Color(255, 0, 0));
    text.setSelBold(true);
    text.setSelItalic(true);
    text.setSelUnderline(true);
    // Setting up the text may itself count as a change, so the flag is cleared here and a later
    // true can come only from the command.
    w->textHasChanged(false);

    // Plain drops bold, italic, underline and the colour, which returns to black, but keeps font
    // and size: Times 18 is still there afterwards.
    Menus::choose(QStringLiteral("StylePlain"));
    EXPECT_EQ(lookOf(text.StyledText().StyleAt(3)), (Look{"Times", 18, false, false, false, kBlack}));
    EXPECT_TRUE(w->textHasChanged());

    // The toggles: a selection only partly bold becomes bold, then plain again.
    text.setSelStart(0);
    // Bold on "abc" only, then all six characters selected: the mixed state from which the first
    // toggle must switch on, not off.
    text.setSelLength(3);
    text.setSelBold(true);
    text.setSelStart(0);
    text.setSelLength(6);
    struct Toggle {
        const char *item;
        int button;
        // A pointer to the getter lets one loop check three attributes; button is the index in the
        // window's Button array.
        bool (EditField::*read)() const;
    };
    for (const Toggle &t : {Toggle{"StyleBold", 1, &EditField::SelBold}, Toggle{"StyleItalic", 2, &EditField::SelItalic},
                            Toggle{"StyleUnderline", 3, &EditField::SelUnderline}}) {
        SCOPED_TRACE(t.item);
        // The menu item switches the attribute on and the toolbar button switches it off, so both
        // routes are shown to toggle the same state.
        Menus::choose(QLatin1String(t.item));
        EXPECT_TRUE((text.*t.read)());
        w->Button[t.button]->onAction();
        EXPECT_FALSE((text.*t.read)());
    }
    EXPECT_EQ(text.Text(), QStringLiteral("abcdef"));

    // An index out of the table changes nothing but still marks the document changed.
    w->textHasChanged(false);
    Editing::doStyleButton(*w, 7);
    EXPECT_TRUE(w->textHasChanged());
}

TEST_F(EditingTest, FontSizeAndColourTakeTheSnapshotAndMarkTheDocumentChanged)
{
    docWindow *w = shownDocument(QStringLiteral("abc"), 0, 3);
    w->Show();
    // run carries out the command and applied tells whether the selection shows its result.
    struct Command {
        const char *name;
        std::function<void()> run;
        std::function<bool()> applied;
    };
    // Colours are looked up by name in this table, so the entry must exist before either colour
    // command runs.
    GlobalsModule::gColorByName.setValue(QStringLiteral("Red"), Color(255, 0, 0));
    const QList<Command> commands = {
        {"font", [w] { Editing::setSelectionFont(*w, QStringLiteral("Courier")); },
         [w] { return w->wpText->SelTextFont() == QLatin1String("Courier"); }},
        {"size", [w] { Editing::setSelectionSize(*w, 24); }, [w] { return w->wpText->SelTextSize() == 24; }},
        {"toolbar colour", [w] { w->colorButton->onChange(QStringLiteral("Red"), 1); },
         [w] { return w->wpText->SelTextColor() == Color(255, 0, 0); }},
        {"colour menu", [w] { Editing::setSelectionColor(*w, QStringLiteral("Red")); },
         [w] { return w->wpText->SelTextColor() == Color(255, 0, 0); }},
    };
    for (const Command &c : commands) {
        SCOPED_TRACE(c.name);
        const StyledText before = w->wpText->StyledText();
        w->textHasChanged(false);
        c.run();
        EXPECT_TRUE(c.applied());
        // The snapshot must hold the styled text as it was before the command. The undo that
        // follows restores it, so the next command starts from the same text.
        EXPECT_EQ(undone(w).runs, before);
        EXPECT_TRUE(w->textHasChanged());
        Editing::doUndo(*w);
        EXPECT_EQ(w->wpText->StyledText(), before);
    }
    // "Custom Color" cancelled keeps the colour, but still counts as a change.
    TestResponder responder;
    // Answers the colour dialog with a cancel; the selection is black at this point because each
    // command above was undone.
    responder.cancel();
    w->textHasChanged(false);
    w->colorButton->onChange(QStringLiteral("Custom Color"), 0);
    EXPECT_EQ(w->wpText->SelTextColor(), kBlack);
    EXPECT_TRUE(w->textHasChanged());
    // An empty name does nothing.
    w->textHasChanged(false);
    w->colorButton->onChange(QString(), 0);
    EXPECT_FALSE(w->textHasChanged());
}

TEST_F(EditingTest, SizeOtherAppliesTheAcceptedSizeAndNothingWhenCancelled)
{
    docWindow *w = shownDocument(QStringLiteral("abc"), 0, 3);
    w->Show();
    w->wpText->setSelTextSize(14);
    // changed is the expected state of the changed flag, size the selection's size afterwards. The
    // two are independent: confirming 14 over 14 marks the document changed though the size is the
    // same.
    struct Answer {
        const char *name;
        std::function<void(TestResponder &)> give;
        bool changed;
        int size;
    };
    const QList<Answer> answers = {
        {"36", [](TestResponder &r) { r.setFieldAndPress("EditField1", "36", "OK"); }, true, 36},
        {"empty field: the starting size", [](TestResponder &r) { r.setFieldAndPress("EditField1", "", "OK"); }, true, 14},
        {"000: the starting size", [](TestResponder &r) { r.setFieldAndPress("EditField1", "000", "OK"); }, true, 14},
        {"cancel", [](TestResponder &r) { r.setFieldAndPress("EditField1", "36", "Cancel"); }, false, 14},
        // Beyond 1000 points OK is refused and the dialog stays; a size then typed is taken.
        {"5000 refused, then 48",
         [](TestResponder &r) {
             // Runs while the dialog is open, so it can press OK several times and look at the
             // dialog between the presses.
             r.onWindow([](Window &dialog) {
                 auto &d = dynamic_cast<FontSizeDialog &>(dialog);
                 EXPECT_EQ(d.EditField1->Text(), QStringLiteral("14"));
                 const int beeps = beepCount();
                 d.EditField1->setText(QStringLiteral("5000"));
                 d.PushButton1->Push();
                 EXPECT_FALSE(d.isClosed());
                 EXPECT_EQ(beepCount(), beeps + 1);
                 // Twenty nines exceed even a 64-bit integer, so this checks that a number too
                 // large to convert is refused like 5000 and not taken as an empty or zero entry.
                 d.EditField1->setText(QStringLiteral("99999999999999999999"));
                 d.PushButton1->Push();
                 EXPECT_FALSE(d.isClosed());
                 d.EditField1->setText(QStringLiteral("48"));
                 d.PushButton1->Push();
                 EXPECT_TRUE(d.isClosed());
             });
         },
         true, 48},
    };
    for (const Answer &a : answers) {
        SCOPED_TRACE(a.name);
        w->wpText->setSelTextSize(14);
        w->textHasChanged(false);
        w->history.checkpoint(*w); // the size set here is a step of its own
        // Counted after the checkpoint, so the difference below belongs to the dialog alone: 1 for
        // "36", 0 for an empty field, which confirms the starting 14, and 0 for "Cancel".
        const int steps = w->history.undoCount();
        TestResponder responder;
        a.give(responder);
        Menus::choose(QStringLiteral("TypeSizeOther"));
        EXPECT_EQ(responder.messages(), QStringList{"Font Size"});
        EXPECT_EQ(w->wpText->SelTextSize(), a.size);
        EXPECT_EQ(w->textHasChanged(), a.changed);
        // A step only when confirmed with another size than the text had.
        EXPECT_EQ(w->history.undoCount() - steps, a.changed && a.size != 14 ? 1 : 0);
    }
}

TEST_F(EditingTest, FontSizeDialogFieldKeysAndMenu)
{
    // gFontSize carries the starting size into the dialog and must be set before get() makes it; a
    // later get() after Close reads it anew.
    GlobalsModule::gFontSize = 12;
    FontSizeDialog &dialog = FontSizeDialog::get();
    EXPECT_EQ(dialog.Title(), QStringLiteral("Font Size"));
    EXPECT_EQ(dialog.EditField1->Text(), QStringLiteral("12"));
    // False lets the key through to the field: digits, Backspace, and the two keys that confirm.
    for (const QString &key : {QStringLiteral("0"), QStringLiteral("9"), QString(QChar(KeyCode::Backspace)),
                               QString(QChar(KeyCode::Return)), QString(QChar(KeyCode::Enter))})
        EXPECT_FALSE(dialog.EditField1_KeyDown(key)) << key.toStdString();
    // True swallows the key, with one beep each. Besides letters and signs this covers the left
    // arrow, forward delete and Tab.
    for (const QString &key : {QStringLiteral("a"), QStringLiteral("-"), QStringLiteral("."),
                               QString(QChar(KeyCode::Left)), QString(QChar(KeyCode::ForwardDelete)),
                               QString(QChar(KeyCode::Tab))}) {
        const int beeps = beepCount();
        EXPECT_TRUE(dialog.EditField1_KeyDown(key)) << key.toStdString();
        EXPECT_EQ(beepCount(), beeps + 1);
    }
    dialog.Close();

    // A selection of several sizes gives no starting size to show.
    GlobalsModule::gFontSize = -1;
    EXPECT_EQ(FontSizeDialog::get().EditField1->Text(), QString());
    FontSizeDialog::get().Close();

    // Paste is off while the dialog is in front.
    Menu::install();
    docWindow *w = shownDocument(QStringLiteral("abc"));
    w->Show();
    FontSizeDialog &shown = FontSizeDialog::get();
    shown.Show();
    // Menu enabling depends on which window is in front, so nothing below would mean much if the
    // dialog were not.
    ASSERT_EQ(Menus::frontWindow(), &shown);
    std::shared_ptr<MenuItem> paste = Menus::menuBarOf(&shown)->Lookup(QStringLiteral("EditPaste"));
    ASSERT_TRUE(paste);
    // Enabled by hand first, so that the disabled state can only come from the call under test. It
    // is done twice: for the general enabling pass and for the dialog's own event.
    paste->setEnabled(true);
    Menus::EnableMenuItems();
    EXPECT_FALSE(paste->Enabled());
    paste->setEnabled(true);
    shown.Event_EnableMenuItems();
    EXPECT_FALSE(paste->Enabled());
    shown.Close();

    // Closed without an answer: as Cancel.
    GlobalsModule::gFontSize = 12;
    TestResponder responder;
    responder.cancel();
    EXPECT_FALSE(Stylesheets::showFontSizeDialog());
    EXPECT_EQ(GlobalsModule::gFontSize, 12);
}

// --- Stylesheet styles

TEST_F(EditingTest, ApplyStyleIndexRulesAndTheDefaultFallbacks)
{
    GlobalsModule::gDefaultFont = QStringLiteral("Geneva");
    GlobalsModule::gDefaultSize = 11;
    docWindow *w = shownDocument(QStringLiteral("first\rsecond"), 0, 5);
    // Entry 0 is a blank, so real styles start at index 1. "Heading" and "heading" differ only in
    // letter case, which makes the order of the search visible.
    w->theStylesheet = {styleClass(), style("Body", "Times", 14), style("Heading", "Courier", 24),
                        style("heading", "Helvetica", 30)};
    w->theStylesheet[2].bold = true;
    w->theStylesheet[2].textColor = Color(0, 0, 255);
    const Look body = lookOf(w->theStylesheet[1]);
    const Look heading = lookOf(w->theStylesheet[2]);
    // Used when neither the index nor the default style's name leads to a style: the global font
    // and size, plain and black.
    const Look fallback{"Geneva", 11, false, false, false, kBlack};
    struct Case {
        QString defaultStyle;
        int index;
        Look expected;
    };
    // With four entries the valid indexes are 1 to 3. Index 2 gives Heading whatever the default
    // is; 0, -3 and 4 fall back to the default, Body. "HEADING" with 0 finds entry 2 without
    // regard to case, "Missing" with 9 ends at the global fallback, and index 1 needs no default
    // at all.
    const QList<Case> cases = {
        {"Body", 2, heading},   {"Body", 0, body},      {"Body", -3, body},       {"Body", 3, lookOf(w->theStylesheet[3])},
        {"Body", 4, body},      {"HEADING", 0, heading}, {"", 0, fallback},       {"Missing", 9, fallback},
        {"", 1, body},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.defaultStyle.toStdString() + " " + std::to_string(c.index));
        w->defaultStyle = c.defaultStyle;
        w->wpText->setSelStart(0);
        w->wpText->setSelLength(5);
        // An odd colour and italic go on first, so a style that failed to replace them would show
        // in the comparison.
        w->wpText->setSelTextColor(Color(1, 2, 3));
        w->wpText->setSelItalic(true);
        Editing::applyStyle(*w, c.index);
        EXPECT_EQ(lookOf(w->wpText->StyledText().StyleAt(2)), c.expected);
    }
    w->defaultStyle = QStringLiteral("heading");
    EXPECT_EQ(Editing::returnStyleIndex(*w, QStringLiteral("HEADING")), 2) << "the first of two such names";
    EXPECT_EQ(Editing::returnDefaultStyle(*w), 2);
    // 0, the index of the blank entry, stands for "not found".
    EXPECT_EQ(Editing::returnStyleIndex(*w, QStringLiteral("none")), 0);
    w->theStylesheet = {styleClass()};
    EXPECT_EQ(Editing::returnDefaultStyle(*w), 0);
}

TEST_F(EditingTest, ApplyStyleWithACaretTakesTheCurrentParagraphAndOneSnapshot)
{
    // Offsets: "one" is 0 to 2 with its return at 3, "two words" 4 to 12 with its return at 13,
    // the empty paragraph's return is at 14, and "last" is 15 to 18.
    const QString text = QStringLiteral("one\rtwo words\r\rlast");
    struct Case {
        int caret;
        int selStart;
        int selLength;
    };
    const QList<Case> cases = {
        {0, 0, 3},   // the very start: the first paragraph
        {4, 4, 9},   // directly after a return: the paragraph beginning there
        {8, 4, 9},   // inside it, without its return
        {14, 14, 0}, // an empty paragraph: only the empty selection
        {17, 15, 4}, // the last paragraph, to the end of the text
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caret);
        docWindow *w = shownDocument(text, c.caret, 0);
        // "Big" lands at index 2, behind the two entries a new document already has.
        w->theStylesheet.append(style("Big", "Times", 30));
        const StyledText before = w->wpText->StyledText();
        // The clock is stopped by the fixture, so time between the setup and the command passes
        // only when moved by hand.
        TickClock::instance().advance(1000);
        Editing::applyStyle(*w, 2);
        EXPECT_EQ(w->wpText->SelStart(), c.selStart);
        EXPECT_EQ(w->wpText->SelLength(), c.selLength);
        // An empty selection has no characters whose size could be checked.
        if (c.selLength > 0) {
            EXPECT_EQ(w->wpText->SelTextSize(), 30);
        }
        EXPECT_EQ(undone(w).text, text);
        // The snapshot must be taken before the selection widens to the paragraph: for caret 8 it
        // holds 8, not the paragraph's start at 4. Undo then brings back that caret together with
        // the old styles.
        EXPECT_EQ(undone(w).selStart, c.caret);
        EXPECT_TRUE(w->textHasChanged());
        EXPECT_FALSE(w->doingUndo);
        Editing::doUndo(*w);
        EXPECT_EQ(w->wpText->StyledText(), before);
        EXPECT_EQ(w->wpText->SelStart(), c.caret);
        w->dontSave = true;
        w->Close();
    }
}

TEST_F(EditingTest, CommandDigitShortcutsApplyTheirStyles)
{
    Menu::install();
    docWindow *w = shownDocument(QStringLiteral("abc def"), 0, 3);
    w->Show();
    // Only an fkey that is a single digit yields a shortcut: 0 gives Cmd+0 and 7 gives Cmd+7,
    // while -1 and 12 give none.
    w->theStylesheet = {styleClass(), style("Zero", "Times", 20, 0), style("Seven", "Courier", 27, 7),
                        style("None", "Helvetica", 33, -1), style("Twelve", "Geneva", 12, 12)};
    // Brings the style submenu in line with the front document. Its items run parallel to the
    // stylesheet, blank entry included, hence five items with usable indexes from 1.
    Menus::EnableMenuItems();
    ASSERT_EQ(GlobalsModule::gStylesheetMenuItems.size(), 5);
    EXPECT_EQ(GlobalsModule::gStylesheetMenuItems[1]->KeyboardShortcut(), QStringLiteral("Cmd+0"));
    EXPECT_EQ(GlobalsModule::gStylesheetMenuItems[2]->KeyboardShortcut(), QStringLiteral("Cmd+7"));
    EXPECT_EQ(GlobalsModule::gStylesheetMenuItems[3]->KeyboardShortcut(), QString());
    EXPECT_EQ(GlobalsModule::gStylesheetMenuItems[4]->KeyboardShortcut(), QString());

    EXPECT_TRUE(Menus::pressShortcut(KeyShortcut::parse(QStringLiteral("Cmd+7"))));
    EXPECT_EQ(w->wpText->SelTextSize(), 27);
    w->wpText->setSelStart(4);
    w->wpText->setSelLength(3);
    EXPECT_TRUE(Menus::pressShortcut(KeyShortcut::parse(QStringLiteral("Cmd+0"))));
    EXPECT_EQ(w->wpText->SelTextFont(), QStringLiteral("Times"));
    // The first word keeps the 27 points of "Seven": the second shortcut touched only the new
    // selection.
    EXPECT_EQ(w->wpText->StyledText().StyleAt(0).Size, 27);
    // The submenu item itself applies the style of its index.
    Menus::choose(*GlobalsModule::gStylesheetMenuItems[3]);
    EXPECT_EQ(w->wpText->SelTextSize(), 33);
}

// --- Set All Text to Default Stylesheet

class SetAllToDefaultTest : public EditingTest {
protected:
    // A document of n sections, the second styled in two runs, the last empty, and the default
    // style "Body" (named here in another letter case), second of the stylesheet.
    docWindow *document(int n)
    {
        QStringList names;
        for (int i = 1; i <= n; ++i)
            names << QStringLiteral("S%1").arg(i);
        docWindow *w = newDocument(names);
        styleClass body = style("Body", "Courier", 16);
        body.italic = true;
        body.underline = true;
        body.textColor = Color(0, 128, 0);
        // The later "body" in Helvetica 8 is a decoy: the search ignores case and must stop at the
        // first match, index 2.
        w->theStylesheet = {styleClass(), style("Title", "Times", 30), body, style("body", "Helvetica", 8)};
        w->defaultStyle = QStringLiteral("BODY");
        StyledText two;
        StyleRun a;
        a.Text = QStringLiteral("bold ");
        a.Bold = true;
        a.Size = 30;
        StyleRun b;
        b.Text = QStringLiteral("red");
        b.TextColor = Color(255, 0, 0);
        two.AppendStyleRun(a);
        two.AppendStyleRun(b);
        // Plain and styled text of a section are kept in step; expectAllDefault checks that they
        // still agree after the command.
        w->theText[2].text = two.Text();
        w->theText[2].sText = two;
        w->theText[n].text.clear();
        w->theText[n].sText.reset();
        w->topicsList->setListIndex(0);
        // This goes into the text area only, so the command has to store it in section 1 before it
        // restyles the sections.
        w->wpText->setText(QStringLiteral("typed into one"));
        w->Show();
        return w;
    }

    // Returns void because ASSERT_TRUE leaves the function by a plain return. Sections start at
    // index 1, and one without styled text passes only if its plain text is empty too.
    static void expectAllDefault(docWindow *w)
    {
        const Look body = lookOf(w->theStylesheet[2]);
        for (int i = 1; i < w->theText.size(); ++i) {
            SCOPED_TRACE(i);
            const TextClass &section = w->theText[i];
            ASSERT_TRUE(section.sText || section.text.isEmpty());
            if (!section.sText)
                continue;
            EXPECT_EQ(section.sText->Text(), section.text);
            for (int r = 0; r < section.sText->StyleRunCount(); ++r) {
                EXPECT_EQ(lookOf(section.sText->StyleRun(r)), body);
                // The run carries the name as the stylesheet spells it, "Body", not as
                // defaultStyle does, "BODY".
                EXPECT_EQ(section.sText->StyleRun(r).Style, QStringLiteral("Body")) << "the text is in the style";
            }
        }
    }
};

TEST_F(SetAllToDefaultTest, AsksThenGivesEveryCharacterTheDefaultStyle)
{
    docWindow *w = document(3);
    TestResponder responder;
    QString question;
    responder.onWindow([&question](Window &dialog) {
        question = dynamic_cast<ConfirmDialog &>(dialog).question->Text();
        dynamic_cast<ConfirmDialog &>(dialog).okButton->Push();
    });
    Menus::choose(QStringLiteral("TypeSetAllDefault"));
    // The question quotes the name as defaultStyle spells it, in capitals here.
    EXPECT_EQ(question, QStringLiteral("This option will set ALL the text in ALL Sections of your document to the font and "
                                       "style settings within stylesheet 'BODY'. Is this what you "
                                       "really want to do?"));
    EXPECT_EQ(w->theText[1].text, QStringLiteral("typed into one")) << "the text area was stored first";
    expectAllDefault(w);
    EXPECT_TRUE(w->theText[3].text.isEmpty());
    // The shown section is shown again, in the default style.
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("typed into one"));
    EXPECT_EQ(w->wpText->StyledText().StyleAt(3).Font, QStringLiteral("Courier"));
}

TEST_F(SetAllToDefaultTest, CancelAndTheMissingDefaultStyleChangeNothing)
{
    docWindow *w = document(3);
    // A copy of the section, plain text and styles, to compare with after both refusals.
    const TextClass second = w->theText[2];
    {
        // The inner scope ends this responder before the next one is created.
        TestResponder responder;
        responder.press(QStringLiteral("Cancel"));
        Editing::setAllTextToDefault(*w);
    }
    EXPECT_EQ(w->theText[2], second);
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("typed into one"));

    w->defaultStyle = QStringLiteral("No such style");
    TestResponder responder;
    // Two answers are needed: the first accepts the question, the second dismisses the message
    // about the missing style. The style is therefore looked up only after the user has confirmed.
    responder.press(QStringLiteral("OK")).press(QStringLiteral("OK"));
    const int beeps = beepCount();
    Editing::setAllTextToDefault(*w);
    EXPECT_EQ(responder.messages(),
              (QStringList{"Confirm", "You must have a Default Style specified to use this feature. Set the Default "
                                      "Style in the Stylesheet Palette when you edit a style."}));
    EXPECT_EQ(beepCount(), beeps + 1);
    EXPECT_EQ(w->theText[2], second);
    EXPECT_EQ(w->topicsList->ListIndex(), 0) << "the shown section is shown again";
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("typed into one"));
}

TEST_F(SetAllToDefaultTest, OptionSkipsTheQuestionAndMoreThanFiftySectionsShowProgress)
{
    // 50 and 51 lie on either side of the limit: the first must run without a progress window, the
    // second with one.
    for (int n : {50, 51}) {
        SCOPED_TRACE(n);
        docWindow *w = document(n);
        modifiers(Keyboard::Option);
        QString title;
        int maximum = -1;
        // A zero timer fires when events are next processed, which lets it see the progress window
        // while the command is still running. If none is open, title and maximum keep their
        // starting values, which is what 50 sections must give.
        QTimer::singleShot(0, [&] {
            for (Window *window : WindowList::all()) {
                if (auto *progress = dynamic_cast<progressWindow *>(window); progress && !progress->isClosed()) {
                    title = progress->Title();
                    maximum = progress->ProgressBar1->Maximum();
                }
            }
        });
        TestResponder responder; // no answers: any question would fail the test
        Editing::setAllTextToDefault(*w);
        modifiers(0);
        EXPECT_EQ(responder.shown().size(), 0);
        expectAllDefault(w);
        EXPECT_EQ(title, n > 50 ? QStringLiteral("Changing all to default style...") : QString());
        EXPECT_EQ(maximum, n > 50 ? n : -1);
        // A depth of 0 shows that each opening of the progress window was matched by a closing.
        EXPECT_EQ(progressWindow::get().depth(), 0);
        progressWindow::get().Close();
        w->dontSave = true;
        w->Close();
        // Handles pending events, a timer not yet fired among them, while title and maximum still
        // exist; its lambda holds references to these locals of the loop body.
        QCoreApplication::processEvents();
    }
}
