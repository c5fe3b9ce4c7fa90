/*
 * Feeds single keys to the text area's onKeyDown and checks both its answer and the state it
 * leaves. True means that the handler has dealt with the key; false passes it on to be typed,
 * which these tests do not do, so the text then shows just what the handler itself changed. A
 * table covers keys that need one document and one press, run in a loop by the first test. The
 * other tests cover styles, preferences, section changes and the changed flag, where several
 * presses or windows with sections are needed.
 */
#include "EditingTestSupport.h"

#include "src/spelling_core/EFSpellingClass.h"
#include "src/shared/PreferenceValues.h"

#include "platform/ui/KeyMapping.h"

namespace {

using Keyboard::Command;
using Keyboard::Control;
using Keyboard::Option;
using Keyboard::Shift;

const QString CR(QChar(13));

// onKeyDown takes a key as a string of one character, so keys without a printable sign are given
// by their character code.
QString key(char16_t code) { return QString(QChar(code)); }

// One key press: the document before it, the modifiers held, whether the handler consumes the key,
// and the document after it.
struct KeyRow {
    const char *what;
    QString key;
    int modifiers;
    QString text;
    int selStart;
    int selLength;
    bool consumed;
    // "<laugh>" is a placeholder that the test replaces with Editing::laughText().
    QString textAfter;
    // A value of -1 skips the check of both the start and the length of the selection.
    int selStartAfter;
    int selLengthAfter;
};

// With smart quotes on, glossary expansion on, five blanks for Tab, and one glossary entry
// "brb" -> "be right back". Keys passed on leave the text as it was: the text area types them
// after the handler.
const QList<KeyRow> &keyRows()
{
    static const QList<KeyRow> rows = {
        {"a printable character is passed on", "a", 0, "abc", 1, 0, false, "abc", 1, 0},
        {"Return on the hidden phrase in capitals is consumed", key(13), 0, "PLUM FABLE", 10, 0, true, "<laugh>", -1, 0},
        {"Return on the phrase with a blank after it is passed on", key(13), 0, "Plum fable ", 11, 0, false, "Plum fable ", 11, 0},
        {"Escape without a previous section is passed on", key(27), 0, "abc", 1, 0, false, "abc", 1, 0},
        {"space expands the abbreviation, then is typed", " ", 0, "I brb", 5, 0, false, "I be right back", 15, 0},
        {"Return expands the abbreviation, then is typed", key(13), 0, "brb", 3, 0, false, "be right back", 13, 0},
        {"Shift-space does not expand", " ", Shift, "I brb", 5, 0, false, "I brb", 5, 0},
        {"Option-Delete deletes back to the word start", key(8), Option, "hello world", 11, 0, true, "hello ", 6, 0},
        {"Option-Shift-Delete deletes to the next word boundary", key(8), Option | Shift, "hello world", 0, 0, true, "world", 0, 0},
        {"Option-Delete with a selection falls through to the text area", key(8), Option, "hello", 1, 2, false, "hello", 1, 2},
        {"Command-Delete deletes back to the word start", key(8), Command, "hello world", 11, 0, true, "hello ", 6, 0},
        {"Command-Delete deletes the selection alone", key(8), Command, "hello world", 1, 3, true, "ho world", 1, 0},
        {"Command-Forward-Delete deletes to the next word boundary", key(127), Command, "hello world", 0, 0, true, "world", 0, 0},
        {"Option-Tab expands and is consumed", key(9), Option, "brb", 3, 0, true, "be right back", 13, 0},
        {"Shift-Delete deletes the character after the insertion point", key(8), Shift, "abc", 1, 0, true, "ac", 1, 0},
        {"Shift-Delete deletes a whole emoji", key(8), Shift, u"a\U0001F600b"_qs, 1, 0, true, "ab", 1, 0},
        {"Shift-Delete at the end deletes nothing", key(8), Shift, "abc", 3, 0, true, "abc", 3, 0},
        {"Control-key after a closing double quote straightens it", "a", Control, u"x\u201D"_qs, 2, 0, true, "x\"", 2, 0},
        {"Control-key after an opening single quote straightens it", "z", Control, u"\u2018yz"_qs, 1, 2, true, "'yz", 1, 0},
        {"Control-letter elsewhere is passed on", "a", Control, "xy", 2, 0, false, "xy", 2, 0},
        {"Control-Left goes to the line start", key(28), Control, "one" + CR + "two three", 9, 0, true, "one" + CR + "two three", 4, 0},
        {"Control-Shift-Left extends to the line start", key(28), Control | Shift, "one" + CR + "two three", 6, 2, true, "one" + CR + "two three", 4, 4},
        {"Control-Right goes to the line end", key(29), Control, "one" + CR + "two" + CR + "x", 4, 0, true, "one" + CR + "two" + CR + "x", 7, 0},
        {"Control-Right at a line end stays", key(29), Control, "one" + CR + "two", 3, 0, true, "one" + CR + "two", 3, 0},
        {"Control-Shift-Right extends to the line end", key(29), Control | Shift, "one two" + CR + "x", 1, 2, true, "one two" + CR + "x", 1, 6},
        {"Control-Up goes to the start", key(30), Control, "abc", 2, 0, true, "abc", 0, 0},
        {"Control-Shift-Up selects to the start", key(30), Control | Shift, "abc", 2, 0, true, "abc", 0, 2},
        {"Control-Down goes to the end", key(31), Control, "abc", 1, 0, true, "abc", 3, 0},
        {"Control-Shift-Down selects to the end", key(31), Control | Shift, "abc", 1, 0, true, "abc", 1, 2},
        {"Control-1 inserts glossary item 1", "1", Control, "ab", 1, 0, true, "abe right backb", 14, 0},
        {"Control-0 asks for item 10, which does not exist", "0", Control, "ab", 1, 0, true, "ab", 1, 0},
        {"Tab types the tab text", key(9), 0, "ab", 1, 0, true, "a     b", 6, 0},
        {"a plain arrow is passed on", key(28), 0, "ab", 1, 0, false, "ab", 1, 0},
        {"double quote at the start opens", "\"", 0, "", 0, 0, true, u"\u201C"_qs, 1, 0},
        {"double quote after a blank opens", "\"", 0, "a ", 2, 0, true, u"a \u201C"_qs, 3, 0},
        {"double quote after a return opens", "\"", 0, "a" + CR, 2, 0, true, "a" + CR + u"\u201C"_qs, 3, 0},
        {"double quote after a letter closes", "\"", 0, "a", 1, 0, true, u"a\u201D"_qs, 2, 0},
        {"double quote after a tab closes", "\"", 0, "\t", 1, 0, true, u"\t\u201D"_qs, 2, 0},
        {"double quote after an opening one reverses it", "\"", 0, u"\u201C"_qs, 1, 0, true, u"\u201D"_qs, 1, 0},
        {"double quote after a closing one reverses it", "\"", 0, u"a\u201D"_qs, 2, 0, true, u"a\u201C"_qs, 2, 0},
        {"double quote after a straight one curls it, keeping the selected text", "\"", 0, "\"xy", 1, 2, true, u"\u201Dxy"_qs, 1, 0},
        {"apostrophe at the start opens", "'", 0, "", 0, 0, true, u"\u2018"_qs, 1, 0},
        {"apostrophe after a letter closes", "'", 0, "don", 3, 0, true, u"don\u2019"_qs, 4, 0},
        {"apostrophe after a closing one reverses it", "'", 0, u"\u2019"_qs, 1, 0, true, u"\u2018"_qs, 1, 0},
        {"apostrophe after a straight one closes", "'", 0, "'", 1, 0, true, u"\u2019"_qs, 1, 0},
        {"apostrophe replaces the selection", "'", 0, "a bc", 2, 2, true, u"a \u2018"_qs, 3, 0},
    };
    // The list is built on the first call and lives until the program ends, so the reference stays
    // valid for the caller's loop.
    return rows;
}

// Adds to EditingTest the preferences and the glossary entry that the table's expected values are
// worked out from; changing one of them here means changing those rows.
class KeyHandlingTest : public EditingTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, so that nothing it prepares can override the settings
        // below.
        EditingTest::SetUp();
        GlobalsModule::gSmartQuotes = true;
        GlobalsModule::gAutoExpandGlossary = true;
        GlobalsModule::gTabWidth = QStringLiteral("     ");
        // Serves both as the abbreviation that a blank, Return or Option-Tab expands and as
        // glossary item 1, which Control-1 inserts.
        addGlossary(QStringLiteral("brb"), QStringLiteral("be right back"));
    }
};

} // namespace

TEST_F(KeyHandlingTest, EveryKeyOfTheTable)
{
    for (const KeyRow &row : keyRows()) {
        SCOPED_TRACE(row.what);
        docWindow *w = shownDocument(row.text, row.selStart, row.selLength);
        w->previousSection = -1; // as right after the window opened
        modifiers(row.modifiers);
        const bool consumed = w->wpText->onKeyDown(row.key);
        // Released straight after the key, so that closing this window and opening the next row's
        // run with no modifier held.
        modifiers(0);
        EXPECT_EQ(consumed, row.consumed);
        const QString expected = row.textAfter == QLatin1String("<laugh>") ? Editing::laughText() : row.textAfter;
        EXPECT_EQ(w->wpText->Text(), expected);
        if (row.selStartAfter >= 0) {
            EXPECT_EQ(w->wpText->SelStart(), row.selStartAfter);
            EXPECT_EQ(w->wpText->SelLength(), row.selLengthAfter);
        }
        w->dontSave = true;
        w->Close();
    }
}

TEST_F(KeyHandlingTest, TheHiddenStoryIsStyledWithinItsText)
{
    // The caret stands right behind the phrase, where Return triggers the story. The table uses
    // the phrase in capitals, so between them the two tests show that case does not matter.
    docWindow *w = shownDocument(QStringLiteral("Plum fable"), 10);
    ASSERT_TRUE(w->wpText->onKeyDown(key(13)));
    const QString story = w->wpText->Text();
    // The checks below read single characters up to index 87, so the story must have at least 88.
    ASSERT_GE(story.size(), 88);
    const StyledText styled = w->wpText->StyledText();
    const StyleRun first = w->wpText->StyledText(0, 1).StyleRun(0);
    EXPECT_EQ(first.Size, 18);
    EXPECT_TRUE(first.Bold);
    EXPECT_FALSE(first.Italic);
    // Characters 58 and 59 lie on the two sides of a style change: bold italic up to the first,
    // italic without bold from the second. A run that is one character too long or too short fails
    // here.
    const StyleRun title = w->wpText->StyledText(58, 1).StyleRun(0);
    EXPECT_TRUE(title.Bold && title.Italic);
    const StyleRun after = w->wpText->StyledText(59, 1).StyleRun(0);
    EXPECT_FALSE(after.Bold);
    EXPECT_TRUE(after.Italic);
    EXPECT_TRUE(w->wpText->StyledText(87, 1).StyleRun(0).Italic);
    // The styled text must hold the same characters as the plain text, so the runs neither add nor
    // drop any.
    EXPECT_EQ(styled.Text(), story);
    EXPECT_TRUE(w->wpText->Visible());
}

TEST_F(KeyHandlingTest, SmartQuotesOffTypesStraightQuotesAndLeavesCurlyOnes)
{
    GlobalsModule::gSmartQuotes = false;
    // The caret follows a closing curly quote, the very case in which Control with a letter would
    // straighten it if smart quotes were on. Here all three keys are passed on and the quote stays
    // curly.
    docWindow *w = shownDocument(u"a\u201D"_qs, 2);
    EXPECT_FALSE(w->wpText->onKeyDown(QStringLiteral("\"")));
    EXPECT_FALSE(w->wpText->onKeyDown(QStringLiteral("'")));
    modifiers(Keyboard::Control);
    EXPECT_FALSE(w->wpText->onKeyDown(QStringLiteral("a")));
    EXPECT_EQ(w->wpText->Text(), u"a\u201D"_qs);
}

TEST_F(KeyHandlingTest, SectionKeysMoveThroughTheListAndWrap)
{
    // The window starts on the first section, index 0. Option-Up therefore wraps to the last, 2;
    // Option-Down wraps back to 0, and a second one reaches 1.
    docWindow *w = shownDocument(QString(), 0, 0,
                                 {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
    modifiers(Option);
    ASSERT_TRUE(w->wpText->onKeyDown(key(KeyCode::Up)));
    EXPECT_EQ(w->topicsList->ListIndex(), 2);
    ASSERT_TRUE(w->wpText->onKeyDown(key(KeyCode::Down)));
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
    ASSERT_TRUE(w->wpText->onKeyDown(key(KeyCode::Down)));
    EXPECT_EQ(w->topicsList->ListIndex(), 1);
    // The list index alone would not show that the text area has followed, so its text is checked
    // as well.
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("Text of Two"));

    // Escape is passed on and shows no other section; Option-Left goes back to the section shown
    // before, and again forth.
    modifiers(0);
    EXPECT_FALSE(w->wpText->onKeyDown(key(KeyCode::Escape)));
    EXPECT_EQ(w->topicsList->ListIndex(), 1);
    modifiers(Option);
    ASSERT_TRUE(w->wpText->onKeyDown(key(KeyCode::Left)));
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
    // Going back makes the section just left the previous one, so the same key switches between 0
    // and 1.
    ASSERT_TRUE(w->wpText->onKeyDown(key(KeyCode::Left)));
    EXPECT_EQ(w->topicsList->ListIndex(), 1);
}

TEST_F(KeyHandlingTest, CommandDeleteDeletesAWordEvenInAnEmptySection)
{
    // The first section is empty, so neither key has a word to delete. Both are still consumed,
    // and the section itself must stay in the list.
    docWindow *w = shownDocument(QString(), 0, 0, {QStringLiteral("One"), QStringLiteral("Two")});
    modifiers(Command);
    EXPECT_TRUE(w->wpText->onKeyDown(key(KeyCode::Backspace)));
    EXPECT_TRUE(w->wpText->onKeyDown(key(KeyCode::ForwardDelete)));
    EXPECT_EQ(w->topicsList->ListCount(), 2);
}

TEST_F(KeyHandlingTest, HelpIsConsumed)
{
    docWindow *w = shownDocument(QStringLiteral("abc"), 1);
    TestResponder responder;
    responder.press(QStringLiteral("OK")); // the test support folder holds no manual
    // Help is consumed even when all it can do is show a message, and the text stays untouched.
    EXPECT_TRUE(w->wpText->onKeyDown(key(KeyCode::Help)));
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("abc"));
}

TEST_F(KeyHandlingTest, TheChangedFlagIsSetForKeysPassedOnOnly)
{
    docWindow *w = shownDocument(QStringLiteral("abc"), 1);
    // Starts from false, so that the first key passed on has to set the flag itself.
    w->wpText->changed = false;
    w->wpText->onKeyDown(QStringLiteral("x"));
    EXPECT_TRUE(w->wpText->changed);
    modifiers(Keyboard::Control);
    EXPECT_TRUE(w->wpText->onKeyDown(key(KeyCode::Up)));
    // A consumed key does more than leave the flag alone: it was true after "x" and must now be
    // false.
    EXPECT_FALSE(w->wpText->changed);
    modifiers(0);
    EXPECT_FALSE(w->wpText->onKeyDown(key(KeyCode::Left)));
    // The flag follows the handler's answer and not the text: a plain arrow changes no characters,
    // yet it is passed on and sets the flag.
    EXPECT_TRUE(w->wpText->changed);
}
