#include "GlossaryTestSupport.h"

#include "src/appshell/Menu.h"
#include "src/document/myEditClass.h"
#include "src/editing/Editing.h"
#include "src/findmarks/NameBookmarkDialog.h"
#include "src/shared/DialogHandOver.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/shared/ConfirmDialog.h"
#include "src/toolbar/OVToolbarMenuButton.h"

#include "platform/ui/EditField.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"
#include "platform/testing/TestResponder.h"

using namespace GlobalsModule;

namespace {

class Bookmarks : public GlossaryTest {
protected:
    void TearDown() override
    {
        Keyboard::setTestModifiers(std::nullopt);
        GlossaryTest::TearDown();
    }

    // Three sections; the second shows nothing until selected.
    static docWindow *marked()
    {
        docWindow *w = threeSections();
        setSection(w, 1, runs({{"Intro <bookmark start> text "}, {"<BOOKMARK Two Words>", true}, {" end"}}));
        setSection(w, 2, runs({{"plain <bookmark> bare, then <bookmark start> again"}}));
        setSection(w, 3, runs({{"no close <bookmark open"}}));
        return w;
    }

    static QStringList menuTexts(const OVToolbarMenuButton *button)
    {
        QStringList texts;
        for (const auto &item : button->menu->children())
            texts.append(item->Text());
        return texts;
    }
};

} // namespace

TEST_F(Bookmarks, TheListAndTheToolbarMenuAreRebuiltFromEverySection)
{
    docWindow *w = marked();
    Findmarks::buildNamedBookmarks(*w);
    // Letter case of the prefix ignored; duplicates kept; a bare or unclosed code is no bookmark.
    const QStringList expected{"start", "Two Words", "start"};
    EXPECT_EQ(w->namedBookmarks, QStringList{QString()} + expected);
    EXPECT_EQ(menuTexts(w->bookmarkButton), expected);
    EXPECT_TRUE(w->bookmarkButton->Enabled());

    // The shown section is stored before the scan: a code typed there counts at the next rebuild.
    w->topicsList->setListIndex(2);
    w->wpText->setSelStart(0);
    w->wpText->setSelText(QStringLiteral("<bookmark typed>"));
    EXPECT_EQ(w->namedBookmarks.size(), 4);
    Findmarks::buildNamedBookmarks(*w);
    EXPECT_EQ(menuTexts(w->bookmarkButton), (QStringList{"start", "Two Words", "start", "typed"}));

    docWindow *none = newDocument({QStringLiteral("Empty")});
    Findmarks::buildNamedBookmarks(*none);
    EXPECT_EQ(none->namedBookmarks, QStringList{QString()});
    EXPECT_FALSE(none->bookmarkButton->Enabled());
    Findmarks::menuJumpToBookmark(*none);
    EXPECT_EQ(beepCount(), 1);
}

TEST_F(Bookmarks, JumpingByNameFromTheSectionShownOn)
{
    docWindow *w = marked();
    w->topicsList->setListIndex(1);
    // The first occurrence from the shown section's beginning on.
    EXPECT_TRUE(Findmarks::findNamedBookmark(*w, QStringLiteral("<bookmark START>")));
    EXPECT_EQ(w->topicsList->ListIndex(), 1);
    EXPECT_EQ(w->wpText->SelStart(), 28);
    EXPECT_EQ(w->wpText->SelText(), "<bookmark start>");
    // Wrapping round to an earlier section, which is shown with its code selected at the top.
    EXPECT_TRUE(Findmarks::findNamedBookmark(*w, QStringLiteral("<bookmark two words>")));
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
    EXPECT_EQ(w->wpText->SelText(), "<BOOKMARK Two Words>");
    EXPECT_EQ(w->wpText->ScrollPosition(), w->wpText->LineNumAtCharPos(w->wpText->SelStart()));
    // Not found: nothing moves.
    w->wpText->setSelStart(3);
    EXPECT_FALSE(Findmarks::findNamedBookmark(*w, QStringLiteral("<bookmark gone>")));
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
    EXPECT_EQ(w->wpText->SelStart(), 3);
}

TEST_F(Bookmarks, JumpToNextGoesRoundTheDocument)
{
    docWindow *w = marked();
    w->topicsList->setListIndex(0);
    w->wpText->setSelStart(6); // directly before the first code
    QStringList visited;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(Findmarks::findNextBookmark(*w));
        visited.append(QString::number(w->topicsList->ListIndex()) + ":" + w->wpText->SelText());
    }
    // The unclosed code of the third section is skipped; after the last code, back to the first.
    EXPECT_EQ(visited, (QStringList{"0:<bookmark start>", "0:<BOOKMARK Two Words>", "1:<bookmark start>",
                                    "0:<bookmark start>"}));
}

TEST_F(Bookmarks, ChoosingABookmark)
{
    docWindow *w = marked();
    Findmarks::buildNamedBookmarks(*w);
    w->topicsList->setListIndex(2);
    w->bookmarkButton->onChange(QStringLiteral("Two Words"), 1);
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
    EXPECT_EQ(w->wpText->SelText(), "<BOOKMARK Two Words>");

    // With Option: a link to it replaces the selection.
    Keyboard::setTestModifiers(Keyboard::Option);
    w->bookmarkButton->onChange(QStringLiteral("start"), 0);
    EXPECT_TRUE(w->wpText->Text().contains(QStringLiteral("text <link start> end")));
    Keyboard::setTestModifiers(0);

    // The code is gone now: a beep, and the list rebuilt without it.
    Findmarks::chooseBookmark(*w, QStringLiteral("Two Words"), false);
    EXPECT_EQ(beepCount(), 1);
    EXPECT_EQ(w->namedBookmarks, (QStringList{QString(), "start", "start"}));
}

TEST_F(Bookmarks, ClearingKeepsTheStylesOfTheRest)
{
    docWindow *w = marked();
    w->topicsList->setListIndex(1);
    Findmarks::clearSectionBookmarks(*w);
    EXPECT_EQ(w->wpText->Text(), "plain <bookmark> bare, then start again");
    EXPECT_EQ(w->namedBookmarks, (QStringList{QString(), "start", "Two Words"}));

    w->topicsList->setListIndex(0);
    w->wpText->setSelStart(2);
    Findmarks::clearAllBookmarks(*w);
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
    EXPECT_EQ(w->theText[1].text, "Intro start text Two Words end");
    EXPECT_EQ(w->theText[3].text, "no close <bookmark open");
    EXPECT_EQ(w->namedBookmarks, QStringList{QString()});
    const StyledText &runs = *w->theText[1].sText;
    QStringList seen;
    for (int i = 0; i < runs.StyleRunCount(); ++i)
        seen.append(runs.StyleRun(i).Text + (runs.StyleRun(i).Bold ? "/B" : "") + "/" + runs.StyleRun(i).Font);
    EXPECT_EQ(seen, (QStringList{"Intro start text /Geneva", "Two Words/B/Geneva", " end/Geneva"}));
    EXPECT_TRUE(w->textHasChanged());
}

TEST_F(Bookmarks, ClearingKeepsABoldRunBesideTheCode)
{
    docWindow *w = threeSections();
    setSection(w, 2, runs({{"a "}, {"bold<bookmark x>bold", true}, {" z"}}));
    Findmarks::clearAllBookmarks(*w);
    const StyledText &runs = *w->theText[2].sText;
    ASSERT_EQ(runs.StyleRunCount(), 3);
    EXPECT_EQ(runs.StyleRun(1).Text, "boldbold");
    EXPECT_TRUE(runs.StyleRun(1).Bold);
}

// Clearing adds no words: a code glued to the word it marks goes whole, a code standing as a word
// of its own gives its name back as the word. Clear All works on the stored runs of a section not
// shown; the result, text and runs, is what Clear Section gives in the text area.
TEST_F(Bookmarks, ClearingAllOnTheRecordsGivesWhatDeletingInTheFieldGave)
{
    struct Case {
        std::vector<Piece> pieces;
        const char *text;
    };
    const std::vector<Case> cases = {
        {{{"<bookmark opening>It was the summer"}}, "It was the summer"},
        {{{"the <bookmark harbour> was"}}, "the harbour was"},
        {{{"the "}, {"<bookmark harbour>harbour", true}, {" was"}}, "the harbour was"},
        {{{"end of it.\r<bookmark two>Then"}}, "end of it.\rThen"},
        {{{"(<bookmark aside>)"}}, "(aside)"},
        {{{"a <bookm"}, {"ark x> b", true}, {"<bookmark y>"}, {" c"}}, "a x b c"},
        {{{"<bookmark only>"}}, "only"},
        {{{"<book"}, {"<bookmark a>"}, {"mark b> tail"}}, "<bookmark b> tail"},
        {{{"<bookmark <bookmark inner>> and <BookMark up> <bookmark open"}}, "<bookmark inner> and up <bookmark open"},
        {{{"k\u212A <bookmar\u212A kelvin> end"}}, "k\u212A kelvin end"},
        {{{"same "}, {"<bookmark z>", true}, {"style"}}, "same style"},
    };
    for (const Case &c : cases) {
        docWindow *w = threeSections();
        const StyledText before = runs(c.pieces);
        setSection(w, 2, before);
        Findmarks::clearAllBookmarks(*w);
        const QString expectedText = QString::fromUtf8(c.text);
        EXPECT_EQ(w->theText[2].text, expectedText) << c.text;
        ASSERT_TRUE(w->theText[2].sText) << c.text;
        const StyledText cleared = *w->theText[2].sText;

        // The reference: the same section shown and cleared in the text area.
        setSection(w, 2, before);
        w->topicsList->setListIndex(1);
        Findmarks::clearSectionBookmarks(*w);
        EXPECT_EQ(w->wpText->Text(), expectedText) << c.text;
        EXPECT_EQ(cleared, w->wpText->StyledText()) << c.text;
        Editing::doUndo(*w);
        EXPECT_EQ(w->wpText->Text(), before.Text()) << "Clear Section is undone: " << c.text;
        w->dontSave = true;
        w->Close();
    }
}

// Clear All over several sections cannot be undone: it asks first, Cancel the answer Return gives;
// Cancel changes nothing.
TEST_F(Bookmarks, ClearingAllOverSeveralSectionsAsksFirst)
{
    docWindow *w = marked();
    const QString first = w->theText[1].text;
    const QString second = w->theText[2].text;
    {
        TestResponder responder;
        responder.onWindow([](Window &window) {
            auto &dialog = dynamic_cast<ConfirmDialog &>(window);
            EXPECT_EQ(dialog.question->Text(), "Remove 3 bookmarks from 2 sections?");
            EXPECT_TRUE(dialog.cancelButton->Default());
            EXPECT_FALSE(dialog.okButton->Default());
            TestResponder::pressWindowButton(window, QStringLiteral("Cancel"));
        });
        Findmarks::clearAllBookmarks(*w);
        EXPECT_EQ(responder.shown().size(), 1);
    }
    EXPECT_EQ(w->theText[1].text, first);
    EXPECT_EQ(w->theText[2].text, second);
    {
        TestResponder responder;
        responder.press(QStringLiteral("Remove"));
        Findmarks::clearAllBookmarks(*w);
    }
    EXPECT_EQ(w->theText[1].text, "Intro start text Two Words end");
    EXPECT_EQ(w->theText[2].text, "plain <bookmark> bare, then start again");
    EXPECT_EQ(Findmarks::clearAllBookmarksQuestion(1, 1), "Remove 1 bookmark from 1 section?");
}

TEST_F(Bookmarks, InsertingFromTheSelectionOrThroughTheDialog)
{
    docWindow *w = marked();
    Findmarks::buildNamedBookmarks(*w);
    w->topicsList->setListIndex(2);
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(2);
    Findmarks::insertBookmark(*w);
    EXPECT_TRUE(w->wpText->Text().startsWith(QStringLiteral("<bookmark no>no close")));
    EXPECT_EQ(w->wpText->SelText(), "no") << "the marked words stay selected";
    EXPECT_EQ(w->namedBookmarks.last(), "no");

    {
        TestResponder responder;
        responder.onWindow([](Window &window) {
            auto &d = dynamic_cast<NameBookmarkDialog &>(window);
            EXPECT_EQ(d.Title(), "Name Bookmark");
            EXPECT_EQ(gSectionName, "start\tTwo Words\tstart\tno\t");
            TestResponder::setControlText(window, QStringLiteral("NameEdit"), QStringLiteral("  New mark  "));
            TestResponder::pressWindowButton(window, QStringLiteral("OK"));
        });
        w->wpText->setSelStart(0);
        Findmarks::insertBookmark(*w);
    }
    EXPECT_TRUE(w->wpText->Text().startsWith(QStringLiteral("<bookmark New mark><bookmark no>no")));
    EXPECT_EQ(w->namedBookmarks.last(), "no");
    EXPECT_TRUE(w->namedBookmarks.contains(QStringLiteral("New mark")));

    const QString before = w->wpText->Text();
    {
        TestResponder responder;
        responder.cancel();
        Findmarks::insertBookmark(*w);
    }
    EXPECT_EQ(w->wpText->Text(), before);
}

TEST_F(Bookmarks, TheNameDialogRefusesTakenEmptyAndClosingNames)
{
    const char *taken = "This document has a bookmark of that name already.";
    const char *closing = "A bookmark name cannot contain \">\".";
    struct Case {
        const char *existing;
        const char *typed;
        bool ok;
        const char *why;
    } cases[] = {
        {"Intro\t", "intro", false, taken}, {"Intro\t", "  Intro ", false, taken}, {"Intro\t", "Intro2", true, ""},
        {"Intro\t", "   ", false, ""},      {"", "   ", true, ""},                   {"", "", false, ""},
        {"", "a>b", false, closing},        {"", "two words", true, ""},           {"a>b\t", "a>b", false, closing},
    };
    for (const Case &c : cases) {
        gSectionName = QString::fromUtf8(c.existing);
        NameBookmarkDialog &d = NameBookmarkDialog::get();
        EXPECT_TRUE(d.ButtonOK->Enabled());
        d.NameEdit->setText(QStringLiteral("x")); // typed one letter first
        d.NameEdit->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(d.ButtonOK->Enabled(), c.ok) << c.existing << "|" << c.typed;
        EXPECT_EQ(d.Reason->Text(), QString::fromUtf8(c.why)) << c.existing << "|" << c.typed;
        d.ButtonCancel_Action();
        EXPECT_EQ(gSectionName, "");
    }
    // OK at once gives an empty answer; inner blanks stay.
    gSectionName.clear();
    NameBookmarkDialog::get().ButtonOK_Action();
    EXPECT_EQ(gSectionName, "");
    NameBookmarkDialog &d = NameBookmarkDialog::get();
    d.NameEdit->setText(QStringLiteral(" my  mark "));
    d.ButtonOK_Action();
    EXPECT_EQ(gSectionName, "my  mark");
}

// A selection holding ">" would end the code inside the name: refused with a beep, nothing
// written. Insert Bookmark and the other inserts need a section shown.
TEST_F(Bookmarks, ASelectionWithAClosingBracketIsNoNameAndInsertsNeedASection)
{
    struct Row {
        const char *text;
        int length;
        bool written;
    };
    const Row table[] = {{"a>b rest", 3, false}, {"> rest", 1, false}, {"ab rest", 2, true}};
    for (const Row &row : table) {
        SCOPED_TRACE(row.text);
        docWindow *w = marked();
        w->topicsList->setListIndex(0);
        w->wpText->setText(QString::fromLatin1(row.text));
        w->wpText->setSelStart(0);
        w->wpText->setSelLength(row.length);
        resetBeepCount();
        Findmarks::insertBookmark(*w);
        EXPECT_EQ(w->wpText->Text().startsWith(QStringLiteral("<bookmark ")), row.written);
        EXPECT_EQ(beepCount(), row.written ? 0 : 1);
        if (!row.written) {
            EXPECT_EQ(w->wpText->Text(), QString::fromLatin1(row.text));
        }
    }

    docWindow *w = marked();
    w->Show();
    w->topicsList->setListIndex(-1);
    Menu::get();
    Menus::EnableMenuItems();
    auto bar = Menus::menuBarOf(w);
    ASSERT_NE(bar, nullptr);
    for (const char *name : {"InsertBookmark", "InsertTime", "InsertDate", "InsertPageBreak", "InsertCenterTag",
                             "InsertTableofContents"})
        if (auto item = bar->Lookup(QString::fromLatin1(name))) {
            EXPECT_FALSE(item->Enabled()) << name;
        }
    w->topicsList->setListIndex(0);
    Menus::EnableMenuItems();
    EXPECT_TRUE(bar->Lookup(QStringLiteral("InsertBookmark"))->Enabled());
}

// The contextual menu of a bookmark's code removes that bookmark alone, its name staying as text;
// elsewhere the menu offers no removal.
TEST_F(Bookmarks, TheCodesContextualMenuRemovesThatBookmarkAlone)
{
    docWindow *w = marked();
    w->topicsList->setListIndex(0);
    Findmarks::buildNamedBookmarks(*w);
    EditField &text = *w->wpText;
    const QString shown = text.Text(); // "Intro <bookmark start> text <BOOKMARK Two Words> end"
    const int inSecond = int(shown.indexOf(QStringLiteral("Two")));

    auto menuAt = [w](int position) {
        auto base = std::make_shared<MenuItem>(QString());
        Editing::buildContextualMenu(*w, *base, position);
        std::shared_ptr<MenuItem> removal;
        for (const auto &item : base->children())
            if (item->Text().startsWith(QLatin1String("Remove Bookmark")))
                removal = item;
        return removal;
    };
    EXPECT_EQ(menuAt(2), nullptr);
    std::shared_ptr<MenuItem> item = menuAt(inSecond);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Text(), "Remove Bookmark \"Two Words\"");
    w->wpText->onContextualMenuAction(*item);
    EXPECT_EQ(text.Text(), "Intro <bookmark start> text Two Words end");
    EXPECT_EQ(text.SelText(), "Two Words");
    EXPECT_TRUE(text.SelBold()); // the name keeps its runs
    EXPECT_EQ(w->namedBookmarks, (QStringList{QString(), "start", "start"}));
    Editing::doUndo(*w);
    EXPECT_EQ(text.Text(), shown);
}
