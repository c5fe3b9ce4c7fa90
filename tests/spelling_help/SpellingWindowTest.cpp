#include "src/spelling_help/spellingWindow.h"

#include "src/shared/PreferenceValues.h"

#include "platform/ui/CheckBox.h"
#include "platform/ui/EditField.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/StaticText.h"
#include "platform/testing/TestResponder.h"

#include "tests/spelling_core/SpellingFixture.h"

namespace {

class SpellingWindow : public SpellingFixture {
protected:
    void SetUp() override
    {
        SpellingFixture::SetUp();
        load({"the", "cat", "sat", "on", "mat", "a", "tea", "ten", "Paris"});
        window = &spellingWindow::get();
        // Before linking: a click on an option searches the linked field.
        window->ckSkipCaps->setValue(true);
        window->ckSkipCapitalized->setValue(true);
        window->init(field);
    }
    void TearDown() override
    {
        Keyboard::setTestKeysDown(std::nullopt);
        SpellingFixture::TearDown();
    }
    QStringList suggestions() const
    {
        QStringList out;
        for (int r = 0; r < window->lbSuggestions->ListCount(); ++r)
            out << window->lbSuggestions->List(r);
        return out;
    }
    void place(const QString &text, int caret)
    {
        field.setText(text);
        field.setSelStart(caret);
    }
    // Runs a search that must end with the no-errors message.
    void expectNoErrors()
    {
        TestResponder responder;
        responder.press("OK");
        window->findNext();
        EXPECT_EQ(responder.messages(), QStringList({"There are no misspelled words."}));
    }

    EditField field;
    spellingWindow *window = nullptr;
};

TEST_F(SpellingWindow, FindsTheNextMisspelledWordAndWrapsToTheTop)
{
    place("teh cat sat on the mat", 9); // inside "sat"
    {
        TestResponder responder;
        responder.press("Continue from Start");
        window->findNext();
        ASSERT_EQ(responder.shown().size(), 1u);
        EXPECT_EQ(responder.shown()[0].message, "Spelling check finished at the end of the text.");
    }
    EXPECT_EQ(window->stBadWord->Text(), "teh");
    EXPECT_EQ(field.SelStart(), 0);
    EXPECT_EQ(field.SelText(), "teh");
    EXPECT_EQ(suggestions(), QStringList({"the", "tea"}));
    EXPECT_TRUE(window->pbIgnore->Enabled());
    EXPECT_TRUE(window->pbLearn->Enabled());
    EXPECT_FALSE(window->pbChange->Enabled()); // no row chosen yet
    EXPECT_FALSE(window->lastScan.barShown);

    // From the found word on, the next one.
    place("cat qzx mat zzq", 0);
    window->findNext();
    EXPECT_EQ(window->stBadWord->Text(), "qzx");
    window->findNext();
    EXPECT_EQ(window->stBadWord->Text(), "zzq");
    EXPECT_EQ(suggestions(), QStringList({spellingModule::noSuggestions}));
    window->lbSuggestions->setListIndex(0);
    EXPECT_FALSE(window->pbChange->Enabled()); // the lone no-suggestions row never enables Change
}

TEST_F(SpellingWindow, StartsAfterTheNextBlankOrLineEndOrAtTheTop)
{
    // Inside a word of the last paragraph, blanks follow: the search starts after the next blank,
    // so the word the caret is in is not checked first.
    place("qqa\rthe cat zzb mat", 13); // inside "zzb"
    {
        TestResponder responder;
        responder.press("Continue from Start");
        window->findNext();
    }
    EXPECT_EQ(window->stBadWord->Text(), "qqa");
    // Inside the text's last word: the search starts at the top, and asks nothing.
    place("qqa cat zzb", 9);
    window->findNext();
    EXPECT_EQ(window->stBadWord->Text(), "qqa");
    // Right after a blank: it stays there.
    place("qqa cat zzb", 8);
    window->findNext();
    EXPECT_EQ(window->stBadWord->Text(), "zzb");
    // A line end counts as a blank does.
    place("cat\rzzb qqa", 2);
    window->findNext();
    EXPECT_EQ(window->stBadWord->Text(), "zzb");
}

// Find Next after the last misspelled word stops at the end of the text and says so; it goes on
// from the start only when asked to, and a search from the top sees the text once.
TEST_F(SpellingWindow, TheEndOfTheTextEndsTheCheckUnlessAskedToGoOn)
{
    place("qqa cat zzb mat", 0);
    window->findNext();
    ASSERT_EQ(window->stBadWord->Text(), "qqa");
    window->findNext();
    ASSERT_EQ(window->stBadWord->Text(), "zzb");
    {
        TestResponder responder;
        responder.press("Stop");
        window->findNext();
        ASSERT_EQ(responder.shown().size(), 1u);
        EXPECT_EQ(responder.shown()[0].message, "Spelling check finished at the end of the text.");
        EXPECT_EQ(responder.shown()[0].buttons, QStringList({"Continue from Start", "Stop"}));
    }
    EXPECT_EQ(window->stBadWord->Text(), "") << "the first word is not found again unasked";
    EXPECT_EQ(field.SelStart(), 15);
    EXPECT_EQ(field.SelLength(), 0);
    {
        TestResponder responder;
        responder.press("Continue from Start");
        field.setSelStart(12); // in the last word: the search begins after it
        window->findNext();
        EXPECT_EQ(window->stBadWord->Text(), "qqa");
    }
}

TEST_F(SpellingWindow, ReportsATextWithoutErrorsOnce)
{
    place("the cat sat on the mat", 5);
    expectNoErrors();
    EXPECT_EQ(window->stBadWord->Text(), "");
    place("", 0);
    expectNoErrors();
}

TEST_F(SpellingWindow, SkipOptionsDecideAboutCapitals)
{
    place("The cat Teh TEH", 0);
    expectNoErrors();
    // A click on an option searches again, from the end of the selection.
    field.setSelStart(0);
    window->ckSkipCapitalized->setValue(false);
    EXPECT_EQ(window->stBadWord->Text(), "Teh");
    window->ckSkipCaps->setValue(false);
    EXPECT_EQ(window->stBadWord->Text(), "TEH");
    // The dictionary's capitals still count: "paris" fails.
    place("paris", 0);
    window->findNext();
    EXPECT_EQ(window->stBadWord->Text(), "paris");
}

// With capitalised words skipped, a capital that only starts a sentence does not make a name: the
// word is checked there. Elsewhere a capitalised word, each part of a hyphenated one, is skipped.
TEST_F(SpellingWindow, ACapitalThatStartsASentenceIsCheckedAndANameElsewhereIsNot)
{
    const struct {
        const char *text;
        const char *found; // "" when the search reports no errors
    } cases[] = {
        {"Teh cat sat on the mat", "Teh"},
        {"the cat sat. Teh mat", "Teh"},
        {"the cat sat? \u201CTeh mat\u201D", "Teh"},
        {"the cat sat... Teh mat", "Teh"},
        {"the cat sat on the mat\rTeh cat", "Teh"},
        {"the cat Teh sat", ""},
        {"the cat sat on the Saint-Malo mat", ""},
        {"Saint-Malo sat on the mat", ""},
        {"Paris sat on the mat. The cat sat", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        place(QString::fromUtf8(c.text), 0);
        window->stBadWord->setText(QString());
        TestResponder responder;
        if (!*c.found)
            responder.press("OK");
        window->findNext();
        if (*c.found) {
            EXPECT_EQ(responder.messages(), QStringList());
            EXPECT_EQ(window->stBadWord->Text(), c.found);
            EXPECT_EQ(field.SelText(), c.found);
            EXPECT_NE(suggestions(), QStringList()) << "the found word gets its suggestions";
        } else {
            EXPECT_EQ(responder.messages(), QStringList({"There are no misspelled words."}));
        }
    }
}

// With the shipped dictionaries, the closest suggestion comes first and none twice (a possessive
// is listed with both apostrophes).
TEST_F(SpellingWindow, TheClosestSuggestionComesFirstAndNoneTwice)
{
    const QString dictionaries = QStringLiteral(ORVELLA_GENERATED_SUPPORT "/Dictionaries");
    spellingModule::reset();
    spellingModule::initSpellingSystem(GetFolderItem(dictionaries + "/EnglishUS.txt"),
                                       GetFolderItem(dictionaries + "/EnglishUSdx.txt"), item("userdictionary.txt"));
    ASSERT_TRUE(spellingModule::initialized);
    const struct {
        const char16_t *word;
        const char *first;
    } cases[] = {
        {u"promissed", "promised"},
        {u"na\u00EFve", "naive"},
        {u"lighthuose", "lighthouse"},
        {u"recieve", "receive"},
        {u"harbur", "harbor"},
        // Two letters swapped are one edit, though the other words of the list begin "te".
        {u"Teh", "the"},
        {u"teh", "the"},
    };
    for (const auto &c : cases) {
        const QString word = QString::fromUtf16(c.word);
        SCOPED_TRACE(word.toStdString());
        // A capitalised word is checked where it starts a sentence.
        place(word.at(0).isUpper() ? word + " was" : "the " + word + " was", 0);
        window->findNext();
        ASSERT_EQ(window->stBadWord->Text(), word);
        const QStringList shown = suggestions();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.first(), c.first) << shown.join(", ").toStdString();
        QStringList same;
        for (const QString &s : shown)
            same << QString(s).replace(QChar(0x2019), u'\'').toLower();
        EXPECT_EQ(same.removeDuplicates(), 0) << shown.join(", ").toStdString();
    }
}

TEST_F(SpellingWindow, ProgressBarForTextsOverThreeThousandCharacters)
{
    const struct {
        int length;
        bool shown;
        int maximum;
    } rows[] = {{3000, false, 0}, {3001, true, 6}, {10000, true, 20}};
    for (const auto &row : rows) {
        QString text = QString("the ").repeated(row.length / 4);
        text += QString(row.length - text.size(), ' ');
        place(text, 0);
        expectNoErrors();
        EXPECT_EQ(window->lastScan.barShown, row.shown) << row.length;
        EXPECT_EQ(window->lastScan.barMaximum, row.maximum) << row.length;
        // A search from the top examines the text once: one step per 500 characters.
        if (row.shown) {
            EXPECT_EQ(window->lastScan.barSteps, row.length / 500) << row.length;
        }
        EXPECT_FALSE(window->pBar->Visible());
        EXPECT_FALSE(window->stProgressLabel->Visible());
    }
}

TEST_F(SpellingWindow, EscapeCancelsALongSearchWithoutAMessage)
{
    place(QString("the ").repeated(5000) + "qqz", 0);
    Keyboard::setTestKeysDown(QSet<int>{Keyboard::KeyEscape});
    window->findNext(); // no responder: a message would fail the test
    Keyboard::setTestKeysDown(std::nullopt);
    EXPECT_TRUE(window->lastScan.cancelled);
    EXPECT_EQ(window->stBadWord->Text(), "");
    EXPECT_FALSE(window->pBar->Visible());
    EXPECT_GT(field.SelStart(), 0);
    EXPECT_LT(field.SelStart(), 20000);
    EXPECT_EQ(field.SelLength(), 0);
    // Going on finds the word.
    window->findNext();
    EXPECT_EQ(window->stBadWord->Text(), "qqz");
}

TEST_F(SpellingWindow, IgnoreAllLearnAndChange)
{
    place("qqa teh zzb", 0);
    window->findNext();
    ASSERT_EQ(window->stBadWord->Text(), "qqa");
    window->pbIgnore_Action();
    EXPECT_TRUE(spellingModule::checkWord("qqa", false, false));
    EXPECT_EQ(read("userdictionary.txt"), "<missing>");
    ASSERT_EQ(window->stBadWord->Text(), "teh");

    // Change acts only while the selection is still the word shown.
    window->lbSuggestions->setListIndex(0);
    EXPECT_TRUE(window->pbChange->Enabled());
    field.setSelStart(0);
    field.setSelLength(3);
    window->pbChange_Action();
    EXPECT_EQ(field.Text(), "qqa teh zzb");
    field.setSelStart(4);
    field.setSelLength(3);
    window->lbSuggestions_DoubleClick();
    EXPECT_EQ(field.Text(), "qqa the zzb");
    ASSERT_EQ(window->stBadWord->Text(), "zzb");

    // Learning searches on, and nothing is left.
    TestResponder responder;
    responder.press("OK");
    window->pbLearn_Action();
    EXPECT_EQ(read("userdictionary.txt"), "zzb");
    EXPECT_EQ(responder.messages(), QStringList({"There are no misspelled words."}));
}

TEST_F(SpellingWindow, ChangeIsEnabledOnlyWhileTheSelectionIsTheWordIgnoringCase)
{
    place("qqa teh zzb", 0);
    window->findNext();
    window->findNext();
    ASSERT_EQ(window->stBadWord->Text(), "teh");
    window->lbSuggestions->setListIndex(0);
    window->lbSuggestions_Change();
    EXPECT_TRUE(window->pbChange->Enabled());
    // The same word in other letters still counts.
    field.setSelText("TEH");
    field.setSelStart(4);
    field.setSelLength(3);
    window->lbSuggestions_Change();
    EXPECT_TRUE(window->pbChange->Enabled());
    // Any other selection, a part of the word too, disables it and Change does nothing.
    for (const auto &[start, length] : {std::pair{4, 2}, std::pair{8, 3}, std::pair{5, 0}}) {
        field.setSelStart(start);
        field.setSelLength(length);
        window->lbSuggestions_Change();
        EXPECT_FALSE(window->pbChange->Enabled()) << start << ' ' << length;
        window->pbChange_Action();
        EXPECT_EQ(field.Text(), "qqa TEH zzb");
    }
}

// Return presses Find Next when the window opens and after each word found, and Change once a
// suggestion for the word is chosen.
TEST_F(SpellingWindow, FindNextIsTheDefaultButtonUntilASuggestionIsChosen)
{
    EXPECT_TRUE(window->pbFindNext->Default());
    EXPECT_FALSE(window->pbChange->Default());
    place("qqa teh zzb", 0);
    window->findNext();
    window->findNext();
    ASSERT_EQ(window->stBadWord->Text(), "teh");
    EXPECT_TRUE(window->pbFindNext->Default());
    EXPECT_FALSE(window->pbChange->Default());
    window->lbSuggestions->setListIndex(0);
    window->lbSuggestions_Change();
    ASSERT_TRUE(window->pbChange->Enabled());
    EXPECT_TRUE(window->pbChange->Default());
    EXPECT_FALSE(window->pbFindNext->Default());
    window->pbChange_Action();
    EXPECT_TRUE(window->pbFindNext->Default()) << "the next word found has no suggestion chosen";
    EXPECT_FALSE(window->pbChange->Default());
}

TEST_F(SpellingWindow, AStaleWordIsClearedWhenTheMouseComesOver)
{
    place("qqa cat", 0);
    window->findNext();
    ASSERT_TRUE(window->pbLearn->Enabled());
    window->Event_MouseMove(5, 5);
    EXPECT_EQ(window->stBadWord->Text(), "qqa"); // still the selection
    field.setSelStart(4);
    field.setSelLength(3);
    window->Event_MouseMove(5, 5);
    EXPECT_EQ(window->stBadWord->Text(), "");
    EXPECT_EQ(window->lbSuggestions->ListCount(), 0);
    EXPECT_FALSE(window->pbIgnore->Enabled());
    EXPECT_FALSE(window->pbLearn->Enabled());
    // Buttons do nothing while the selection is not the word.
    window->pbLearn_Action();
    EXPECT_FALSE(spellingModule::checkWord("cat2", false, false));
    EXPECT_EQ(read("userdictionary.txt"), "<missing>");
}

TEST_F(SpellingWindow, OpenFlagAndPosition)
{
    EXPECT_TRUE(GlobalsModule::gSpellingPaletteOpen);
    window->setBounds(40, 50, 460, 310);
    window->Event_Resized();
    EXPECT_EQ(GlobalsModule::gSpellingWindowPosition,
              QStringLiteral("%1 %2 460 310").arg(window->Top()).arg(window->Left()));
    window->Close();
    EXPECT_FALSE(GlobalsModule::gSpellingPaletteOpen);
    EXPECT_EQ(spellingWindow::existing(), nullptr);
    // A new window starts with both options checked and the field unlinked.
    spellingWindow &again = spellingWindow::get();
    EXPECT_TRUE(again.ckSkipCaps->Value());
    EXPECT_TRUE(again.ckSkipCapitalized->Value());
    EXPECT_EQ(again.linkedEF(), nullptr);
    again.findNext(); // nothing linked: nothing happens
    EXPECT_TRUE(GlobalsModule::gSpellingPaletteOpen);
}

TEST_F(SpellingWindow, AFieldThatIsGoneIsNoLongerLinked)
{
    auto gone = std::make_unique<EditField>();
    window->init(*gone);
    gone.reset();
    EXPECT_EQ(window->linkedEF(), nullptr);
    window->findNext();
    window->pbChange_Action();
}

} // namespace
