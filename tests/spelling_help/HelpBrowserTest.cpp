#include "src/spelling_help/HelpWindows.h"

#include "platform/ui/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EditField.h"
#include "platform/ui/HTMLViewer.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/StaticText.h"
#include "platform/testing/KeyPress.h"
#include "platform/testing/TestResponder.h"
#include "platform/ui/menus/Menus.h"

#include "tests/shared/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

namespace {

inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}

QString page(const QString &title, const QString &body)
{
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

class HelpBrowser : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        write("a.html", page("Alpha", "<p>first</p> page"));
        write("b.html", page("Beta", "<p>one</p> <b>two</b> Tom &amp; Jerry"));
        write("c-sub/c.html", page("Gamma", "heads the folder, needle"));
        write("c-sub/d.html", page("Delta", "under gamma"));
        write("e-one/e.html", page("Epsilon", "alone in its folder, needle"));
        write("f-sub/f.html", page("Phi", "second folder"));
        write("f-sub/g.html", page("Gimel", "under phi"));
        write("style.css", "body { color: red }");
        write("Z.CSS", "p { margin: 0 }");
        write(".hidden.html", page("Hidden", "needle"));
        write("picture.png", "not html");
        help = WindowRef<helpWindowWeb>(newWindow<helpWindowWeb>());
        resetBeepCount();
    }
    void TearDown() override
    {
        if (help.isOpen())
            help->Close();
    }
    void write(const QString &name, const QString &text)
    {
        const QString path = dir.path() + "/" + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    QStringList rows() const
    {
        QStringList out;
        for (int r = 0; r < help->topicsList->ListCount(); ++r)
            out << QString(help->topicsList->RowDepth(r), '>') + help->topicsList->List(r)
                       + (help->topicsList->RowIsFolder(r) ? "/" : "");
        return out;
    }
    QString selected() const
    {
        const int r = help->topicsList->ListIndex();
        return r < 0 ? QString() : help->topicsList->List(r);
    }
    void search(const QString &text)
    {
        help->findEdit->setText(text);
        help->findButton_Action();
    }

    QTemporaryDir dir;
    WindowRef<helpWindowWeb> help;
};

TEST_F(HelpBrowser, ReadsTheFolderIntoTheTopicTree)
{
    help->helpShow(GetFolderItem(dir.path()));
    ASSERT_TRUE(help->helpInited);
    EXPECT_TRUE(help->Visible());
    // picture.png is read as a page (its file name stands for the missing title); .css files in
    // any case and invisible files are not pages; a one-page sub-folder is a plain row.
    EXPECT_EQ(rows(), QStringList({"Alpha", "Beta", "Gamma/", "Epsilon", "Phi/", "picture.png"}));
    EXPECT_EQ(help->helpSearchText.size(), 8);
    EXPECT_EQ(help->helpSearchText.at(1), "Betaone two Tom &amp; Jerry");
    EXPECT_EQ(help->helpHTML.Keys(),
              QStringList({"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Phi", "Gimel", "picture.png"}));
    EXPECT_EQ(selected(), "Alpha");
    EXPECT_TRUE(help->hViewer->PagePath().endsWith("/a.html"));
    // Opening the folder row lists its later pages under it.
    help->topicsList->setExpanded(2, true);
    EXPECT_EQ(rows(), QStringList({"Alpha", "Beta", "Gamma/", ">Delta", "Epsilon", "Phi/", "picture.png"}));
    help->topicsList->setListIndex(3);
    EXPECT_TRUE(help->hViewer->PagePath().endsWith("/c-sub/d.html"));

    // Read once: another folder later shows the first manual; closing only hides.
    QTemporaryDir other;
    help->helpShow(GetFolderItem(other.path()));
    EXPECT_EQ(help->topicsList->ListCount(), 7);
    EXPECT_TRUE(help->Event_CancelClose(false));
    EXPECT_FALSE(help->Visible());
    help->helpShow(FolderItem());
    EXPECT_TRUE(help->Visible());
    EXPECT_EQ(selected(), "Delta");
    EXPECT_FALSE(help->Event_CancelClose(true));
}

namespace {
// The texts of a bar's menus as the window shows them, access letters left out; a menu's rows
// follow its title after ":".
QStringList shownMenus(QMenuBar *bar)
{
    QStringList out;
    for (QAction *title : bar->actions()) {
        QStringList rows;
        if (QMenu *menu = title->menu()) {
            emit menu->aboutToShow();
            for (QAction *a : menu->actions())
                rows << (a->isSeparator() ? QStringLiteral("-") : a->text().remove(u'&'));
        }
        out << title->text().remove(u'&') + QStringLiteral(": ") + rows.join(QStringLiteral(" | "));
    }
    return out;
}

QAction *shownAction(QMenuBar *bar, const QString &menu, const QString &row)
{
    for (QAction *title : bar->actions())
        if (title->text().remove(u'&') == menu && title->menu())
            for (QAction *a : title->menu()->actions())
                if (a->text().remove(u'&').section(u'\t', 0, 0) == row)
                    return a;
    return nullptr;
}
} // namespace

// The manual's window holds the menus that apply to it, and closes by File > Close, Ctrl+W and
// Escape, in the page list and in the search field alike; closing keeps it for the next showing.
TEST_F(HelpBrowser, ClosesByFileCloseCtrlWAndEscapeAndShowsMenusOfItsOwn)
{
    struct Behind : Window {
        Behind() { applyLayout({.Title = QStringLiteral("Behind")}); }
    } behind;
    behind.open();
    help->helpShow(GetFolderItem(dir.path()));
    ASSERT_TRUE(waitUntilActive(help->qtWidget()));
    QMenuBar *bar = help->qtMainWindow()->menuBar();
    EXPECT_EQ(shownMenus(bar), QStringList({"File: Close\tCtrl+W | - | Quit\tCtrl+Q",
                                            "Edit: Copy\tCtrl+C | Select All\tCtrl+A"}));

    enum class Road { FileClose, CtrlW, Escape, EscapeInSearchField };
    for (Road road : {Road::FileClose, Road::CtrlW, Road::Escape, Road::EscapeInSearchField}) {
        SCOPED_TRACE(int(road));
        // The user comes from another window, as after each closing.
        behind.Activate();
        ASSERT_TRUE(waitUntilActive(behind.qtWidget()));
        help->helpShow(FolderItem());
        ASSERT_TRUE(waitUntilActive(help->qtWidget()));
        switch (road) {
        case Road::FileClose: {
            emit bar->actions().at(0)->menu()->aboutToShow();
            QAction *close = shownAction(bar, QStringLiteral("File"), QStringLiteral("Close"));
            ASSERT_NE(close, nullptr);
            EXPECT_TRUE(close->isEnabled());
            close->trigger();
            break;
        }
        case Road::CtrlW:
            pressKey(keyboardTarget(), Qt::Key_W, QStringLiteral("\x17"), Qt::ControlModifier);
            break;
        case Road::Escape:
            help->topicsList->SetFocus();
            pressKey(keyboardTarget(), Qt::Key_Escape, QStringLiteral("\x1b"));
            break;
        case Road::EscapeInSearchField:
            help->findEdit->SetFocus();
            ASSERT_TRUE(help->helpFindHasFocus);
            pressKey(keyboardTarget(), Qt::Key_Escape, QStringLiteral("\x1b"));
            break;
        }
        EXPECT_FALSE(help->Visible());
        EXPECT_TRUE(help.isOpen());
    }
    help->helpShow(FolderItem());
    EXPECT_EQ(rows().size(), 6);
}

TEST_F(HelpBrowser, IgnoresMissingFoldersAndFiles)
{
    help->helpShow(FolderItem());
    help->helpShow(GetFolderItem(dir.path() + "/missing"));
    help->helpShow(GetFolderItem(dir.path() + "/a.html"));
    EXPECT_FALSE(help->helpInited);
    EXPECT_FALSE(help->Visible());
}

TEST_F(HelpBrowser, StripsTagsOneByOne)
{
    EXPECT_EQ(helpWindowWeb::helpStripHTML("<p>one</p> <b>two</b>"), "one two");
    EXPECT_EQ(helpWindowWeb::helpStripHTML("a <a\nhref=\"x\">b</a> &amp;"), "a b &amp;");
    EXPECT_EQ(helpWindowWeb::helpReturnTitle("<HTML><TITLE>Big</TITLE>"), "Big");
    EXPECT_EQ(helpWindowWeb::helpReturnTitle("<title>no end"), "");
}

TEST_F(HelpBrowser, SearchWrapsAndReportsWhatIsNotFound)
{
    help->helpShow(GetFolderItem(dir.path()));
    EXPECT_FALSE(help->findButton->Enabled());
    help->findEdit->setText("needle");
    EXPECT_TRUE(help->findButton->Enabled());
    help->findButton_Action();
    EXPECT_EQ(help->findButton->Caption(), "Find Next");
    // From Alpha (row 0) the next page holding it is Gamma; its folder row is selected.
    EXPECT_EQ(selected(), "Gamma");
    help->findButton_Action();
    EXPECT_EQ(selected(), "Epsilon"); // searched on after position 2 (the row index)
    help->findButton_Action();
    EXPECT_EQ(selected(), "Gamma"); // wrapped past the last page
    // An entity is found as written; the hidden page is not searched.
    search("&amp;");
    EXPECT_EQ(selected(), "Beta");
    EXPECT_EQ(help->findButton->Caption(), "Find Next");
    help->findEdit->setText("nowhere");
    EXPECT_EQ(help->findButton->Caption(), "Find");
    TestResponder responder;
    responder.press("OK");
    help->findButton_Action();
    EXPECT_EQ(responder.messages(),
              QStringList({"Sorry, I couldn't find \u2018nowhere\u2019 anywhere in the help files."}));
    EXPECT_EQ(beepCount(), 1);
    EXPECT_EQ(selected(), "Beta");
    EXPECT_EQ(help->findButton->Caption(), "Find");
}

// The window is named for the application; a hit of Search Help is marked wherever it stands on
// the page, the first selected, and the marks go with the page.
TEST_F(HelpBrowser, SearchMarksEveryHitOnThePageItShows)
{
    write("c-sub/c.html", page("Gamma", "heads the folder, needle<p>more text</p><p>a Needle again, and needle</p>"));
    help->helpShow(GetFolderItem(dir.path()));
    EXPECT_EQ(help->Title(), "Orvella Help");
    search("needle");
    ASSERT_EQ(selected(), "Gamma");
    const QString text = help->hViewer->PlainText();
    QStringList marked;
    for (const auto &[start, length] : help->hViewer->Marks())
        marked << QString::number(start) + ":" + text.mid(start, length);
    const qsizetype first = text.indexOf("needle");
    const qsizetype second = text.indexOf("Needle");
    const qsizetype third = text.lastIndexOf("needle");
    EXPECT_EQ(marked, (QStringList{QString::number(first) + ":needle", QString::number(second) + ":Needle",
                                   QString::number(third) + ":needle"}));
    EXPECT_EQ(help->hViewer->SelectedText(), "needle");
    help->topicsList->setListIndex(0);
    EXPECT_TRUE(help->hViewer->Marks().isEmpty());
}

// The topics column is as wide as its longest topic needs, the page keeping its room.
TEST_F(HelpBrowser, TheTopicsColumnShowsItsLongestTopicWhole)
{
    const QString longest = "Sections, Styles and Everything the Text Area Does With Them";
    write("c-sub/d.html", page(longest, "under gamma"));
    help->helpShow(GetFolderItem(dir.path()));
    EXPECT_GE(help->topicsList->Width(), help->topicsList->widthToShow(longest, 1));
    EXPECT_GE(help->hViewer->Width(), 270);
    EXPECT_GE(help->Width() - help->hViewer->Left(), 285);
    EXPECT_EQ(help->hViewer->Left(), help->moveBar->Left() + 15);
}

TEST_F(HelpBrowser, EmptyManualGivesAnEmptyTreeAndEverySearchFails)
{
    QTemporaryDir empty;
    help->helpShow(GetFolderItem(empty.path()));
    EXPECT_EQ(help->topicsList->ListCount(), 0);
    TestResponder responder;
    responder.press("OK");
    search("x");
    EXPECT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(beepCount(), 1);
}

TEST_F(HelpBrowser, FollowingALinkSelectsThePageByTitle)
{
    help->helpShow(GetFolderItem(dir.path()));
    const QString shown = help->hViewer->PagePath();
    // A title inside a closed folder opens that folder; a folder opened on the way is closed.
    help->hViewer_TitleChanged("gimel");
    EXPECT_EQ(rows(), QStringList({"Alpha", "Beta", "Gamma/", "Epsilon", "Phi/", ">Gimel", "picture.png"}));
    EXPECT_EQ(selected(), "Gimel");
    EXPECT_EQ(help->hViewer->PagePath(), shown); // the viewer's own page is not loaded again
    EXPECT_FALSE(help->helpDontChange);
    // A page outside the manual changes nothing, and the next user selection loads its page.
    help->hViewer_TitleChanged("Somewhere Else");
    EXPECT_EQ(selected(), "Gimel");
    help->topicsList->setListIndex(1);
    EXPECT_TRUE(help->hViewer->PagePath().endsWith("/b.html"));
    // A real link followed by the viewer.
    write("a.html", page("Alpha", "<a href=\"c-sub/d.html\">go</a>"));
    help->hViewer->LoadPage(GetFolderItem(dir.path() + "/c-sub/d.html"));
    EXPECT_EQ(selected(), "Delta");
}

TEST_F(HelpBrowser, StatusLineKeysAndSplitter)
{
    help->helpShow(GetFolderItem(dir.path()));
    help->hViewer_StatusChanged("file:///Help/Getting%20Started.html");
    EXPECT_EQ(help->status->Text(), "Go to file \"Getting Started.html");
    help->hViewer_StatusChanged("file:///Help/");
    EXPECT_EQ(help->status->Text(), "Go to file \"");
    help->hViewer_StatusChanged("");
    EXPECT_EQ(help->status->Text(), "");

    // Up from the first row selects the last, down from the last the first; Right on a plain row
    // is consumed and changes nothing.
    EXPECT_TRUE(help->Event_KeyDown(QString(QChar(KeyCode::Up))));
    EXPECT_EQ(selected(), "picture.png");
    EXPECT_TRUE(help->Event_KeyDown(QString(QChar(KeyCode::Down))));
    EXPECT_EQ(selected(), "Alpha");
    EXPECT_TRUE(help->Event_KeyDown(QString(QChar(KeyCode::Right))));
    EXPECT_EQ(help->topicsList->ListCount(), 6);
    help->topicsList->setListIndex(2);
    EXPECT_TRUE(help->Event_KeyDown(QString(QChar(KeyCode::Right))));
    EXPECT_TRUE(help->topicsList->Expanded(2));
    EXPECT_TRUE(help->Event_KeyDown(QString(QChar(KeyCode::Left))));
    EXPECT_FALSE(help->topicsList->Expanded(2));
    EXPECT_FALSE(help->Event_KeyDown("x"));
    // Keys typed into the search field are the field's.
    help->findEdit_GotFocus();
    EXPECT_FALSE(help->Event_KeyDown(QString(QChar(KeyCode::Up))));
    help->findEdit_LostFocus();

    // The splitter stops at 100 and at the window's width - 300.
    ASSERT_EQ(help->Width(), 600);
    EXPECT_EQ(help->helpOldColumn, 154);
    EXPECT_TRUE(help->moveBar_MouseDown(3, 3));
    help->moveBar_MouseDrag(-100, 5);
    EXPECT_EQ(help->helpOldColumn, 100);
    EXPECT_EQ(help->moveBar->Left(), 100);
    EXPECT_EQ(help->topicsList->Width(), 85);
    EXPECT_EQ(help->hViewer->Left(), 115);
    EXPECT_EQ(help->hViewer->Width(), 470);
    help->moveBar_MouseDrag(1000, 5);
    EXPECT_EQ(help->helpOldColumn, 300);
    EXPECT_EQ(help->status->Left(), 315);
    help->moveBar_MouseDrag(120, 5); // 300 + 120 is clamped again
    help->moveBar_MouseDrag(-50, 5);
    help->moveBar_MouseUp(0, 0);
    EXPECT_EQ(help->moveBar->Left(), 250);
}

TEST(HelpBrowserEmptyState, NoRowSelectedConsumesKeys)
{
    WindowRef<helpWindowWeb> help(newWindow<helpWindowWeb>());
    EXPECT_TRUE(help->Event_KeyDown(QString(QChar(KeyCode::Down))));
    help->Close();
}

} // namespace
