// The full-screen page of a document window, as the writer reaches it: Window > Full Screen, F11
// and Escape, the column the text stands in, and the panels that come back at the edge or by key.

#include "AppShellTestSupport.h"

#include "src/document/canvasIconClass.h"
#include "src/shared/MenuLists.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/toolbar/OVToolbarController.h"
#include "src/shared/PreferenceValues.h"

#include "platform/core/Ticks.h"
#include "platform/testing/ProseNovel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include <functional>

using namespace GlobalsModule;

namespace {

struct Bounds {
    int left, top, width, height;
    friend bool operator==(const Bounds &, const Bounds &) = default;
};

template <class T> Bounds boundsOf(const T &thing)
{
    return {thing.Left(), thing.Top(), thing.Width(), thing.Height()};
}

std::ostream &operator<<(std::ostream &out, const Bounds &b)
{
    return out << b.left << "," << b.top << " " << b.width << "x" << b.height;
}

// The window system's own resizes and the menu bar's layout come as events.
void settle() { QTest::qWait(100); }

void key(docWindow &doc, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    int bits = 0;
    if (modifiers & Qt::ControlModifier)
        bits |= Keyboard::Command;
    if (modifiers & Qt::ShiftModifier)
        bits |= Keyboard::Shift;
    if (modifiers & Qt::AltModifier)
        bits |= Keyboard::Option;
    Keyboard::setTestModifiers(bits);
    QTest::keyClick(keyTarget(*doc.wpText), k, modifiers);
    Keyboard::setTestModifiers(std::nullopt);
    settle();
}

bool itemChecked(const char *name)
{
    Menus::EnableMenuItems();
    auto item = menuItem(QString::fromLatin1(name));
    return item && item->Checked();
}

bool itemEnabled(const char *name)
{
    Menus::EnableMenuItems();
    auto item = menuItem(QString::fromLatin1(name));
    return item && item->Enabled();
}

// How many of the prose's characters, in the look the text area shows at position `in`, its
// lines hold: the width it wraps at over their mean width as it draws them.
double charactersInColumn(const EditField &text, const QString &prose, int in)
{
    const auto *edit = qobject_cast<const QTextEdit *>(text.qtWidget());
    if (!edit)
        return 0;
    QTextCursor at(edit->document());
    at.setPosition(in);
    const QFontMetricsF metrics(at.charFormat().font(), edit->viewport());
    const QString characters = QString(prose).remove(QChar(13));
    const double wrap = edit->viewport()->width() - 2 * edit->document()->documentMargin();
    return wrap / (metrics.horizontalAdvance(characters) / characters.size());
}

// The title of the menu open from the window's shown menu bar, without its letter's marker; ""
// when none is open.
QString openMenuTitle(const Window &w)
{
    const QMenuBar *bar = shownMenuBar(w);
    const auto *menu = qobject_cast<const QMenu *>(QApplication::activePopupWidget());
    if (!bar || !menu || !bar->activeAction() || bar->activeAction()->menu() != menu)
        return QString();
    return QString(menu->title()).remove(QLatin1Char('&'));
}

// Alt pressed and let go with nothing between, as the keyboard sends it.
void altAlone(docWindow &doc)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : keyTarget(*doc.wpText);
    QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(target, Qt::Key_Alt, Qt::NoModifier);
    settle();
}

// A key to whatever holds the keyboard: the open menu, else the focused widget.
void keyToFocus(Qt::Key k)
{
    QWidget *target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, k);
    settle();
}

} // namespace

class FullScreenTest : public AppShellTest {
protected:
    void TearDown() override
    {
        setTestPointerPosition(std::nullopt);
        TickClock::instance().resume();
        AppShellTest::TearDown();
    }

    // A new document shown in a window smaller than the screen, its text area focused.
    docWindow *openDocument()
    {
        launch();
        closeEveryWindowUnsaved();
        Menus::choose("FileNew");
        docWindow *doc = application->returnFrontDoc();
        doc->setBounds(60, 80, 640, 420);
        doc->topicsList->setListIndex(0);
        QApplication::setActiveWindow(doc->qtWidget());
        doc->wpText->SetFocus();
        settle();
        return doc;
    }

    // The panels are the controls shown beside the text area in the window's own layout.
    static bool panelsShown(const docWindow &doc)
    {
        return doc.topicsList->Visible() && doc.infoDisplay->Visible() && doc.moveBar->Visible()
               && doc.sectionCanvas[0]->Visible() && doc.wpText->Visible();
    }
    static bool panelsAside(const docWindow &doc)
    {
        return !doc.topicsList->Visible() && !doc.ToolbarCanvas->Visible() && !doc.infoDisplay->Visible()
               && !doc.moveBar->Visible() && !doc.timeDisplay->Visible() && doc.wpText->Visible();
    }
};

TEST_F(FullScreenTest, TheMenuF11AndEscapeEnterAndLeaveAndTheWindowComesBackAsItStood)
{
    struct Road {
        const char *name;
        std::function<void(docWindow &)> enter;
        std::function<void(docWindow &)> leave;
    };
    const Road roads[] = {
        {"the menu",
         [](docWindow &) {
             Menus::choose("WindowFullScreen");
             settle();
         },
         [](docWindow &) {
             Menus::choose("WindowFullScreen");
             settle();
         }},
        {"F11 twice", [](docWindow &d) { key(d, Qt::Key_F11); }, [](docWindow &d) { key(d, Qt::Key_F11); }},
        {"F11 then Escape", [](docWindow &d) { key(d, Qt::Key_F11); }, [](docWindow &d) { key(d, Qt::Key_Escape); }},
        {"the menu's key", [](docWindow &d) { key(d, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier); },
         [](docWindow &d) { key(d, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier); }},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        docWindow *doc = openDocument();
        const Bounds window = boundsOf(*doc);
        const Bounds text = boundsOf(*doc->wpText);
        const Bounds list = boundsOf(*doc->topicsList);
        ASSERT_TRUE(panelsShown(*doc));
        EXPECT_FALSE(itemChecked("WindowFullScreen"));
        EXPECT_FALSE(itemEnabled("WindowFullScreenPanels"));

        road.enter(*doc);
        EXPECT_TRUE(doc->isFullScreenPage());
        EXPECT_TRUE(doc->FullScreen());
        EXPECT_TRUE(doc->qtWidget()->isFullScreen());
        const QRect screen = doc->qtWidget()->screen()->geometry();
        EXPECT_EQ(doc->qtWidget()->frameGeometry().size(), screen.size()) << "the window fills the screen";
        EXPECT_TRUE(panelsAside(*doc));
        EXPECT_EQ(doc->wpText->Top(), 0);
        EXPECT_EQ(doc->wpText->Height(), doc->Height());
        EXPECT_LE(std::abs(doc->wpText->Left() * 2 + doc->wpText->Width() - doc->Width()), 1) << "centred";
        EXPECT_TRUE(itemChecked("WindowFullScreen"));
        EXPECT_TRUE(itemEnabled("WindowFullScreenPanels"));
        EXPECT_FALSE(doc->textHasChanged()) << "the state is the window's, not the document's";

        road.leave(*doc);
        EXPECT_FALSE(doc->isFullScreenPage());
        EXPECT_FALSE(doc->FullScreen());
        EXPECT_FALSE(doc->qtWidget()->isFullScreen());
        EXPECT_EQ(boundsOf(*doc), window);
        EXPECT_EQ(boundsOf(*doc->wpText), text);
        EXPECT_EQ(boundsOf(*doc->topicsList), list);
        EXPECT_TRUE(panelsShown(*doc));
        EXPECT_FALSE(itemChecked("WindowFullScreen"));
    }
}

TEST_F(FullScreenTest, EscapeOutsideThePageLeavesTheWindowAlone)
{
    docWindow *doc = openDocument();
    const Bounds window = boundsOf(*doc);
    key(*doc, Qt::Key_Escape);
    EXPECT_FALSE(doc->isFullScreenPage());
    EXPECT_EQ(boundsOf(*doc), window);
    EXPECT_TRUE(panelsShown(*doc));
}

// The column holds as many characters of the default font as the preference says: a paragraph
// of the default font wraps into lines of about that many.
TEST_F(FullScreenTest, TheColumnHoldsThePreferredNumberOfCharacters)
{
    for (int columns : {40, 70, 100}) {
        SCOPED_TRACE(columns);
        docWindow *doc = openDocument();
        gDefaultSize = 8; // the widest column stays narrower than the offscreen screen
        gFullScreenColumns = columns;
        QString paragraph;
        while (paragraph.size() < 3000)
            paragraph += QStringLiteral("the writer keeps one long work in a document of named sections ");
        doc->wpText->setText(paragraph);
        doc->wpText->setTextFont(gDefaultFont);
        doc->wpText->setTextSize(gDefaultSize);
        doc->wpText->setSelStart(0);
        doc->wpText->setSelLength(int(paragraph.size()));
        doc->wpText->setSelTextFont(gDefaultFont);
        doc->wpText->setSelTextSize(gDefaultSize);
        doc->wpText->setSelLength(0);
        Menus::choose("WindowFullScreen");
        settle();
        ASSERT_LT(doc->wpText->Width(), doc->Width());
        const int lines = doc->wpText->LineNumAtCharPos(int(paragraph.size()) - 1) + 1;
        const double perLine = double(paragraph.size()) / lines;
        EXPECT_GT(perLine, columns * 0.8) << lines << " lines"; // a line ends at a word's end
        EXPECT_LE(perLine, columns + 2) << lines << " lines";
        Menus::choose("WindowFullScreen");
        settle();
        closeEveryWindowUnsaved();
    }
}

// The column's characters are those of the shown section's body, in its font and size, whatever
// the default font: a heading in a font of its own does not count. The column holds 70 of the
// body's characters as the text area lays them out, within one.
TEST_F(FullScreenTest, TheColumnHoldsSeventyCharactersOfTheShownSectionsBodyFont)
{
    const QList<ProseSection> novel = proseNovel(3000);
    ASSERT_FALSE(novel.isEmpty()) << "no corpus novel at " << proseNovelPath().toStdString();
    const struct {
        const char *font;
        int size;
    } bodies[] = {{"Times", 12}, {"Times", 16}, {"Helvetica", 11}, {"Courier", 12}};
    for (const auto &body : bodies) {
        SCOPED_TRACE(std::string(body.font) + " " + std::to_string(body.size));
        docWindow *doc = openDocument();
        gFullScreenColumns = 70;
        const QString heading = QStringLiteral("CHAPTER I.");
        const QString prose = novel.first().text;
        EditField &text = *doc->wpText;
        text.setText(heading + QChar(13) + prose);
        text.setSelStart(0);
        text.setSelLength(text.Text().size());
        text.setSelTextFont(QString::fromLatin1(body.font));
        text.setSelTextSize(body.size);
        text.setSelLength(int(heading.size()));
        text.setSelTextFont(QStringLiteral("Monaco"));
        text.setSelTextSize(28);
        text.setSelLength(0);
        Menus::choose("WindowFullScreen");
        settle();
        ASSERT_TRUE(doc->isFullScreenPage());

        EXPECT_NEAR(charactersInColumn(text, prose, int(heading.size()) + 40), 70, 1);
        ASSERT_LT(text.Width(), doc->Width());
        Menus::choose("WindowFullScreen");
        settle();
        closeEveryWindowUnsaved();
    }
}

// Another section shown on the page (its row chosen in the list the panels bring) gives the
// column the measure of that section's body.
TEST_F(FullScreenTest, AnotherSectionShownGivesTheColumnTheMeasureOfItsBody)
{
    const QList<ProseSection> novel = proseNovel(3000, 1500);
    ASSERT_GE(novel.size(), 2) << "no corpus novel at " << proseNovelPath().toStdString();
    docWindow *doc = openDocument();
    gFullScreenColumns = 70;
    EditField &text = *doc->wpText;
    auto fill = [&](const QString &prose, const char *font, int size) {
        text.setText(prose);
        text.setSelStart(0);
        text.setSelLength(int(prose.size()));
        text.setSelTextFont(QString::fromLatin1(font));
        text.setSelTextSize(size);
        text.setSelLength(0);
    };
    fill(novel[0].text, "Courier", 10);
    Menus::choose("AddSection");
    settle();
    ASSERT_EQ(doc->topicsList->ListCount(), 2);
    ASSERT_EQ(doc->topicsList->ListIndex(), 1) << "the new section is shown";
    fill(novel[1].text, "Times", 16);
    doc->topicsList->setListIndex(0);
    settle();
    ASSERT_TRUE(text.Text().startsWith(novel[0].text.left(40)));

    Menus::choose("WindowFullScreen");
    settle();
    const int narrow = text.WrapWidth();
    key(*doc, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(doc->topicsList->Visible());
    QTest::keyClick(keyTarget(*doc->topicsList), Qt::Key_Down);
    settle();
    ASSERT_EQ(doc->topicsList->ListIndex(), 1);
    ASSERT_TRUE(text.Text().startsWith(novel[1].text.left(40))) << "the second section is shown";
    EXPECT_NEAR(charactersInColumn(text, novel[1].text, 40), 70, 1);
    EXPECT_NE(text.WrapWidth(), narrow);
}

TEST_F(FullScreenTest, ThePanelsComeBackByKeyAndStepAsideAgain)
{
    docWindow *doc = openDocument();
    const int listTop = doc->topicsList->Top();
    const int listBottomMargin = doc->Height() - (doc->topicsList->Top() + doc->topicsList->Height());
    const int infoBottomMargin = doc->Height() - (doc->infoDisplay->Top() + doc->infoDisplay->Height());
    key(*doc, Qt::Key_F11);
    const Bounds column = boundsOf(*doc->wpText);
    ASSERT_TRUE(panelsAside(*doc));
    EXPECT_EQ(shownMenuBar(*doc), nullptr) << "the menu bar hides with the panels";

    key(*doc, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(doc->fullScreenPanelsShown());
    EXPECT_TRUE(panelsShown(*doc));
    EXPECT_EQ(boundsOf(*doc->wpText), column) << "the text keeps its column; the panels come over it";
    const QMenuBar *bar = shownMenuBar(*doc);
    ASSERT_NE(bar, nullptr) << "the menu bar comes with the panels";
    EXPECT_EQ(bar->mapTo(doc->qtWidget(), QPoint(0, 0)), doc->contentWidget()->mapTo(doc->qtWidget(), QPoint(0, 0)))
        << "across the top of the content area";
    EXPECT_EQ(doc->ToolbarCanvas->Top(), bar->height()) << "the toolbar comes below the menu bar";
    EXPECT_EQ(doc->topicsList->Top(), listTop + bar->height());
    EXPECT_EQ(doc->Height() - (doc->topicsList->Top() + doc->topicsList->Height()), listBottomMargin)
        << "the list keeps its margin to the window's bottom";
    EXPECT_EQ(doc->Height() - (doc->infoDisplay->Top() + doc->infoDisplay->Height()), infoBottomMargin);
    Menus::EnableMenuItems();
    EXPECT_EQ(menuItem("WindowFullScreenPanels")->Text(), "Hide Panels");
    // Resting at the edge changes nothing while the key holds them.
    TickClock::instance().set(1000);
    setTestPointerPosition(QPoint(doc->Left() + doc->wpText->Left() + 40, doc->Top() + 200));
    TickClock::instance().advance(60);
    QTest::qWait(150);
    EXPECT_TRUE(panelsShown(*doc)) << "the pointer over the text does not put aside what the key showed";

    key(*doc, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(doc->fullScreenPanelsShown());
    EXPECT_TRUE(panelsAside(*doc));
    EXPECT_EQ(shownMenuBar(*doc), nullptr);
    EXPECT_EQ(boundsOf(*doc->wpText), column);
    Menus::EnableMenuItems();
    EXPECT_EQ(menuItem("WindowFullScreenPanels")->Text(), "Show Panels");
}

TEST_F(FullScreenTest, ThePanelsComeBackWhileThePointerRestsAtTheEdge)
{
    struct Edge {
        const char *name;
        int x, y; // in the content area
    };
    docWindow *doc = openDocument();
    key(*doc, Qt::Key_F11);
    const Edge edges[] = {
        {"left", 0, doc->Height() / 2},
        {"top", doc->Width() / 2, 1},
        {"bottom", doc->Width() / 3, doc->Height() - 1},
    };
    TickClock::instance().set(1000);
    for (const Edge &edge : edges) {
        SCOPED_TRACE(edge.name);
        ASSERT_TRUE(panelsAside(*doc));
        setTestPointerPosition(QPoint(doc->Left() + edge.x, doc->Top() + edge.y));
        QTest::qWait(150);
        EXPECT_TRUE(panelsAside(*doc)) << "a pointer passing by the edge shows nothing";
        TickClock::instance().advance(20);
        QTest::qWait(150);
        EXPECT_TRUE(panelsShown(*doc)) << "resting there shows them";

        // Over a panel they stay; back over the text they step aside.
        setTestPointerPosition(QPoint(doc->Left() + doc->topicsList->Left() + 5, doc->Top() + doc->topicsList->Top() + 5));
        TickClock::instance().advance(20);
        QTest::qWait(150);
        EXPECT_TRUE(panelsShown(*doc));
        setTestPointerPosition(QPoint(doc->Left() + doc->wpText->Left() + doc->wpText->Width() / 2,
                                      doc->Top() + doc->wpText->Top() + doc->wpText->Height() / 2));
        QTest::qWait(150);
        EXPECT_TRUE(panelsAside(*doc));
    }
}

TEST_F(FullScreenTest, EveryCommandAndKeyKeepsWorkingAndTheStateIsEachWindowsOwn)
{
    docWindow *doc = openDocument();
    Menus::choose("FileNew");
    docWindow *other = application->returnFrontDoc();
    ASSERT_NE(other, doc);
    doc->Show();
    doc->Activate();
    QApplication::setActiveWindow(doc->qtWidget());
    doc->wpText->SetFocus();
    ASSERT_EQ(application->returnFrontDoc(), doc);
    key(*doc, Qt::Key_F11);
    ASSERT_TRUE(doc->isFullScreenPage());
    EXPECT_FALSE(other->isFullScreenPage());
    EXPECT_FALSE(other->FullScreen());

    doc->wpText->setText(QString());
    QTest::keyClicks(keyTarget(*doc->wpText), QStringLiteral("Written on the page"));
    EXPECT_EQ(doc->wpText->Text(), "Written on the page");
    key(*doc, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(doc->wpText->SelLength(), int(doc->wpText->Text().size())) << "Select All by its key";
    Menus::choose("EditUndo");
    EXPECT_TRUE(doc->isFullScreenPage()) << "a command leaves the page as it is";

    // The other window is not full screen: the menu shows the front window's state.
    other->Show();
    other->Activate();
    ASSERT_EQ(application->returnFrontDoc(), other);
    EXPECT_FALSE(itemChecked("WindowFullScreen"));
    EXPECT_FALSE(itemEnabled("WindowFullScreenPanels"));
}

// The menu bar's keys while the panels are aside: Alt with a menu's letter and F10 bring the menu
// bar over the text and open that menu, as they do in the window's own bar; the text keeps its
// column. Escape closes the menu and the bar goes with it, the page staying full screen and the
// keyboard back in the text; with the pointer at an edge then, the bar stays until it is back over
// the text.
TEST_F(FullScreenTest, AltWithAMenusLetterAndF10BringTheMenuBarAndOpenTheMenu)
{
    struct Road {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *menu;
    };
    const Road roads[] = {
        {"Alt+F", Qt::Key_F, Qt::AltModifier, "File"},
        {"Alt+W", Qt::Key_W, Qt::AltModifier, "Window"},
        {"Alt+H", Qt::Key_H, Qt::AltModifier, "Help"},
        {"F10", Qt::Key_F10, Qt::NoModifier, "File"},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        docWindow *doc = openDocument();
        if (road.key == Qt::Key_F10) {
            key(*doc, road.key);
            EXPECT_EQ(openMenuTitle(*doc), road.menu) << "F10 opens the first menu of the window's own bar";
            keyToFocus(Qt::Key_Escape);
            keyToFocus(Qt::Key_Escape);
        }
        key(*doc, Qt::Key_F11);
        ASSERT_TRUE(doc->isFullScreenPage());
        const Bounds column = boundsOf(*doc->wpText);
        const QPoint overTheText(doc->Left() + column.left + column.width / 2, doc->Top() + column.height / 2);
        setTestPointerPosition(overTheText);
        ASSERT_EQ(shownMenuBar(*doc), nullptr);

        key(*doc, road.key, road.modifiers);
        EXPECT_NE(shownMenuBar(*doc), nullptr) << "the menu bar comes";
        EXPECT_EQ(openMenuTitle(*doc), road.menu);
        EXPECT_TRUE(panelsShown(*doc));
        EXPECT_EQ(boundsOf(*doc->wpText), column) << "the text keeps its column";
        QTest::qWait(200);
        EXPECT_EQ(openMenuTitle(*doc), road.menu) << "the bar stays while its menu is open";

        keyToFocus(Qt::Key_Escape);
        QTest::qWait(150);
        EXPECT_FALSE(Menus::menuOpen());
        EXPECT_EQ(shownMenuBar(*doc), nullptr) << "the bar goes with the menu";
        EXPECT_TRUE(panelsAside(*doc));
        EXPECT_TRUE(doc->isFullScreenPage()) << "the Escape was the menu's";
        EXPECT_TRUE(doc->wpText->HasFocus()) << "the keyboard is back in the text";
        EXPECT_EQ(boundsOf(*doc->wpText), column);

        // With the pointer at the top edge as the menu closes, the bar stays until it is back
        // over the text.
        key(*doc, road.key, road.modifiers);
        ASSERT_EQ(openMenuTitle(*doc), road.menu);
        setTestPointerPosition(QPoint(doc->Left() + doc->Width() / 2, doc->Top()));
        keyToFocus(Qt::Key_Escape);
        QTest::qWait(150);
        EXPECT_NE(shownMenuBar(*doc), nullptr) << "the pointer at the edge holds the bar";
        setTestPointerPosition(overTheText);
        QTest::qWait(150);
        EXPECT_EQ(shownMenuBar(*doc), nullptr);
        EXPECT_TRUE(panelsAside(*doc));
        EXPECT_TRUE(doc->isFullScreenPage());
        closeEveryWindowUnsaved();
    }
}

// Alt pressed and let go alone gives the menu bar that comes the keyboard, its first title
// chosen, as in the window's own bar: the arrows go along it and open a menu. Escape lets the bar
// go, whether the bar or its menu holds the keyboard.
TEST_F(FullScreenTest, AltAloneBringsTheMenuBarWithTheKeyboardAndEscapeLetsItGo)
{
    docWindow *doc = openDocument();
    key(*doc, Qt::Key_F11);
    ASSERT_TRUE(doc->isFullScreenPage());
    const Bounds column = boundsOf(*doc->wpText);
    setTestPointerPosition(QPoint(doc->Left() + column.left + column.width / 2, doc->Top() + column.height / 2));

    altAlone(*doc);
    const QMenuBar *bar = shownMenuBar(*doc);
    ASSERT_NE(bar, nullptr) << "the menu bar comes";
    EXPECT_TRUE(bar->hasFocus()) << "and takes the keyboard";
    ASSERT_NE(bar->activeAction(), nullptr);
    EXPECT_EQ(bar->activeAction()->text().remove(QLatin1Char('&')), "File");
    EXPECT_FALSE(Menus::menuOpen()) << "no menu opens yet";
    QTest::qWait(200);
    EXPECT_NE(shownMenuBar(*doc), nullptr) << "the bar stays while it holds the keyboard";
    keyToFocus(Qt::Key_Escape);
    QTest::qWait(150);
    EXPECT_EQ(shownMenuBar(*doc), nullptr) << "Escape lets the bar go";
    EXPECT_TRUE(panelsAside(*doc));
    EXPECT_TRUE(doc->isFullScreenPage());
    EXPECT_TRUE(doc->wpText->HasFocus());

    altAlone(*doc);
    ASSERT_NE(shownMenuBar(*doc), nullptr);
    keyToFocus(Qt::Key_Right);
    keyToFocus(Qt::Key_Down);
    EXPECT_EQ(openMenuTitle(*doc), "Edit") << "the arrows go along the bar and open its menu";
    keyToFocus(Qt::Key_Escape);
    QTest::qWait(150);
    EXPECT_EQ(shownMenuBar(*doc), nullptr);
    EXPECT_TRUE(doc->isFullScreenPage());
    EXPECT_TRUE(doc->wpText->HasFocus());
    QTest::keyClicks(keyTarget(*doc->wpText), QStringLiteral("typed"));
    EXPECT_TRUE(doc->wpText->Text().contains(QStringLiteral("typed"))) << "the keys go to the text again";
}

// Once Show Panels has brought the menu bar, its letters open its menus, and the panels stay
// as the key asked when the menu closes.
TEST_F(FullScreenTest, AfterShowPanelsAltWithAMenusLetterOpensItsMenu)
{
    docWindow *doc = openDocument();
    key(*doc, Qt::Key_F11);
    const Bounds column = boundsOf(*doc->wpText);
    setTestPointerPosition(QPoint(doc->Left() + column.left + column.width / 2, doc->Top() + column.height / 2));
    key(*doc, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(doc->fullScreenPanelsShown());
    ASSERT_NE(shownMenuBar(*doc), nullptr);
    for (const auto &[letter, menu] : {std::pair{Qt::Key_F, "File"}, std::pair{Qt::Key_E, "Edit"}, std::pair{Qt::Key_W, "Window"}}) {
        SCOPED_TRACE(menu);
        key(*doc, letter, Qt::AltModifier);
        EXPECT_EQ(openMenuTitle(*doc), menu);
        keyToFocus(Qt::Key_Escape);
        keyToFocus(Qt::Key_Escape);
        QTest::qWait(150);
        EXPECT_FALSE(Menus::menuOpen());
        EXPECT_TRUE(panelsShown(*doc)) << "the panels stay as Show Panels asked";
        EXPECT_NE(shownMenuBar(*doc), nullptr);
        EXPECT_TRUE(doc->isFullScreenPage());
        doc->wpText->SetFocus();
    }
}
