/*
 * Checks which items the contextual menu of a document window offers and what choosing them does.
 * Menus are built through the text area's construct event and compared as plain strings, with "-"
 * for a separator; commands are then run by passing an item's text to
 * Editing::doContextualMenuItem, so that text is the key joining the two halves. Opening the menu
 * also moves the selection to the word at the insertion point, and the commands that follow act on
 * it. Opened URLs and spoken text land in the recorders inherited from EditingTest.
 */
#include "EditingTestSupport.h"

#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/spellingModule.h"

#include "platform/ui/Application.h"
#include "platform/ui/clipboard/Clipboard.h"
#include "platform/ui/menus/MenuItem.h"

namespace {

// One row of the table: the state of document, clipboard and lists before the click, then the item
// texts the menu must hold, in order.
struct MenuCase {
    const char *what;
    QString text;
    int selStart;
    int selLength;
    bool clipboardText;
    // Brought about by giving the window's theAttributes a font name, which is enough for "Paste
    // Attributes" to appear.
    bool attributesCopied;
    bool glossary;
    bool bookmarks;
    QStringList items;
};

const QString kLookups[] = {QStringLiteral("Lookup Definition on the Internet"),
                            QStringLiteral("Lookup Synonyms on the Internet")};

QStringList itemTexts(const MenuItem &menu)
{
    QStringList texts;
    for (int i = 0; i < menu.Count(); ++i)
        texts.append(menu.Item(i)->Text());
    return texts;
}

} // namespace

class ContextualMenuTest : public EditingTest {
protected:
    // The window's own rows: no dictionaries are installed here, so spelling is not to be had,
    // as after a failed load (the menu would otherwise load them first).
    void SetUp() override
    {
        EditingTest::SetUp();
        // The reset precedes the flag because TearDown relies on the same call to undo it.
        spellingModule::reset();
        spellingModule::loadFailed = true;
    }
    void TearDown() override
    {
        spellingModule::reset();
        EditingTest::TearDown();
    }
    // Opens the menu as a click does: the spelling layer first, then the window's items.
    QStringList openMenu(docWindow &w, bool *shown = nullptr)
    {
        MenuItem base;
        // The event fills base and returns whether a menu is to be shown; the table test expects
        // false exactly when there are no items.
        const bool show = w.wpText->Event_ConstructContextualMenu(base, 0, 0);
        if (shown)
            *shown = show;
        return itemTexts(base);
    }
};

TEST_F(ContextualMenuTest, ItemsForEachCombinationOfConditions)
{
    // No "Select All" in this list: the word is the whole text, so selecting all would add
    // nothing.
    const QStringList selectedWord = {"Copy", "Copy Attributes", "-", "Speak the selected text", "-",
                                      kLookups[0], kLookups[1]};
    // In "one  two" offset 4 lies between the two spaces, so no word is picked up. In "big dog"
    // five characters from offset 1 cover "ig do", and the word at that start, "big", is meant. In
    // "a cat" offset 3 falls inside "cat".
    const QList<MenuCase> cases = {
        {"empty text, nothing copied, no lists", "", 0, 0, false, false, false, false, {}},
        {"between words", "one  two", 4, 0, false, false, false, false, {"Select All", "Speak all the text"}},
        {"between words with clipboard text and copied attributes", "one  two", 4, 0, true, true, false, false,
         {"Paste", "Paste Attributes", "Select All", "Speak all the text"}},
        {"the only word: it is the whole text", "word", 2, 0, false, false, false, false, selectedWord},
        {"a word of several, from a longer selection's start", "big dog", 1, 5, false, false, false, false,
         {"Copy", "Copy Attributes", "Select All", "-", "Speak the selected text", "-", kLookups[0], kLookups[1]}},
        {"copied attributes with an empty text", "", 0, 0, false, true, false, false, {"Paste Attributes"}},
        {"glossary entries and bookmarks", "", 0, 0, false, false, true, true,
         {"-", "Glossary: brb", "Glossary: sig", "-", "Bookmark: Part two"}},
        {"everything at once on a word", "a cat", 3, 0, true, true, true, true,
         {"Copy", "Paste", "Copy Attributes", "Paste Attributes", "Select All", "-", "Speak the selected text", "-",
          kLookups[0], kLookups[1], "-", "Glossary: brb", "Glossary: sig", "-", "Bookmark: Part two"}},
    };
    for (const MenuCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Glossary and clipboard outlive a document, so every row sets both afresh. Entry 0 of the
        // glossary is a blank that gets no menu item.
        GlobalsModule::gGlossaryItems = {glossaryClass()};
        if (c.glossary) {
            addGlossary(QStringLiteral("brb"), QStringLiteral("be right back"));
            addGlossary(QStringLiteral("sig"), QStringLiteral("Yours"));
        }
        Clipboard clip;
        if (c.clipboardText) {
            clip.setText(QStringLiteral("clipped"));
            clip.Close();
        } else {
            clip.Clear();
        }
        docWindow *w = shownDocument(c.text, c.selStart, c.selLength);
        if (c.attributesCopied)
            w->theAttributes.textfont = QStringLiteral("Monaco");
        if (c.bookmarks)
            w->namedBookmarks = {QString(), QStringLiteral("Part two")};
        bool shown = false;
        EXPECT_EQ(openMenu(*w, &shown), c.items);
        EXPECT_EQ(shown, !c.items.isEmpty());
        w->dontSave = true;
        w->Close();
    }
}

TEST_F(ContextualMenuTest, TheWordUnderTheInsertionPointIsWhatItemsActOn)
{
    // Offset 5 lies between the d and the o of "dog" (offsets 4 to 6). Opening the menu widens
    // that caret to the word, and the commands below need the selection it leaves.
    docWindow *w = shownDocument(QStringLiteral("big dog"), 5);
    openMenu(*w);
    ASSERT_EQ(w->wpText->SelText(), QStringLiteral("dog"));

    Editing::doContextualMenuItem(*w, kLookups[0]);
    Editing::doContextualMenuItem(*w, kLookups[1]);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QStringLiteral("https://dictionary.example.org/cgi-bin/dict.pl?term=dog"));
    EXPECT_EQ(opened[1], QStringLiteral("https://thesaurus.example.org/cgi-bin/search?config=roget&words=dog"));

    Editing::doContextualMenuItem(*w, QStringLiteral("Speak the selected text"));
    Editing::doContextualMenuItem(*w, QStringLiteral("Speak all the text"));
    EXPECT_EQ(spoken, QStringList({"dog", "big dog"}));
    EXPECT_EQ(interrupted, QList<bool>({true, true}));

    // The entry's text replaces the selected "dog"; a name that is not in the glossary leaves the
    // text as it was.
    addGlossary(QStringLiteral("pet"), QStringLiteral("my cat"));
    Editing::doContextualMenuItem(*w, QStringLiteral("Glossary: pet"));
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("big my cat"));
    Editing::doContextualMenuItem(*w, QStringLiteral("Glossary: gone"));
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("big my cat"));

    Editing::doContextualMenuItem(*w, QStringLiteral("Select All"));
    // 10 is the length of "big my cat", the text after the glossary insertion.
    EXPECT_EQ(w->wpText->SelLength(), 10);
}

TEST_F(ContextualMenuTest, BookmarkItemsJumpOrWithOptionInsertALink)
{
    docWindow *w = shownDocument(QStringLiteral("start "), 6, 0, {QStringLiteral("One"), QStringLiteral("Two")});
    // The mark sits in the stored text of section 2 while section 1 is shown, so a jump has to
    // change the section.
    w->theText[2].text = QStringLiteral("x <bookmark Part two> y");
    w->namedBookmarks = {QString(), QStringLiteral("Part two")};

    // With Option the link goes in at the caret, offset 6, and the shown section stays. The
    // modifier returns to 0 at once because the same item is chosen again below, this time to
    // jump.
    modifiers(Keyboard::Option);
    Editing::doContextualMenuItem(*w, QStringLiteral("Bookmark: Part two"));
    modifiers(0);
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("start <link Part two>"));
    EXPECT_EQ(w->topicsList->ListIndex(), 0);

    Editing::doContextualMenuItem(*w, QStringLiteral("Bookmark: Part two"));
    EXPECT_EQ(w->topicsList->ListIndex(), 1);
    EXPECT_EQ(w->wpText->SelText(), QStringLiteral("<bookmark Part two>"));

    // A bookmark no longer in any section beeps and rebuilds the list from the texts.
    resetBeepCount();
    // The list names a bookmark that no text contains. After the failed search it holds "Part two"
    // again, taken from section 2, behind the blank entry 0.
    w->namedBookmarks = {QString(), QStringLiteral("Gone")};
    Editing::doContextualMenuItem(*w, QStringLiteral("Bookmark: Gone"));
    EXPECT_EQ(beepCount(), 1);
    EXPECT_EQ(w->namedBookmarks, QStringList({QString(), QStringLiteral("Part two")}));
}
