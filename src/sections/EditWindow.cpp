/*
 * Builds a read-only window on one section of a document and reaches that document through w,
 * which has to be tested before each use because the document window may be gone. The section is
 * known by name, ignoring case: the first activation looks sectionName up in the owner's
 * topicsList and hands its position to showSection, which fills the text. So w and sectionName
 * must be set before that activation. Finding, whether from the dialog or by Find Again, ends in
 * find, which reads this window's text and moves only its selection.
 */
#include "src/sections/EditWindow.h"

#include "src/document/docWindow.h"
#include "src/findmarks/FindDialog.h"
#include "src/findmarks/FindReplaceModule.h"
#include "src/findmarks/Findmarks.h"
#include "src/shared/FindState.h"
#include "src/shared/InterfacePictures.h"
#include "src/shared/RecentAndWindows.h"
#include "src/shared/styledTextModule.h"

#include "platform/core/Color.h"
#include "platform/ui/BevelButton.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EditField.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

using namespace GlobalsModule;

namespace {

// What a view window shows of a record: its styled text, or its text in one plain run for a
// record that has text but no style runs; none for an empty record.
std::optional<StyledText> viewedText(const TextClass &record)
{
    // The styled form wins where a record has both; the plain text counts only when there is no
    // styled one.
    if (record.sText)
        return record.sText;
    if (record.text.isEmpty())
        return std::nullopt;
    // The single run has the same font and size that the constructor gives wpText, so the two
    // places should be changed together.
    StyledText plain;
    StyleRun run;
    run.Text = record.text;
    run.Font = QStringLiteral("Monaco");
    run.Size = 12;
    plain.AppendStyleRun(run);
    return plain;
}

} // namespace

EditWindow::EditWindow()
{
    applyLayout({.Title = QStringLiteral("View"), .Width = 500, .Height = 300, .MinWidth = 64, .MinHeight = 64,
                 .Kind = WindowKind::Document, .Visible = false, .Resizeable = true});
    // The field starts one pixel outside the left and top edges and ends one past the right edge
    // (-1 + 502 = 501 of 500), so the border there falls out of sight. It ends at 286 of 300,
    // which leaves a strip at the bottom for the icon and its label. The locks keep these margins
    // when the window is resized.
    wpText = add<EditField>({.Name = QStringLiteral("wpText"), .Left = -1, .Top = -1, .Width = 502, .Height = 287,
                             .LockLeft = true, .LockTop = true, .LockRight = true, .LockBottom = true});
    wpText->setMultiLine(true);
    wpText->setStyled(true);
    wpText->setReadOnly(true);
    wpText->setAcceptTabs(true);
    wpText->setBorder(true);
    wpText->setScrollbarVertical(true);
    wpText->setTextFont(QStringLiteral("Monaco"));
    wpText->setTextSize(12);
    wpText->setTextColor(Color(0, 0, 0));
    wpText->setBackColor(Color(255, 255, 255));
    Canvas1 = add<Canvas>({.Name = QStringLiteral("Canvas1"), .Left = 0, .Top = 284, .Width = 16, .Height = 16,
                           .LockLeft = true, .LockBottom = true});
    // Without the picture the canvas just stays bare.
    if (iCantEdit)
        Canvas1->setBackdrop(iCantEdit);
    StaticText1 = add<StaticText>({.Name = QStringLiteral("StaticText1"), .Left = 22, .Top = 286, .Width = 100,
                                   .Height = 13, .LockLeft = true, .LockBottom = true});
    StaticText1->setTextFont(QStringLiteral("SmallSystem"));
    StaticText1->setText(QStringLiteral("View Only"));

    // These names must match the ones in Event_EnableMenuItems, which decides when each item can
    // be chosen.
    Menus::addMenuHandler(*this, QStringLiteral("EditSelectAll"), Menus::PlainHandler([this] { return _EditSelectAll_Action(); }));
    Menus::addMenuHandler(*this, QStringLiteral("FileClose"), Menus::PlainHandler([this] { return _FileClose_Action(); }));
    Menus::addMenuHandler(*this, QStringLiteral("UtilitiesFind"), Menus::PlainHandler([this] { return _UtilitiesFind_Action(); }));
    Menus::addMenuHandler(*this, QStringLiteral("UtilitiesFindAgain"),
                          Menus::PlainHandler([this] { return _UtilitiesFindAgain_Action(); }));
}

// Sections count from 1 in theText, so index 0 is refused like one past the end: with a size of 4,
// 1 to 3 are accepted. A refused index, or a document window that is gone, leaves the present text
// standing.
void EditWindow::showSection(int index)
{
    docWindow *owner = w.get();
    if (!owner || index < 1 || index >= owner->theText.size())
        return;
    const TextClass &record = owner->theText[index];
    // The record's place is restored by the callback, as it only makes sense in the new text. The
    // start is set before the length, which counts from it; a length or scroll position of zero is
    // not set at all.
    styledTextModule::assignStyledText(*wpText, viewedText(record), [&] {
        wpText->setSelStart(record.selStart);
        if (record.selLength > 0)
            wpText->setSelLength(record.selLength);
        if (record.scrollPosition != 0)
            wpText->setScrollPosition(record.scrollPosition);
    });
}

void EditWindow::Event_Open()
{
    // Arms the one-time fill in Event_Activate.
    firstOpen = true;
}

void EditWindow::Event_Activate()
{
    docWindow *owner = w.get();
    if (!owner || owner->isClosed()) {
        // With no document to read from, the fill is given up for good, not put off to a later
        // activation.
        firstOpen = false;
        return;
    }
    // Set at every activation, so a document renamed in the meantime shows its new title here.
    setTitle(owner->Title() + QStringLiteral(":") + sectionName);
    if (firstOpen) {
        // Setting the list to its own index again can run the document window's handlers, and
        // these might close either window. self is tested first, because w is a member of this
        // window and may not be read once the window is gone.
        WindowRef<EditWindow> self(this);
        owner->topicsList->setListIndex(owner->topicsList->ListIndex());
        if (!self.isOpen() || !w.isOpen())
            return;
        // Row r of topicsList stands for theText[r + 1], so a name found in row 2 is shown by
        // showSection(3). If no row has the name, the text stays as it was.
        int found = -1;
        for (int r = 0; r < owner->topicsList->ListCount(); ++r) {
            if (owner->topicsList->List(r).compare(sectionName, Qt::CaseInsensitive) == 0)
                found = r;
        }
        if (found >= 0)
            showSection(found + 1);
    }
    firstOpen = false;
}

void EditWindow::Event_Close()
{
    // Comes before the test of the owner, so the window leaves the menu even when its document has
    // already closed.
    removeWindowMenu(this);
    docWindow *owner = w.get();
    if (!owner || owner->isClosed())
        return;
    // Takes the italic off the section's row in the document's list. Here i is the position in
    // theText and i - 1 the row; the row is checked too, since the list may be shorter than
    // theText.
    for (int i = 1; i < owner->theText.size(); ++i) {
        if (owner->theText[i].name.compare(sectionName, Qt::CaseInsensitive) == 0) {
            if (i - 1 < owner->topicsList->ListCount())
                owner->topicsList->setCellItalic(i - 1, 0, false);
            break;
        }
    }
}

void EditWindow::Event_EnableMenuItems()
{
    std::shared_ptr<MenuBar> bar = Menus::menuBarOf(this);
    if (!bar)
        return;
    // A menu name can belong to several items of the bar, and each of them gets the same state.
    auto each = [&bar](const char *name, const std::function<void(MenuItem &)> &apply) {
        for (const std::shared_ptr<MenuItem> &item : bar->LookupAll(QString::fromLatin1(name)))
            apply(*item);
    };
    const int length = int(wpText->Text().size());
    // Off for an empty text and when the whole text is selected already, as there is nothing left
    // to select.
    each("EditSelectAll", [&](MenuItem &item) { item.setEnabled(length > 0 && wpText->SelLength() != length); });
    each("FileClose", [](MenuItem &item) { item.setEnabled(true); });
    each("UtilitiesFind", [](MenuItem &item) { item.setEnabled(true); });
    each("UtilitiesFindAgain", [](MenuItem &item) {
        // Needs an earlier search text. The caption is touched only when there is one.
        item.setEnabled(!gFindQuery.find.isEmpty());
        if (!gFindQuery.find.isEmpty())
            item.setText(QStringLiteral("Find Again"));
    });
}

bool EditWindow::_EditSelectAll_Action()
{
    wpText->setSelStart(0);
    wpText->setSelLength(int(wpText->Text().size()));
    return true;
}

bool EditWindow::_FileClose_Action()
{
    Close();
    return true;
}

bool EditWindow::_UtilitiesFind_Action()
{
    FindDialog &dialog = FindDialog::get();
    // Only this text is searched, and nothing is replaced in it.
    for (Control *c : std::initializer_list<Control *>{dialog.ReplaceEdit, dialog.RadioAll, dialog.ButtonReplaceAll,
                                                       dialog.InsertMenu[1], dialog.Label[1]}) {
        // A control may be null here, so each is tested before it is disabled.
        if (c)
            c->setEnabled(false);
    }
    dialog.RadioLimit->setValue(true);
    // The callback holds a WindowRef and not this, so a view window that closes while the dialog
    // is up is noticed and not used. It has to be handed over before ShowModal, during which the
    // dialog calls it.
    WindowRef<EditWindow> self(this);
    dialog.actOn([self](const FindQuery &query) {
        using Findmarks::FindOutcome;
        if (!self.isOpen() || gFindPressed != QLatin1String("Find"))
            return FindOutcome{};
        // With tell false no message box appears; the result goes back to the dialog as its
        // outcome.
        return FindOutcome{self.get()->find(query, false) ? FindOutcome::Found : FindOutcome::NotFound};
    });
    dialog.ShowModal();
    return true;
}

bool EditWindow::_UtilitiesFindAgain_Action()
{
    find(gFindQuery, true);
    return true;
}

// The search starts one past the selection's start so that repeating it moves on. In "abcabc" with
// the first "abc" selected it starts at 1 and finds 3; the next starts at 4, finds nothing and
// wraps round to 0. A failed search leaves the selection alone.
bool EditWindow::find(const FindQuery &query, bool tell)
{
    using FindReplaceModule::Occurrence;
    const QString text = wpText->Text();
    const QString sought = query.searched().find;
    const Occurrence found = FindReplaceModule::fromHereThenFromStart([&](int from) {
        // An empty search text would match at any position with length 0, so it is treated as not
        // found.
        const qsizetype at = sought.isEmpty() ? -1 : text.indexOf(sought, from, Qt::CaseInsensitive);
        return at < 0 ? Occurrence() : Occurrence{int(at), int(sought.size()), QString()};
    }, wpText->SelStart() + 1);
    if (!found.found()) {
        if (tell)
            MsgBox(QStringLiteral("Sorry, the text was not found."));
        return false;
    }
    wpText->setSelStart(found.start);
    wpText->setSelLength(found.length);
    return true;
}
