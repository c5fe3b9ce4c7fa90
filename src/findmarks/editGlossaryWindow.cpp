/*
 * Runs the glossary editor on glossaryList, a working copy whose entries are single strings of
 * name, TAB and expansion. Selecting a row drives the editing: gList_Change stores the item left
 * behind, then loads the new one into the text field. currentItem names the entry being edited
 * throughout, so it must change only after the old item is stored. Adding and saving both drop the
 * selection first to force that storing. Only okButton_Action writes to gGlossaryItems.
 */
#include "src/findmarks/editGlossaryWindow.h"

#include "src/findmarks/undoEditFieldClass.h"
#include "src/shared/PreferenceValues.h"

#include "platform/ui/Application.h"
#include "platform/ui/BevelButton.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/SingleWindow.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/Window.h"

#include <algorithm>

using namespace GlobalsModule;

namespace {

const QChar kTab(9);

QString nameOf(const QString &entry) { return entry.section(kTab, 0, 0); }
// Takes only what lies between the first and the second TAB, so a TAB inside an expansion would
// cut off the rest.
QString expansionOf(const QString &entry) { return entry.section(kTab, 1, 1); }

} // namespace

editGlossaryWindow &editGlossaryWindow::get() { return singleWindow<editGlossaryWindow>(); }

editGlossaryWindow::editGlossaryWindow()
{
    applyLayout({.Title = QStringLiteral("Edit Glossary Items"), .Width = 500, .Height = 350,
                 .Kind = WindowKind::MovableModal, .Visible = false, .Resizeable = false, .CloseButton = false});
    gList = add<ListBox>({.Name = QStringLiteral("gList"), .Left = 14, .Top = 18, .Width = 200, .Height = 222});
    gList->setColumnCount(1);
    gList->setHasHeading(true);
    gList->setHeading(0, QStringLiteral("Abbreviation"));
    ON_EVENT(gList, Open);
    ON_EVENT(gList, Change);
    ON_EVENT(gList, CellKeyDown);
    ON_EVENT(gList, CellTextChange);
    ON_EVENT(gList, SortColumn);
    ON_EVENT(gList, HeaderPressed);
    textEdit = add<undoEditFieldClass>({.Name = QStringLiteral("textEdit"), .Left = 235, .Top = 18, .Width = 245,
                                        .Height = 222});
    textEdit->setMultiLine(true);
    textEdit->setStyled(false);
    ON_EVENT(textEdit, TextChange);
    newButton = add<BevelButton>({.Name = QStringLiteral("newButton"), .Left = 14, .Top = 252, .Width = 22, .Height = 22});
    newButton->setCaption(QStringLiteral("+"));
    ON_EVENT(newButton, Action);
    delButton = add<BevelButton>({.Name = QStringLiteral("delButton"), .Left = 55, .Top = 252, .Width = 22, .Height = 22});
    delButton->setCaption(QStringLiteral("-"));
    ON_EVENT(delButton, Action);
    dtPopup = add<PopupMenu>({.Name = QStringLiteral("dtPopup"), .Left = 235, .Top = 252, .Width = 245, .Height = 22});
    dtPopup->AddRows({QStringLiteral("Insert Date/Time..."), QStringLiteral("Date"), QStringLiteral("Time")});
    dtPopup->setListIndex(0);
    ON_EVENT(dtPopup, Change);
    GroupBox3 = add<GroupBox>({.Name = QStringLiteral("GroupBox3"), .Left = 13, .Top = 299, .Width = 306, .Height = 40});
    hotHelp = add<StaticText>({.Name = QStringLiteral("hotHelp"), .Left = 19, .Top = 305, .Width = 292, .Height = 26,
                               .Parent = GroupBox3});
    hotHelp->setTextFont(QStringLiteral("SmallSystem"));
    // The longest sentence takes two lines.
    hotHelp->setMultiline(true);
    hotHelp->setText(QStringLiteral("Point at items to learn what they do."));
    cancelButton = add<PushButton>({.Name = QStringLiteral("cancelButton"), .Left = 330, .Top = 308, .Width = 72,
                                    .Height = 20});
    cancelButton->setCaption(QStringLiteral("Cancel"));
    cancelButton->setCancel(true);
    ON_EVENT(cancelButton, Action);
    okButton = add<PushButton>({.Name = QStringLiteral("okButton"), .Left = 413, .Top = 308, .Width = 72, .Height = 20});
    okButton->setCaption(QStringLiteral("Save"));
    okButton->setDefault(true);
    ON_EVENT(okButton, Action);

    helpOn(gList, QStringLiteral("List of glossary abbreviations. Click to edit. Abbreviations must be unique and "
                                 "cannot contain spaces."));
    helpOn(textEdit, QStringLiteral("The expanded text your glossary item inserts when activated."));
    helpOn(newButton, QStringLiteral("Click here to add a new glossary item."));
    helpOn(delButton, QStringLiteral("Click here to permanently remove a glossary item."));
    helpOn(dtPopup, QStringLiteral("Select Date or Time to insert date/time tag."));
    helpOn(okButton, QStringLiteral("Click to exit and save any changes you've made."));
    helpOn(cancelButton, QStringLiteral("Click to exit without saving any changes."));
    helpOn(GroupBox3, QStringLiteral("Point at items to learn what they do."));
}

// The handlers keep their own copy of the sentence, as they run long after this call. Leaving a
// control empties the help line; the opening sentence does not come back by itself.
void editGlossaryWindow::helpOn(Control *control, const QString &sentence)
{
    control->onMouseEnter = [this, sentence] { hotHelp->setText(sentence); };
    control->onMouseExit = [this] { hotHelp->setText(QString()); };
}

void editGlossaryWindow::gList_Open()
{
    gList->setColumnType(0, ListBox::TypeEditable);
}

// Rows and entries are added in the same pass, so row 0 matches entry 1 from the start. Element 0
// of gGlossaryItems is skipped, as glossaryList has its own unused first element.
void editGlossaryWindow::Event_Open()
{
    textEdit->setEnabled(false);
    delButton->setEnabled(false);
    for (int i = 1; i < gGlossaryItems.size(); ++i) {
        gList->AddRow(gGlossaryItems[i].name);
        glossaryList.append(gGlossaryItems[i].name + kTab + gGlossaryItems[i].text);
    }
    currentItem = 0;
}

void editGlossaryWindow::Event_EnableMenuItems()
{
    if (textEdit->HasFocus())
        textEdit->Event_EnableMenuItems();
}

// Shows entry currentItem, turning the stored character 7 back into returns. All the text is
// selected, so typing replaces it.
void editGlossaryWindow::loadNew()
{
    QString text = expansionOf(glossaryList.value(currentItem));
    text.replace(QChar(7), QChar(13));
    textEdit->setText(text);
    textEdit->setEnabled(true);
    textEdit->SelectAll();
    textEdit->SetFocus();
}

// Writes the row's name and the field's text back into entry currentItem; does nothing when no
// item is current. It also empties and disables the field, so loadNew has to follow before editing
// can go on.
void editGlossaryWindow::saveOld()
{
    if (currentItem < 1 || currentItem >= glossaryList.size())
        return;
    QString text = textEdit->Text();
    text.replace(QChar(13), QChar(7));
    text.replace(QChar(10), QChar(7));
    glossaryList[currentItem] = gList->Cell(currentItem - 1, 0) + kTab + text;
    textEdit->setText(QString());
    textEdit->setEnabled(false);
}

bool editGlossaryWindow::goodName(const QString &name)
{
    // An empty name would never expand.
    bool good = !name.isEmpty();
    for (int i = 1; good && i < glossaryList.size(); ++i) {
        // The current entry still holds its name from before the edit, so it is skipped; otherwise
        // an unchanged name would clash with itself. With currentItem 0 every entry is compared.
        if (i != currentItem && nameOf(glossaryList[i]).compare(name, Qt::CaseInsensitive) == 0)
            good = false;
    }
    okButton->setEnabled(good);
    return good;
}

// On entry currentItem is still the item being left, while ListIndex is already the new row.
// Moving from row 0 to row 2 stores entry 1 first and then loads entry 3; the other way round, the
// old text would be lost.
void editGlossaryWindow::gList_Change()
{
    const int li = gList->ListIndex();
    if (currentItem > 0 && currentItem < glossaryList.size()) {
        if (goodName(gList->Cell(currentItem - 1, 0))) {
            saveOld();
        } else {
            // The stored name comes back and what was typed for the item is dropped.
            gList->setCell(currentItem - 1, 0, nameOf(glossaryList[currentItem]));
            textEdit->setText(QString());
            textEdit->setEnabled(false);
        }
    }
    if (li > -1) {
        currentItem = li + 1;
        loadNew();
        delButton->setEnabled(true);
    } else {
        currentItem = 0;
        delButton->setEnabled(false);
    }
}

// Claims the space key only. Blanks that come in another way, such as by pasting, are replaced in
// gList_CellTextChange.
bool editGlossaryWindow::gList_CellKeyDown(int /*row*/, int /*column*/, const QString &key)
{
    return key == QLatin1String(" ");
}

// "my sig" becomes "my_sig" in the cell at once. Should setCell raise this event again, the second
// call finds nothing to replace and ends there. A name that is refused stays in the cell with Save
// disabled, and gList_Change puts the stored one back when the row is left.
void editGlossaryWindow::gList_CellTextChange(int row, int column)
{
    const QString typed = gList->Cell(row, column);
    QString name = typed;
    // Blanks and tabs cannot be part of a name: a tab would split the entry.
    name.replace(u' ', u'_');
    name.replace(kTab, u'_');
    if (name != typed)
        gList->setCell(row, column, name);
    if (!goodName(name))
        Beep();
}

// Entries are found by row number, so the rows must not be reordered on their own. Both header
// events are answered with true, and sorting is left to okButton_Action.
bool editGlossaryWindow::gList_SortColumn(int /*column*/) { return true; }
bool editGlossaryWindow::gList_HeaderPressed(int /*column*/) { return true; }

void editGlossaryWindow::textEdit_TextChange()
{
    // An entry ends its expansion at a TAB; a pasted one is kept as the tab code.
    const QString text = textEdit->Text();
    if (fixingTabs_ || !text.contains(kTab))
        return;
    // setText can raise this event again; the flag makes the inner call return.
    fixingTabs_ = true;
    const int caret = textEdit->SelStart();
    const int tabsBefore = int(text.left(caret).count(kTab));
    QString fixed = text;
    fixed.replace(kTab, QStringLiteral("<tab>"));
    textEdit->setText(fixed);
    // Each TAB grows from one character to the five of "<tab>", so the caret moves 4 further for
    // each one before it. In "a", TAB, "b" with the caret at 3 it goes to 7, again the end.
    textEdit->setSelStart(caret + 4 * tabsBefore);
    fixingTabs_ = false;
}

void editGlossaryWindow::newButton_Action()
{
    // Dropping the selection has gList_Change store the item being edited. With currentItem 0,
    // goodName then checks the new name against every entry.
    gList->setListIndex(-1);
    currentItem = 0;
    QString name = QStringLiteral("Untitled");
    // Tries "Untitled", then "Untitled_01", "Untitled_02" and so on until one is free.
    for (int n = 1; !goodName(name); ++n)
        name = QStringLiteral("Untitled_") + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    // The entry must exist before its row is selected, because selecting the row makes
    // gList_Change load it.
    glossaryList.append(name + kTab + QStringLiteral("Put your expanded glossary text here."));
    gList->AddRow(name);
    gList->setListIndex(gList->ListCount() - 1);
}

void editGlossaryWindow::delButton_Action()
{
    const int row = gList->ListIndex();
    if (row < 0 || currentItem < 1)
        return;
    // The entry goes in the next step; what counts here is that the field is emptied and disabled.
    saveOld();
    glossaryList.removeAt(currentItem);
    // Reset before the row goes: a Change raised by RemoveRow would otherwise store the field into
    // the entry that has moved up into this place.
    currentItem = 0;
    gList->RemoveRow(row);
    if (gList->ListIndex() < 0)
        delButton->setEnabled(false);
}

void editGlossaryWindow::dtPopup_Change()
{
    const int chosen = dtPopup->ListIndex();
    if (chosen == 1)
        textEdit->setSelText(QStringLiteral("#d"));
    else if (chosen == 2)
        textEdit->setSelText(QStringLiteral("#t"));
    // Back to the title row, so the same tag can be chosen again. The Change this may raise finds
    // row 0 and inserts nothing.
    if (chosen != 0)
        dtPopup->setListIndex(0);
}

void editGlossaryWindow::okButton_Action()
{
    if (!okButton->Enabled())
        return;
    // Has gList_Change store the item still being edited; without it the last edits would miss the
    // copy below.
    gList->setListIndex(-1);
    // Leaves out the unused element 0, which would otherwise be sorted in as an item. The new list
    // starts with an empty item instead, so items keep counting from 1.
    QStringList entries = glossaryList.mid(1);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QList<glossaryClass> items{glossaryClass()};
    for (const QString &entry : entries) {
        glossaryClass item;
        item.name = nameOf(entry);
        item.text = expansionOf(entry);
        items.append(item);
    }
    gGlossaryItems = items;
    Close();
}

void editGlossaryWindow::cancelButton_Action()
{
    Close();
}
