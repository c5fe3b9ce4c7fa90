/*
 * Runs the commands that insert dates, times and markup codes, look words up, speak text and carry
 * styles from one selection to another, and compares the outcome with fixed values. shownDocument
 * opens a window with a given text and selection, the command runs on it directly or through
 * Menus::choose, and the result is read back from wpText. Preferences and modifier keys must be
 * set before the command that reads them, and they hold until they are set again. What the lookup
 * and speech commands send out is read from the fixture's lists opened, spoken and interrupted.
 */
#include "EditingTestSupport.h"

#include "src/shared/prefsModule.h"
#include "src/shared/PreferenceValues.h"

#include "platform/ui/menus/Menus.h"
#include "platform/ui/Canvas.h"

namespace {

const QString CR(QChar(13));

} // namespace

TEST_F(EditingTest, DateAndTimeKindsWithAFixedClockAndLocale)
{
    // The field holds two glossary names split by a tab, the first for the date and the second for
    // the time. The entry is added as "Today" but named "today" here, so kinds 5 and 7 find it
    // only if case is ignored.
    GlobalsModule::gDateTimeGlossaryItem = QStringLiteral("today\tnow");
    addGlossary(QStringLiteral("Today"), QStringLiteral("the date"));
    addGlossary(QStringLiteral("now"), QStringLiteral("the time"));
    // Each pair is a kind and the text it must insert. Kinds 9 and -1 lie outside the known range
    // and must insert nothing.
    const QList<std::pair<int, QString>> kinds = {
        {0, "Mon, Dec 21, 2026"}, {1, "Monday, December 21, 2026"}, {2, "12/21/26"},
        {3, "6:10:05 PM"},        {4, "6:10 PM"},                   {5, "the date"},
        {7, "the date"},          {6, "the time"},                  {8, "the time"},
        {9, ""},                  {-1, ""},
    };
    for (const auto &[kind, inserted] : kinds) {
        SCOPED_TRACE(kind);
        docWindow *w = shownDocument(QStringLiteral("[sel]"), 1, 3);
        Editing::insertDateOrTime(*w, kind);
        // Undo gives back the selection; a kind that inserts nothing leaves the text.
        EXPECT_EQ(undone(w).text, QStringLiteral("[sel]"));
        // undone(w) reports what an undo would give but leaves the document as it is, since the
        // inserted text is still expected further down.
        EXPECT_EQ(undone(w).selStart, 1);
        if (inserted.isEmpty()) {
            EXPECT_EQ(w->wpText->Text(), QStringLiteral("[sel]"));
        } else {
            EXPECT_EQ(w->wpText->Text(), "[" + inserted + "]");
            // The inserted text replaces "sel" and the caret ends up behind it: "6:10 PM" has 7
            // characters, so the caret is at 1 + 7 = 8, just before the bracket.
            EXPECT_EQ(w->wpText->SelStart(), 1 + inserted.size());
            EXPECT_EQ(w->wpText->SelLength(), 0);
            Editing::doUndo(*w);
            EXPECT_EQ(w->wpText->Text(), QStringLiteral("[sel]"));
            EXPECT_EQ(w->wpText->SelLength(), 3);
        }
        w->dontSave = true;
        w->Close();
    }
}

TEST_F(EditingTest, DateFormatFieldsAndTheirTriggers)
{
    // dateFormat counts the comma-separated fields from 1, so field 4 of this setting is 3. A
    // field that is no number, or that is missing, gives 0.
    GlobalsModule::gDefaultDateFormats = QStringLiteral("1,2,4,3");
    EXPECT_EQ(Editing::dateFormat(1), 1);
    EXPECT_EQ(Editing::dateFormat(4), 3);
    GlobalsModule::gDefaultDateFormats = QStringLiteral("x,2");
    EXPECT_EQ(Editing::dateFormat(1), 0);
    EXPECT_EQ(Editing::dateFormat(3), 0);

    // Field 1 serves the date, field 2 the date with Option, field 3 the time and field 4 the time
    // with Option. Each value is a kind for insertDateOrTime, so a plain time uses kind 4, "6:10
    // PM", and Option gives kind 3, "6:10:05 PM".
    GlobalsModule::gDefaultDateFormats = QStringLiteral("1,2,4,3");
    docWindow *w = shownDocument(QString());
    w->Show();
    ASSERT_EQ(Menus::frontWindow(), w);
    Menus::choose(QStringLiteral("InsertDate"));
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("Monday, December 21, 2026"));
    // Emptied after each check, so that the next comparison sees one insertion alone.
    w->wpText->setText(QString());
    modifiers(Keyboard::Option);
    Menus::choose(QStringLiteral("InsertTime"));
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("6:10:05 PM"));
    w->wpText->setText(QString());
    // Option is still held from the menu command above, so a click on the date uses field 2, which
    // is kind 2.
    EXPECT_FALSE(w->dateDisplay->onMouseDown(0, 0));
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("12/21/26"));
    modifiers(0);
    w->wpText->setText(QString());
    EXPECT_FALSE(w->timeDisplay->onMouseDown(0, 0));
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("6:10 PM"));
}

TEST_F(EditingTest, MarkupCodesAreInsertedExactly)
{
    struct Case {
        const char *what;
        QString text;
        int selStart;
        int selLength;
        // A plain function pointer takes both Editing::markAsHTML and the lambdas, as long as the
        // lambdas capture nothing.
        void (*command)(docWindow &);
        QString expected;
        int caret;
    };
    // insertCode puts the code before the selection and keeps the selected word: "<N>" at 2 leaves
    // the caret at 2 + 3 = 5. markAsHTML sets the tags on lines of their own, so the caret after
    // "</h>" is at 2 + 3 + 1 + 3 + 1 + 4 = 14. A selection that already ends with a return gets no
    // second one before "</h>", and the caret goes past the return after the tag, to 13.
    const QList<Case> cases = {
        {"page break before a selected word at a paragraph start", "a" + CR + "Intro x", 2, 5,
         [](docWindow &d) { Editing::insertCode(d, QStringLiteral("<N>")); }, "a" + CR + "<N>Intro x", 5},
        {"centre code at the start", "Title", 0, 0,
         [](docWindow &d) { Editing::insertCode(d, QStringLiteral("<C>")); }, "<C>Title", 3},
        {"marked HTML in the middle of a line", "x abc y", 2, 3, Editing::markAsHTML,
         "x <h>" + CR + "abc" + CR + "</h> y", 14},
        {"marked HTML of a selection ending with a return", "abc" + CR + "def", 0, 4, Editing::markAsHTML,
         "<h>" + CR + "abc" + CR + "</h>" + CR + "def", 13},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        docWindow *w = shownDocument(c.text, c.selStart, c.selLength);
        TickClock::instance().advance(1000); // a pause: only the command's own snapshot holds
        c.command(*w);
        EXPECT_EQ(w->wpText->Text(), c.expected);
        EXPECT_EQ(w->wpText->SelStart(), c.caret);
        EXPECT_EQ(w->wpText->SelLength(), 0);
        EXPECT_TRUE(w->textHasChanged());
        Editing::doUndo(*w);
        EXPECT_EQ(w->wpText->Text(), c.text);
        EXPECT_EQ(w->wpText->SelStart(), c.selStart);
        EXPECT_EQ(w->wpText->SelLength(), c.selLength);
        w->dontSave = true;
        w->Close();
    }
}

TEST_F(EditingTest, LookUpAddressesTakeTheTermAfterTheLastBlank)
{
    // Only a blank separates words here: a tab or a return stays in the term and is
    // percent-encoded. A text that ends with a blank gives an empty term. Letters outside ASCII
    // are encoded byte by byte from UTF-8.
    const QList<std::pair<QString, QString>> terms = {
        {"big dog", "dog"}, {"dog", "dog"}, {"big dog ", ""}, {"a\tb", "a%09b"},
        {"one two" + CR + "three", "two%0Dthree"}, {u"caf\u00E9"_qs, "caf%C3%A9"}, {"R&D?", "R%26D%3F"},
    };
    for (const auto &[text, term] : terms) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(Editing::definitionAddress(text), "https://dictionary.example.org/cgi-bin/dict.pl?term=" + term);
    }
    // The directive replaces the default server. Its closing slash must not be doubled when the
    // path is added.
    prefsModule::pSetDirective(QStringLiteral("thesaurusserver"), QStringLiteral("http://words.test/"));
    EXPECT_EQ(Editing::synonymAddress(QStringLiteral("big dog")),
              QStringLiteral("http://words.test/cgi-bin/search?config=roget&words=dog"));
    // Without this the synonym lookup from the menu below would still go to the server set above,
    // not to the default one.
    prefsModule::pRemoveAll(QStringLiteral("thesaurusserver"));

    docWindow *w = shownDocument(QStringLiteral("big dog"), 4, 3);
    w->Show();
    Menus::choose(QStringLiteral("UtilitiesLookupDefinition"));
    Menus::choose(QStringLiteral("UtilitiesLookupSynonym"));
    EXPECT_EQ(opened, QStringList({"https://dictionary.example.org/cgi-bin/dict.pl?term=dog",
                                   "https://thesaurus.example.org/cgi-bin/search?config=roget&words=dog"}));
}

TEST_F(EditingTest, SpeakTextSpeaksTheSelectionOrTheWholeText)
{
    docWindow *w = shownDocument(QStringLiteral("one two"));
    // With a caret and no selection the whole text is spoken; the second call, with "two"
    // selected, speaks that word alone.
    Editing::speakText(*w);
    w->wpText->setSelStart(4);
    w->wpText->setSelLength(3);
    Editing::speakText(*w);
    EXPECT_EQ(spoken, QStringList({"one two", "two"}));
    EXPECT_EQ(interrupted, QList<bool>({true, true}));
}

// With no engine to take the text, Utilities > Speak Text says why nothing is heard.
TEST_F(EditingTest, SpeakTextWithoutASpeechEngineSaysNoneIsInstalled)
{
    docWindow *w = shownDocument(QStringLiteral("one two"));
    w->Show();
    // A speaker that returns false has not taken the text, which is what brings up the message.
    Speech::setSpeaker([](const QString &, bool) { return false; });
    TestResponder responder;
    // The answer is queued before the command is chosen, because the message appears while the
    // command runs.
    responder.press(QStringLiteral("OK"));
    Menus::choose(QStringLiteral("UtilitiesSpeakText"));
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_TRUE(responder.messages().at(0).startsWith(
        QStringLiteral("The text cannot be spoken: no speech engine is installed.")));
}

TEST_F(EditingTest, CopyAndPasteAttributesBetweenSelections)
{
    docWindow *w = shownDocument(QStringLiteral("source target"));
    EditField &text = *w->wpText;
    // The source gets font, size, bold and colour, the target italic and underline. Pasting must
    // therefore switch styles off as well as on.
    text.setFont(0, 6, QStringLiteral("Geneva"));
    text.setSize(0, 6, 18);
    text.setBold(0, 6, true);
    text.setTextColor(0, 6, Color(255, 0, 0));
    text.setItalic(7, 6, true);
    text.setUnderline(7, 6, true);

    docWindow *other = shownDocument(QStringLiteral("x"));
    // Each window keeps its own copied attributes, so copying in one must leave the other's empty.
    EXPECT_TRUE(other->theAttributes.textfont.isEmpty());

    text.setSelStart(0);
    text.setSelLength(6);
    Editing::menuDoCopyAttributes(*w);
    EXPECT_EQ(w->theAttributes.textfont, QStringLiteral("Geneva"));
    EXPECT_TRUE(other->theAttributes.textfont.isEmpty());

    text.setSelStart(7);
    text.setSelLength(6);
    // The styling above may have set the flag; cleared here, it shows later whether the paste
    // itself sets it.
    w->textHasChanged(false);
    const StyledText runsBefore = text.StyledText();
    {
        UndoHistory::Step step(*w, QStringLiteral("Paste Attributes")); // as the menu item runs it
        Editing::menuDoPasteAttributes(*w);
    }
    const StyleRun pasted = text.StyledText(7, 6).StyleRun(0);
    // A single run means that the values read from run 0 hold for all six characters of "target".
    EXPECT_EQ(text.StyledText(7, 6).StyleRunCount(), 1);
    EXPECT_EQ(pasted.Font, QStringLiteral("Geneva"));
    EXPECT_EQ(pasted.Size, 18);
    EXPECT_TRUE(pasted.Bold);
    EXPECT_FALSE(pasted.Italic);
    EXPECT_FALSE(pasted.Underline);
    EXPECT_EQ(pasted.TextColor, Color(255, 0, 0));
    EXPECT_TRUE(w->textHasChanged());
    EXPECT_EQ(undone(w).runs, runsBefore); // one step of its own
    EXPECT_EQ(text.Text(), QStringLiteral("source target"));

    // Copying again replaces all six values.
    text.setSelStart(0);
    // The setSel calls work on the current selection, so it is set first. Bold goes from on to off
    // and italic from off to on, which a copy that merely added styles would miss.
    text.setSelLength(1);
    text.setSelTextFont(QStringLiteral("Times"));
    text.setSelTextSize(9);
    text.setSelBold(false);
    text.setSelItalic(true);
    Editing::menuDoCopyAttributes(*w);
    EXPECT_EQ(w->theAttributes.textfont, QStringLiteral("Times"));
    EXPECT_EQ(w->theAttributes.textsize, 9);
    EXPECT_FALSE(w->theAttributes.bold);
    EXPECT_TRUE(w->theAttributes.italic);
}
