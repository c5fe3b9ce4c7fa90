/*
 * Builds the help browser window and runs it: reading the pages, listing them, searching them and
 * moving the splitter. The first helpShow reads the folder tree into three collections paired by
 * position, from which the topic list is filled. Selecting a topic is what loads a page: clicks,
 * arrow keys and Find all end in topicsList_Change, which calls helpShowTopic. The viewer then
 * reports the page's title, and hViewer_TitleChanged moves the selection to match, with
 * helpDontChange set so that the page is not loaded a second time. Layout after a drag or a fit
 * goes through helpAdjustColumns.
 */
#include "src/spelling_help/HelpWindows.h"

#include "src/shared/FileUtils.h"

#include "platform/carbon/SystemColors.h"
#include "platform/files/BinaryStream.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Application.h"
#include "platform/ui/BevelButton.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EditField.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/HTMLViewer.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/SingleWindow.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The width the splitter leaves the page, from the splitter to the window's right edge.
constexpr int kLeastPageRoom = 300;

// Hands back the item it was given, so that a new item can be set up inside the Append call that
// adds it.
std::shared_ptr<MenuItem> row(std::shared_ptr<MenuItem> item, QChar mnemonic)
{
    item->setAutoEnable(true);
    item->setMnemonic(mnemonic);
    return item;
}

// What applies to a manual: closing it and quitting; copying from the page.
std::shared_ptr<MenuBar> helpMenuBar()
{
    // Built on the first call and then shared by each help window; what a command does is
    // therefore attached to the window or the viewer, not to the items here.
    static const std::shared_ptr<MenuBar> bar = [] {
        auto b = std::make_shared<MenuBar>();
        auto file = row(std::make_shared<MenuItem>(QStringLiteral("HelpFileMenu"), QStringLiteral("File")), u'F');
        b->Append(file);
        file->Append(row(std::make_shared<MenuItem>(QStringLiteral("FileClose"), QStringLiteral("Close"),
                                                    QStringLiteral("Cmd+W")),
                         u'C'));
        file->Append(std::make_shared<MenuItem>(QStringLiteral("HelpFileSeparator"), QStringLiteral("-")));
        file->Append(row(std::make_shared<QuitMenuItem>(QStringLiteral("FileQuit"), QStringLiteral("Quit"),
                                                        QStringLiteral("Cmd+Q")),
                         u'Q'));
        auto edit = row(std::make_shared<MenuItem>(QStringLiteral("HelpEditMenu"), QStringLiteral("Edit")), u'E');
        b->Append(edit);
        edit->Append(row(std::make_shared<MenuItem>(QStringLiteral("EditCopy"), QStringLiteral("Copy"),
                                                    QStringLiteral("Cmd+C")),
                         u'C'));
        edit->Append(row(std::make_shared<MenuItem>(QStringLiteral("EditSelectAll"), QStringLiteral("Select All"),
                                                    QStringLiteral("Cmd+A")),
                         u'A'));
        return b;
    }();
    return bar;
}

} // namespace

helpWindowWeb::helpWindowWeb()
{
    // Created hidden; helpShow makes it visible once there is a manual to show. The minimum width
    // of 400 also matters to the splitter, see moveBar_MouseDrag.
    applyLayout({.Title = QStringLiteral("Orvella Help"), .Width = 600, .Height = 400, .MinWidth = 400,
                 .MinHeight = 300, .Kind = WindowKind::Document, .Visible = false});
    // Read beside the work: brought to the front, it stands over the palettes too.
    setCarriesPalettes(false);
    // The Index values count: helpAdjustColumns sizes Label[0] with the topic list and Label[1]
    // with the page.
    BevelButton *topics = add<BevelButton>(Label, {.Name = QStringLiteral("Label"), .Index = 0, .Left = 13, .Top = 4,
                                                   .Width = 140, .Height = 22, .LockLeft = true, .LockTop = true});
    topics->setCaption(QStringLiteral("Topics"));
    topics->setTextFont(QStringLiteral("System"));
    topicsList = add<ListBox>({.Name = QStringLiteral("topicsList"), .Left = 13, .Top = 30, .Width = 140, .Height = 285,
                               .LockLeft = true, .LockTop = true, .LockBottom = true});
    topicsList->setTextFont(QStringLiteral("Geneva"));
    // The topics need folder rows that open and close: helpDisplayTopics adds only the folder rows
    // and plain rows, and topicsList_ExpandRow supplies the pages below a folder when it opens.
    topicsList->setHierarchical(true);
    ON_EVENT(topicsList, Change);
    ON_EVENT(topicsList, DoubleClick);
    ON_EVENT(topicsList, ExpandRow);
    moveBar = add<Canvas>({.Name = QStringLiteral("moveBar"), .Left = 154, .Top = 30, .Width = 12, .Height = 285,
                           .LockLeft = true, .LockTop = true, .LockBottom = true});
    ON_EVENT(moveBar, Open);
    ON_EVENT(moveBar, MouseEnter);
    ON_EVENT(moveBar, MouseExit);
    ON_EVENT(moveBar, MouseDown);
    ON_EVENT(moveBar, MouseDrag);
    ON_EVENT(moveBar, MouseUp);
    ON_EVENT(moveBar, Paint);
    BevelButton *text = add<BevelButton>(Label, {.Name = QStringLiteral("Label"), .Index = 1, .Left = 168, .Top = 4,
                                                 .Width = 420, .Height = 22, .LockLeft = true, .LockTop = true,
                                                 .LockRight = true});
    text->setCaption(QStringLiteral("Help Text"));
    text->setTextFont(QStringLiteral("System"));
    hViewer = add<HTMLViewer>({.Name = QStringLiteral("hViewer"), .Left = 168, .Top = 30, .Width = 420, .Height = 285,
                               .LockLeft = true, .LockTop = true, .LockRight = true, .LockBottom = true});
    ON_EVENT(hViewer, StatusChanged);
    ON_EVENT(hViewer, TitleChanged);
    status = add<StaticText>({.Name = QStringLiteral("status"), .Left = 168, .Top = 320, .Width = 420, .Height = 16,
                              .LockLeft = true, .LockRight = true, .LockBottom = true});
    status->setTextFont(QStringLiteral("SmallSystem"));
    GroupBox1 = add<GroupBox>({.Name = QStringLiteral("GroupBox1"), .Left = 13, .Top = 333, .Width = 575, .Height = 55,
                               .LockLeft = true, .LockRight = true, .LockBottom = true});
    GroupBox1->setCaption(QStringLiteral("Search Help"));
    GroupBox1->setTextFont(QStringLiteral("System"));
    findEdit = add<EditField>({.Name = QStringLiteral("findEdit"), .Left = 20, .Top = 356, .Width = 425, .Height = 22,
                               .LockLeft = true, .LockRight = true, .LockBottom = true, .Parent = GroupBox1});
    findEdit->setMultiLine(false);
    findEdit->setStyled(false);
    findEdit->setTextFont(QStringLiteral("Geneva"));
    ON_EVENT(findEdit, TextChange);
    ON_EVENT(findEdit, GotFocus);
    ON_EVENT(findEdit, LostFocus);
    // Locked right but not left, the button keeps its width and follows the window's edge while
    // the search field beside it stretches.
    findButton = add<PushButton>({.Name = QStringLiteral("findButton"), .Left = 458, .Top = 356, .Width = 118,
                                  .Height = 20, .LockRight = true, .LockBottom = true, .Parent = GroupBox1});
    findButton->setCaption(QStringLiteral("Find"));
    findButton->setTextFont(QStringLiteral("System"));
    findButton->setDefault(true);
    findButton->setEnabled(false); // nothing to search for yet
    ON_EVENT(findButton, Action);

    // The viewer answers the Edit menu itself; its pages cannot be changed.
    Menus::addMenuHandler(*hViewer, QStringLiteral("EditCopy"), [this] {
        hViewer->Copy();
        return true;
    });
    Menus::addMenuHandler(*hViewer, QStringLiteral("EditSelectAll"), [this] {
        hViewer->SelectAll();
        return true;
    });
    // Answering true without doing anything ends these commands here, so no standard action
    // follows.
    for (const char *name : {"EditPaste", "EditCut", "EditClear"})
        Menus::addMenuHandler(*hViewer, QString::fromLatin1(name), [] { return true; });

    // A manual's own menus; it closes like any window (Close only hides it, see CancelClose).
    Menus::setWindowMenuBar(*this, helpMenuBar());
    Menus::addMenuHandler(*this, QStringLiteral("FileClose"), [this] {
        Close();
        return true;
    });
}

// The folder matters only until a manual has been read; later calls ignore it and just bring the
// window up. If it is missing the first time, the window stays hidden and helpInited stays false,
// so the next call tries again.
void helpWindowWeb::helpShow(const FolderItem &folder)
{
    if (!helpInited) {
        if (!folder || !folder.Exists() || !folder.Directory())
            return;
        helpInit(folder);
    }
    Show();
    Activate();
}

// Reads the manual afresh, even if one was read before. The three collections must be emptied
// together, as entries are matched by position across them.
void helpWindowWeb::helpInit(const FolderItem &folder)
{
    if (!folder || !folder.Exists())
        return;
    helpHTML = {};
    helpIndent = {};
    helpSearchText.clear();
    findEdit->setText(QString());
    helpProcessFolder(folder, true);
    helpDisplayTopics();
    // Comes after the reading because it measures the titles in helpIndent.
    helpFitTopics();
    // Selecting the first row raises topicsList_Change, which loads the first page.
    if (topicsList->ListCount() > 0)
        topicsList->setListIndex(0);
    helpInited = true;
}

// Calls itself for each sub-folder, adding pages in the order they are met. Because first is local
// to the call, every sub-folder gets its own heading page: three new pages in a sub-folder are
// stored as false, true, true, while pages of the top folder are all false.
void helpWindowWeb::helpProcessFolder(const FolderItem &folder, bool top)
{
    bool first = true;
    const int count = folder.Count();
    // Folder items are counted from 1.
    for (int i = 1; i <= count; ++i) {
        const FolderItem item = folder.Item(i);
        if (!item || !item.Visible())
            continue;
        if (item.Directory()) {
            helpProcessFolder(item, false);
            continue;
        }
        // Style sheets are the one kind of file passed over by name; any other visible file is
        // taken as a page.
        if (item.Name().right(4).compare(QLatin1String(".css"), Qt::CaseInsensitive) == 0)
            continue;
        const QString text = helpReadFile(item);
        QString title = helpReturnTitle(text);
        // A page without a usable title, or one that could not be read, is listed under its file
        // name.
        if (title.isEmpty())
            title = item.Name();
        // This test must stay ahead of the additions below. The dictionaries hold one entry per
        // title while helpSearchText grows with each append, so a repeated title would shift every
        // later text away from its page.
        if (helpHTML.HasKey(title))
            continue;
        helpHTML.setValue(title, item);
        helpSearchText.append(helpStripHTML(text));
        // A page skipped above does not use up first, so the next page added becomes the
        // sub-folder's heading.
        if (!top && !first) {
            helpIndent.setValue(title, true);
        } else {
            helpIndent.setValue(title, false);
            first = false;
        }
    }
}

// Decodes the whole file as UTF-8. A file that cannot be opened gives an empty text, which the
// caller treats like a page without a title.
QString helpWindowWeb::helpReadFile(const FolderItem &file)
{
    FolderItem item = file;
    auto in = item.OpenAsBinaryFile(false);
    if (!in)
        return QString();
    const QString text = QString::fromUtf8(in->Read(in->Length()));
    in->Close();
    return text;
}

QString helpWindowWeb::helpReturnTitle(const QString &text)
{
    const qsizetype open = text.indexOf(QLatin1String("<title>"), 0, Qt::CaseInsensitive);
    if (open < 0)
        return QString();
    // 7 is the length of the opening tag. Only the bare tag is recognised, in any letter case: one
    // with attributes does not match, and one that is never closed yields no title.
    const qsizetype start = open + 7;
    const qsizetype end = text.indexOf(QLatin1String("</title>"), start, Qt::CaseInsensitive);
    if (end < 0)
        return QString();
    return text.mid(start, end - start).trimmed();
}

QString helpWindowWeb::helpStripHTML(const QString &text)
{
    // The lazy +? stops at the first closing bracket, so "<b>bold</b> text" becomes "bold text"; a
    // greedy match would also swallow the word between the tags. Text between tags stays, the page
    // title included, so a search finds titles too. The pattern is static so that it is built once
    // for all pages.
    static const QRegularExpression tag(QStringLiteral("<.+?>"), QRegularExpression::DotMatchesEverythingOption);
    return QString(text).remove(tag);
}

// Adds the rows visible while all folders are closed. An entry becomes a folder row when the one
// after it is indented: false, true, true, false gives a folder, two entries left for
// topicsList_ExpandRow, and a plain row.
void helpWindowWeb::helpDisplayTopics()
{
    topicsList->DeleteAllRows();
    const int count = helpIndent.Count();
    for (int i = 0; i + 1 < count; ++i) {
        if (helpIndent.ValueAt(i))
            continue;
        if (helpIndent.ValueAt(i + 1))
            topicsList->AddFolder(helpIndent.Key(i));
        else
            topicsList->AddRow(helpIndent.Key(i));
    }
    // The last entry has no successor to look at, so it can only be a plain row, or nothing when
    // it is indented.
    if (count > 0 && !helpIndent.ValueAt(count - 1))
        topicsList->AddRow(helpIndent.Key(count - 1));
}

void helpWindowWeb::helpFitTopics()
{
    int needed = 0;
    for (int i = 0; i < helpIndent.Count(); ++i)
        needed = std::max(needed, topicsList->widthToShow(helpIndent.Key(i), helpIndent.ValueAt(i) ? 1 : 0));
    // The reverse of the width sum in helpAdjustColumns: with the list at 13 and 200 needed, the
    // column is 215, and 215 - 13 - 2 gives the list its 200 again.
    const int column = topicsList->Left() + needed + 2;
    if (column <= helpOldColumn)
        return;
    // The page keeps the room the splitter leaves it.
    if (column > Width() - kLeastPageRoom)
        setWidth(column + kLeastPageRoom);
    // Must follow the widening, since the page's width is worked out from the window's.
    helpAdjustColumns(column);
}

// The folder's pages are the run of indented entries right after its own; the first entry not
// indented, or the end, stops it. With false, true, true, false, opening the folder at 0 adds
// entries 1 and 2.
void helpWindowWeb::topicsList_ExpandRow(int row)
{
    const int p = helpReturnIndex(topicsList->List(row));
    if (p < 0)
        return;
    for (int i = p + 1; i < helpIndent.Count() && helpIndent.ValueAt(i); ++i)
        topicsList->AddRow(helpIndent.Key(i));
}

int helpWindowWeb::helpReturnIndex(const QString &title) const
{
    for (int i = 0; i < helpIndent.Count(); ++i)
        if (helpIndent.Key(i).compare(title, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void helpWindowWeb::topicsList_DoubleClick()
{
    const int row = topicsList->ListIndex();
    // Does by double-click what the Left and Right keys do, on the selected row.
    if (row >= 0)
        topicsList->setExpanded(row, !topicsList->Expanded(row));
}

void helpWindowWeb::topicsList_Change()
{
    // The flag is set while hViewer_TitleChanged moves the selection to a page that is already
    // showing. It covers one change and is then lowered.
    if (!helpDontChange) {
        const int row = topicsList->ListIndex();
        helpShowTopic(row >= 0 ? topicsList->List(row) : QString());
    }
    helpDontChange = false;
}

void helpWindowWeb::helpShowTopic(const QString &title)
{
    // A title that names no page leaves the viewer as it is.
    if (helpHTML.HasKey(title))
        hViewer->LoadPage(helpHTML.Value(title));
}

// Keeps the list in step when the page changes inside the viewer. A title that matches no topic
// leaves the selection alone.
void helpWindowWeb::hViewer_TitleChanged(const QString &title)
{
    // Exactly the selection change this causes is kept from loading the page again: the list
    // raises it before setListIndex returns, and the flag goes down right after in any case.
    helpDontChange = true;
    helpSelectTopic(title);
    helpDontChange = false;
}

// Finds the row of a title, opening closed folders one at a time, since pages inside a closed
// folder have no rows. With closed folders A (two pages) and B at rows 0 and 1, a page of B is
// found by opening A, passing rows 1 and 2, meeting B at row 3, closing A, going back to row 1 and
// opening B. Folders that were already open are only walked through and stay open.
void helpWindowWeb::helpSelectTopic(const QString &title)
{
    // Without this test an unknown title would send the walk through every closed folder for
    // nothing.
    if (!helpHTML.HasKey(title))
        return;
    int opened = -1;
    int r = 0;
    // The row count is asked for on each pass because opening and closing folders changes it.
    while (r < topicsList->ListCount()) {
        if (topicsList->List(r).compare(title, Qt::CaseInsensitive) == 0) {
            topicsList->setListIndex(r);
            return;
        }
        const bool closedFolder = topicsList->RowIsFolder(r) && !topicsList->Expanded(r);
        if (closedFolder && opened < 0) {
            topicsList->setExpanded(r, true);
            opened = r;
            ++r;
        } else if (closedFolder) {
            topicsList->setExpanded(opened, false);
            // Closing the folder removed the rows under it, so r no longer points at the same row.
            // Going on just below the closed folder also ensures that it is not opened again.
            r = opened + 1;
            opened = -1;
        } else {
            ++r;
        }
    }
}

void helpWindowWeb::findEdit_TextChange()
{
    // Edited text is a new search, so the caption drops "Find Next".
    findButton->setCaption(QStringLiteral("Find"));
    findButton->setEnabled(!findEdit->Text().isEmpty());
}

// While this is set, Event_KeyDown handles Escape alone and leaves the arrows and other keys to
// the search field.
void helpWindowWeb::findEdit_GotFocus() { helpFindHasFocus = true; }
void helpWindowWeb::findEdit_LostFocus() { helpFindHasFocus = false; }

void helpWindowWeb::findButton_Action()
{
    const QString what = findEdit->Text();
    if (what.isEmpty())
        return;
    findButton->setCaption(QStringLiteral("Find Next"));
    const int s = topicsList->ListIndex();
    const int n = int(helpSearchText.size());
    for (int k = 1; k <= n; ++k) {
        // Tries each text once, wrapping round: with s = 3 and n = 5 the order is 4, 0, 1, 2, 3,
        // and with no selection (s = -1) it is 0 to 4. With no pages the loop does not run, so
        // there is no division by zero.
        const int i = (((s + k) % n) + n) % n;
        if (helpSearchText.at(i).contains(what, Qt::CaseInsensitive)) {
            helpSelectTopic(helpHTML.Key(i));
            // Comes after the selection, because that is what loads the page, by way of
            // topicsList_Change.
            hViewer->MarkAll(what);
            return;
        }
    }
    // Nothing was found: the selected topic and the page stay as they were.
    Beep();
    MsgBox(QStringLiteral("Sorry, I couldn't find \u2018") + what + QStringLiteral("\u2019 anywhere in the help files."));
    findButton->setCaption(QStringLiteral("Find"));
}

// Moves through the topics by keyboard; true means the key was used up. Escape is tested first so
// that it closes the window even while the search field has the focus.
bool helpWindowWeb::Event_KeyDown(const QString &key)
{
    if (key == QString(QChar(KeyCode::Escape))) {
        Close();
        return true;
    }
    if (helpFindHasFocus)
        return false;
    const int row = topicsList->ListIndex();
    if (row < 0)
        return true;
    // Also keeps an empty key from reaching key.at(0) below.
    if (key.size() != 1)
        return false;
    const int count = topicsList->ListCount();
    switch (key.at(0).unicode()) {
    case KeyCode::Right:
        // On a row that is already open the key does nothing but still counts as used; Left treats
        // a closed row the same way.
        if (!topicsList->Expanded(row))
            topicsList->setExpanded(row, true);
        return true;
    case KeyCode::Left:
        if (topicsList->Expanded(row))
            topicsList->setExpanded(row, false);
        return true;
    case KeyCode::Up:
        // Up and Down wrap round: with 5 rows, Up on row 0 goes to row 4 and Down on row 4 goes to
        // row 0.
        topicsList->setListIndex(row == 0 ? count - 1 : row - 1);
        return true;
    case KeyCode::Down:
        topicsList->setListIndex(row == count - 1 ? 0 : row + 1);
        return true;
    default:
        return false;
    }
}

// Takes the starting column from the bar itself, so that helpFitTopics compares against the real
// layout.
void helpWindowWeb::moveBar_Open() { helpOldColumn = moveBar->Left(); }
void helpWindowWeb::moveBar_MouseEnter() { moveBar->setMouseCursor(MouseCursor(MouseCursor::Shape::SizeHorizontal)); }
void helpWindowWeb::moveBar_MouseExit() { moveBar->setMouseCursor(MouseCursor::Arrow()); }
bool helpWindowWeb::moveBar_MouseDown(int, int) { return true; }

void helpWindowWeb::moveBar_MouseDrag(int x, int)
{
    // x counts from the bar's own left edge: with the bar at 154, x = 50 asks for column 204.
    int column = moveBar->Left() + x;
    if (column < 100)
        column = 100;
    // In a window 600 wide the column can go no further than 300. At the minimum width of 400 this
    // limit is 100, the same as the lower one, so the two do not conflict.
    if (column > Width() - kLeastPageRoom)
        column = Width() - kLeastPageRoom;
    helpOldColumn = column;
    helpAdjustColumns(column);
}

// The release point is ignored; the column last stored, already kept within the limits by the
// drag, is laid out once more.
void helpWindowWeb::moveBar_MouseUp(int, int) { helpAdjustColumns(helpOldColumn); }

void helpWindowWeb::moveBar_Paint(Graphics &g)
{
    // Draws three grooves, each a light line with a dark one beside it, at x = 2 and 3, 4 and 5, 6
    // and 7. For a bar 285 high the middle is 142, so they run from 132 to 152.
    const int middle = moveBar->Height() / 2;
    for (int k = 1; k <= 3; ++k) {
        g.setForeColor(LightBevelColor());
        g.DrawLine(2 * k, middle - 10, 2 * k, middle + 10);
        g.setForeColor(DarkBevelColor());
        g.DrawLine(2 * k + 1, middle - 10, 2 * k + 1, middle + 10);
    }
}

// Lays out both sides of the splitter for a left edge of x, without checking it; callers apply the
// limits. In a window 600 wide with the list at 13, x = 200 makes the list 185 wide and puts the
// page at 215 with a width of 370.
void helpWindowWeb::helpAdjustColumns(int x)
{
    topicsList->setWidth(x - topicsList->Left() - 2);
    Label[0]->setWidth(topicsList->Width());
    moveBar->setLeft(x);
    hViewer->setLeft(x + 15);
    // Uses the left edge just set, so the order of these two calls matters. The labels and the
    // status line then copy the finished sizes.
    hViewer->setWidth(Width() - hViewer->Left() - 15);
    Label[1]->setLeft(hViewer->Left());
    Label[1]->setWidth(hViewer->Width());
    status->setLeft(hViewer->Left());
    status->setWidth(hViewer->Width());
    // Remembered for moveBar_MouseUp and for the never-narrower test in helpFitTopics.
    helpOldColumn = x;
    Refresh();
}

void helpWindowWeb::hViewer_StatusChanged(const QString &text)
{
    // A slash marks the text as a link's target, of which only the last part is shown:
    // "pages/Getting%20Started.html" is reduced to "Getting Started.html". Escapes other than %20
    // stay as written, and text without a slash clears the line.
    if (FileUtils::contains(text, QStringLiteral("/"))) {
        const QString spaced = QString(text).replace(QLatin1String("%20"), QLatin1String(" "));
        status->setText(QStringLiteral("Go to file \"") + spaced.mid(spaced.lastIndexOf(QLatin1Char('/')) + 1));
    } else {
        status->setText(QString());
    }
    status->Refresh();
}

// Answering true calls the close off, so the window is only hidden and the next helpShow need not
// read the manual again. When the application quits, the close goes ahead.
bool helpWindowWeb::Event_CancelClose(bool appQuitting)
{
    if (appQuitting)
        return false;
    Hide();
    return true;
}

helpWindowWebOVHelp &helpWindowWebOVHelp::get() { return singleWindow<helpWindowWebOVHelp>(); }
helpWindowWebOVHelp *helpWindowWebOVHelp::existing() { return openSingleWindow<helpWindowWebOVHelp>(); }

// The base constructor has already run and set the user manual's title, which this replaces.
helpWindowWebScriptHelp::helpWindowWebScriptHelp() { setTitle(QStringLiteral("Orvella Scripting Help")); }

helpWindowWebScriptHelp &helpWindowWebScriptHelp::get() { return singleWindow<helpWindowWebScriptHelp>(); }
helpWindowWebScriptHelp *helpWindowWebScriptHelp::existing() { return openSingleWindow<helpWindowWebScriptHelp>(); }
