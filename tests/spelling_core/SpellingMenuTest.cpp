/*
 * Runs the spelling rows of a context menu against a real edit field and small dictionaries. Each
 * test puts the caret in a word, lets addSpellingItems select it and fill a menu, then passes a
 * chosen row to handleSpellingItem and checks the text, the user dictionary or the addresses
 * opened. The desktop opener is replaced, so no lookup leaves the test.
 */
#include "tests/spelling_core/SpellingFixture.h"

#include "src/spelling_core/SpellingMenu.h"

#include "platform/system/Desktop.h"
#include "platform/ui/EditField.h"
#include "platform/ui/menus/MenuItem.h"

#include <QUrl>

using namespace spellingModule;

namespace {

// Flattens the menu to "name:text" strings, so one comparison covers the order, names, titles and
// enabled state of the rows.
QStringList rows(const MenuItem &menu)
{
    QStringList out;
    for (const auto &item : menu.children())
        out << item->Name() + QLatin1Char(':') + item->Text() + (item->Enabled() ? "" : " (disabled)");
    return out;
}

class ContextualMenu : public SpellingFixture {
protected:
    void SetUp() override
    {
        SpellingFixture::SetUp();
        // The lambda holds this fixture's pointer, so TearDown must remove it before the fixture
        // is destroyed. Returning true reports the address as opened.
        Desktop::setOpener([this](const QUrl &url) {
            opened << url.toString(QUrl::FullyEncoded);
            return true;
        });
    }
    void TearDown() override
    {
        Desktop::resetOpener();
        SpellingFixture::TearDown();
    }
    // Returns the first row with that name. Suggestions all share "guess", so that name gives the
    // top one. An absent name gives nullptr, so ask only for rows the menu holds.
    std::shared_ptr<MenuItem> chosen(const MenuItem &menu, const QString &name)
    {
        for (const auto &item : menu.children())
            if (item->Name() == name)
                return item;
        return nullptr;
    }

    EditField field;
    QStringList opened;
};

TEST_F(ContextualMenu, MisspelledWordGetsSuggestionsLearnAndIgnore)
{
    load({"the", "tea", "ten", "NASA"});
    field.setText("say teh now");
    field.setSelStart(4);
    // Positions 4 to 8 cover "teh n"; the selection must shrink to "teh".
    field.setSelLength(5); // a selection: the word at its start counts
    MenuItem base;
    ASSERT_TRUE(SpellingMenu::addSpellingItems(field, base));
    EXPECT_EQ(field.SelStart(), 4);
    EXPECT_EQ(field.SelText(), "teh");
    // "ten" and "NASA" are in the list too but must not be offered.
    EXPECT_EQ(rows(base), QStringList({"guess:the", "guess:tea", "Separator:-", "learn:Learn \u2018teh\u2019",
                                       "ignore:Ignore \u2018teh\u2019", "Separator:-"}));
    // A suggestion replaces exactly the selected word.
    ASSERT_TRUE(SpellingMenu::handleSpellingItem(field, *chosen(base, "guess")));
    EXPECT_EQ(field.Text(), "say the now");
    // Items that are not spelling rows go to the owner.
    MenuItem other(QStringLiteral("Copy"), QStringLiteral("Copy"));
    EXPECT_FALSE(SpellingMenu::handleSpellingItem(field, other));
}

TEST_F(ContextualMenu, CorrectWordsGetLookUpThroughTheDictionaryAddress)
{
    load({"NASA", "caf\u00e9"});
    field.setText("go NASA caf\u00e9");
    // Caret 5 lies inside NASA (3 to 6); caret 10 below lies inside the accented word (8 to 11).
    field.setSelStart(5);
    MenuItem base;
    ASSERT_TRUE(SpellingMenu::addSpellingItems(field, base));
    EXPECT_EQ(rows(base), QStringList({"lookup:Lookup in Dictionary", "Separator:-"}));
    EXPECT_TRUE(SpellingMenu::handleSpellingItem(field, *chosen(base, "lookup")));
    field.setSelStart(10);
    MenuItem second;
    ASSERT_TRUE(SpellingMenu::addSpellingItems(field, second));
    EXPECT_TRUE(SpellingMenu::handleSpellingItem(field, *chosen(second, "lookup")));
    // The accented letter is recorded as its two UTF-8 bytes, percent-encoded, because the opener
    // stores the fully encoded form.
    EXPECT_EQ(opened, QStringList({"dict:///NASA", "dict:///caf%C3%A9"}));
    EXPECT_EQ(field.Text(), "go NASA caf\u00e9");
}

TEST_F(ContextualMenu, LearnAndIgnoreTakeTheWordFromTheTitle)
{
    load({"hello"});
    field.setText("qzx don\u2019tt");
    field.setSelStart(6);
    MenuItem base;
    ASSERT_TRUE(SpellingMenu::addSpellingItems(field, base));
    EXPECT_EQ(rows(base).first(), "guess:No suggestions found. (disabled)");
    // The word may itself hold ’: it runs to the last one.
    ASSERT_TRUE(SpellingMenu::handleSpellingItem(field, *chosen(base, "learn")));
    EXPECT_TRUE(checkWord("don\u2019tt", false, false));
    // load wrote no user dictionary here, so learning creates the file, with the apostrophe as
    // three UTF-8 bytes.
    EXPECT_EQ(read("userdictionary.txt"), "don\xe2\x80\x99tt");
    // The disabled row changes nothing if chosen anyway.
    EXPECT_TRUE(SpellingMenu::handleSpellingItem(field, *chosen(base, "guess")));
    EXPECT_EQ(field.Text(), "qzx don\u2019tt");

    field.setSelStart(1);
    MenuItem again;
    ASSERT_TRUE(SpellingMenu::addSpellingItems(field, again));
    ASSERT_TRUE(SpellingMenu::handleSpellingItem(field, *chosen(again, "ignore")));
    EXPECT_TRUE(checkWord("qzx", false, false));
    EXPECT_EQ(read("userdictionary.txt"), "don\xe2\x80\x99tt"); // ignoring writes nothing
}

TEST_F(ContextualMenu, NothingForAnEmptyWordOrWithoutDictionaries)
{
    load({"hello"});
    field.setText("a  b");
    // Caret 2 sits between the two spaces, where the word is empty.
    field.setSelStart(2);
    MenuItem base;
    EXPECT_FALSE(SpellingMenu::addSpellingItems(field, base));
    EXPECT_EQ(base.Count(), 0);
    EXPECT_EQ(field.SelStart(), 2);

    // Only the flag is cleared. The word lists stay loaded, which is why isKnown still answers at
    // the end.
    initialized = false;
    field.setText("teh");
    field.setSelStart(1);
    EXPECT_FALSE(SpellingMenu::addSpellingItems(field, base));
    EXPECT_EQ(base.Count(), 0);
    EXPECT_EQ(field.SelText(), "teh"); // the word is still selected
    EXPECT_TRUE(isKnown("hello"));
    EXPECT_FALSE(isKnown("teh"));
}

} // namespace
