/*
 * Follows and inserts links in real document windows, while the desktop, the modifier keys and the
 * dialogs answer to the test. The cases build on one another: first the word picked around the
 * caret, then a link resolved to a section or bookmark, then a word turned into an address, and
 * then the Command-click that ends in one of these or in a beep. An address that would be opened
 * lands in a list of the fixture, so a case can check it beside the row the section list shows.
 * Opener and modifier keys are process-wide and given back after each case.
 */
#include "GlossaryTestSupport.h"

#include "src/findmarks/InsertLinkDialog.h"
#include "src/shared/DialogHandOver.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/system/Desktop.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/RadioButton.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QUrl>

using namespace GlobalsModule;

namespace {

class Links : public GlossaryTest {
protected:
    void SetUp() override
    {
        GlossaryTest::SetUp();
        // Takes the place of the desktop, so no browser or mail program starts; true tells the
        // caller that the address was opened.
        Desktop::setOpener([this](const QUrl &url) {
            opened.append(url.toString());
            return true;
        });
    }
    void TearDown() override
    {
        // The opener captured this fixture, so it is dropped before the fixture and its list are
        // gone.
        Desktop::resetOpener();
        // Clears the override altogether; the 0 that commandClick leaves is still a set value,
        // that of no key held.
        Keyboard::setTestModifiers(std::nullopt);
        GlossaryTest::TearDown();
    }

    // Sections "One", "Second Part" and "Notes"; "Notes" holds a bookmark.
    static docWindow *linked(const QString &firstText)
    {
        docWindow *w = newDocument({QStringLiteral("One"), QStringLiteral("Second Part"), QStringLiteral("Notes")});
        // theText counts sections from 1 and the list counts rows from 0, so theText[3] is the
        // section at row 2.
        w->theText[1].text = firstText;
        w->theText[3].text = QStringLiteral("see <bookmark Here> now");
        w->topicsList->setListIndex(0);
        return w;
    }

    // A Command-click near the start of the first line.
    static bool commandClick(docWindow *w)
    {
        Keyboard::setTestModifiers(Keyboard::Command);
        const bool consumed = w->wpText->onMouseDown(2, 4);
        // Put back before the return, so that a later onMouseDown in the same case is a plain
        // click.
        Keyboard::setTestModifiers(0);
        return consumed;
    }

    QStringList opened;
};

} // namespace

TEST_F(Links, WordBounds)
{
    // caret is the number of characters before it: in the first text 4 lies just after "<" and 17
    // just after the P of Part, so that last selection starts one character before the caret.
    // selected is read only where selects is true.
    struct Case {
        const char *text;
        int caret;
        bool selects;
        const char *selected;
    } cases[] = {
        {"go <link Second Part> on", 4, true, "<link Second Part>"},   // on the prefix: the whole code
        {"go <link Second Part> on", 10, true, "Second Part>"},        // first word of the name to ">"
        {"go <link Second Part> on", 17, true, "Part>"},               // a later word: from it only
        {"plain words here", 2, true, "plain words here"},             // blanks do not end it forwards
        {"line\rnext", 5, false, ""},                                  // right after a return
        {"end", 3, true, "end"},
    };
    for (const Case &c : cases) {
        EditField field;
        field.setText(QString::fromUtf8(c.text));
        field.setSelStart(c.caret);
        EXPECT_EQ(Findmarks::selectCurrentWord(&field), c.selects) << c.text << c.caret;
        if (c.selects) {
            EXPECT_EQ(field.SelText(), QString::fromUtf8(c.selected)) << c.text << c.caret;
        }
    }
    EXPECT_FALSE(Findmarks::selectCurrentWord(nullptr));
}

TEST_F(Links, ALinkNamesASectionThenABookmark)
{
    docWindow *w = linked(QStringLiteral("x"));
    EXPECT_TRUE(Findmarks::isHotLink(*w, QStringLiteral("<LINK second part>")));
    EXPECT_EQ(w->topicsList->ListIndex(), 1);
    EXPECT_TRUE(Findmarks::isHotLink(*w, QStringLiteral("<insert One>")));
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
    // No section of that name: the bookmark's section is shown with its code selected.
    EXPECT_TRUE(Findmarks::isHotLink(*w, QStringLiteral("<link here>")));
    EXPECT_EQ(w->topicsList->ListIndex(), 2);
    EXPECT_EQ(w->wpText->SelText(), "<bookmark Here>");
    // Such a piece is what selectCurrentWord picks from a later word of a link; without its
    // opening it is no link, and the shown row stays.
    EXPECT_FALSE(Findmarks::isHotLink(*w, QStringLiteral("Part>")));
    EXPECT_EQ(w->topicsList->ListIndex(), 2);
}

TEST_F(Links, TheAddressRule)
{
    // The word ends at a blank or ">", a scheme keeps its letter case, and a bare www or mail name
    // gets a prefix. An empty address means there is nothing to open.
    const struct {
        const char *word;
        const char *address;
    } cases[] = {
        {"http://example.org/a more", "http://example.org/a"},
        {"HTTPS://example.org", "HTTPS://example.org"},
        {"www.example.org>", "http://www.example.org"},
        {"someone@example.com", "mailto:someone@example.com"},
        {"<mailto:a@b.org>", "mailto:a@b.org"},
        {"file:///etc/passwd", ""},
        {"ftp://example.org", ""},
        {"hello", ""},
        {"javascript:alert(1)", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Findmarks::addressFor(QString::fromUtf8(c.word)), QString::fromUtf8(c.address)) << c.word;
}

TEST_F(Links, CommandClickFollowsOpensOrBeeps)
{
    docWindow *w = linked(QStringLiteral("<link Notes> and more"));
    EXPECT_FALSE(w->wpText->onMouseDown(2, 4)); // no Command: an ordinary click
    EXPECT_TRUE(commandClick(w));
    EXPECT_EQ(w->topicsList->ListIndex(), 2);
    EXPECT_TRUE(opened.isEmpty());

    struct Case {
        const char *text;
        const char *opened; // "" when it beeps
    } cases[] = {
        {"www.example.org is ours", "http://www.example.org"},
        {"someone@example.com wrote", "mailto:someone@example.com"},
        {"nothing here", ""},
    };
    for (const Case &c : cases) {
        // The list and the beep count outlive a round, so each round starts them from nothing.
        opened.clear();
        resetBeepCount();
        docWindow *d = linked(QString::fromUtf8(c.text));
        // The click is consumed even when it finds nothing and beeps.
        EXPECT_TRUE(commandClick(d)) << c.text;
        EXPECT_EQ(d->topicsList->ListIndex(), 0);
        if (*c.opened) {
            EXPECT_EQ(opened, QStringList{QString::fromUtf8(c.opened)});
            EXPECT_EQ(beepCount(), 0);
        } else {
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_EQ(beepCount(), 1);
        }
        closeQuietly(d);
    }
}

TEST_F(Links, InsertingALinkOrAnInsertion)
{
    docWindow *w = linked(QStringLiteral("keep this"));
    for (int round = 0; round < 2; ++round) {
        const bool option = round == 1;
        TestResponder responder;
        responder.onWindow([option](Window &window) {
            auto &d = dynamic_cast<InsertLinkDialog &>(window);
            EXPECT_EQ(d.Title(), "Insert Section or Link Tag");
            // The whole title fits in the title bar, beside room for the window manager's buttons
            // and a bold title font.
            QFont titleFont = QApplication::font();
            titleFont.setBold(true);
            EXPECT_LE(QFontMetrics(titleFont).horizontalAdvance(d.Title()) + 120, d.Width());
            EXPECT_EQ(d.listPopup->ListCount(), 3); // each name once, however often it opened
            EXPECT_EQ(d.listPopup->Text(), "One");
            EXPECT_EQ(d.insertRadio->Value(), option);
            EXPECT_EQ(d.linkRadio->Value(), !option);
            d.listPopup->setListIndex(1);
            TestResponder::pressWindowButton(window, QStringLiteral("OK"));
        });
        // The selected characters are kept, not replaced. The first code goes in at 5 before
        // "this", the second at 5 again before the link, so the insertion made last stands first
        // in the text.
        w->wpText->setSelStart(5);
        w->wpText->setSelLength(4);
        Findmarks::insertLink(*w, option);
        EXPECT_FALSE(w->doingUndo);
    }
    EXPECT_EQ(w->wpText->Text(), "keep <insert Second Part><link Second Part>this");
    EXPECT_EQ(gDialogString, "T\tSecond Part");

    // Clears the mark left by the two insertions, so that the check below speaks of the cancelled
    // one alone.
    w->textHasChanged(false);
    TestResponder responder;
    responder.press(QStringLiteral("Cancel"));
    Findmarks::insertLink(*w, false);
    EXPECT_EQ(w->wpText->Text(), "keep <insert Second Part><link Second Part>this");
    EXPECT_FALSE(w->textHasChanged());
    EXPECT_EQ(gDialogString, "");
}
