// The six section buttons under the section list.

#include "src/sections/Sections.h"

#include "src/document/canvasIconClass.h"
#include "src/document/docWindow.h"
#include "src/shared/AppState.h"
#include "src/shared/InterfacePictures.h"

#include "platform/core/Color.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Accessible.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/KeyNames.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/drag/DragItem.h"

using namespace GlobalsModule;

namespace {

// These values index doc.sectionCanvas, the sentences, the names and the picture arrays alike, so
// all of them must keep this order. A further button also needs the upper bound in validButton and
// the array sizes of 6 changed.
enum SectionButton { Add = 0, Rename = 1, Duplicate = 2, Merge = 3, Rearrange = 4, Delete = 5 };

// The help for one button in its two states. Only the enabled sentence passes through
// KeyNames::text, so a key placeholder such as {OptionClick} belongs there and would be shown
// literally in the disabled one.
struct ButtonSentences {
    const char *enabled;
    const char *disabled;
};

const ButtonSentences kButtonSentences[6] = {
    {"Add a new Section.", "Add a new Section."},
    {"Rename current Section.", "Rename current Section. Disabled because no Section is currently selected."},
    {"Duplicate current Section.", "Duplicate current Section. Disabled because no Section is currently selected."},
    {"Merge multiple Sections into one.",
     "Merge multiple Sections into one. Disabled because there's only one Section in your document."},
    {"Rearrange Section order.", "Rearrange Section order. Disabled because there's only one Section in your document."},
    {"Deletes the selected Section. {OptionClick} to delete without confirmation dialog.",
     "Deletes the selected Section. Disabled because there's only one Section in your document."},
};

// The drag type that ties the handlers together: sectionCanvas_Open makes Duplicate and Delete
// accept it, and sectionCanvas_DropObject requires the item to carry it.
const QString kDragSection = QStringLiteral("dragSection");

// The commands the buttons run, as the Section Tools menu names them.
const char *const kButtonNames[6] = {"Add Section", "Rename Section", "Duplicate Section",
                                     "Merge Sections", "Rearrange Sections", "Remove Section"};

// Disabled takes precedence over pressed. The arrays are built anew on each call, so they hold the
// pictures as they are now. The index must be 0 to 5, which the paint handler checks first; a null
// result means that nothing is drawn.
std::shared_ptr<Picture> pictureOf(int index, bool disabled, bool pressed)
{
    if (disabled) {
        const std::shared_ptr<Picture> greyed[6] = {iSectionNewDisabled, iSectionNameDisabled, iSectionDupDisabled,
                                                    iSectionMergeDisabled, iSectionMoveDisabled, iSectionTrashDisabled};
        return greyed[index];
    }
    if (pressed)
        return index < iSectionIconPushed.size() ? iSectionIconPushed[index] : nullptr;
    const std::shared_ptr<Picture> normal[6] = {iSectionNew, iSectionName, iSectionDup,
                                                iSectionMerge, iSectionMove, iSectionTrash};
    return normal[index];
}

bool validButton(int index)
{
    return index >= 0 && index <= 5;
}

} // namespace

namespace Sections {

// Without force, an unchanged state returns early and saves the repaint and the accessibility
// update. With force, both happen even if the state is the same. A missing button is skipped, so
// callers need not check for it.
void sectionIconDisable(docWindow &doc, int index, bool disable, bool force)
{
    canvasIconClass *button = doc.sectionCanvas[index];
    if (!button || (!force && button->disabled == disable))
        return;
    button->disabled = disable;
    button->Refresh();
    Accessible::update(*button);
}

// Sets the buttons from the selection and the row count. With a single section that is selected,
// Rename and Duplicate are on while Merge, Rearrange and Delete are off; with three sections and
// no selection, only Add, Merge and Rearrange are on. It also ends any press or drag display.
void updateSectionIcons(docWindow &doc, bool force)
{
    doc.pressed = false;
    doc.dragging = false;
    const bool noSelection = doc.topicsList->ListIndex() == -1;
    const bool fewerThanTwo = doc.topicsList->ListCount() < 2;
    // Add does not depend on the list, so it is touched only on a forced pass, which switches it
    // on.
    if (force)
        sectionIconDisable(doc, Add, false, true);
    sectionIconDisable(doc, Rename, noSelection, force);
    sectionIconDisable(doc, Duplicate, noSelection, force);
    sectionIconDisable(doc, Merge, fewerThanTwo, force);
    sectionIconDisable(doc, Rearrange, fewerThanTwo, force);
    sectionIconDisable(doc, Delete, noSelection || fewerThanTwo, force);
}

void updateSectionIcons2(docWindow &doc)
{
    updateSectionIcons(doc, false);
}

QString sectionButtonHelp(const docWindow &doc, int index)
{
    canvasIconClass *button = doc.sectionCanvas[index];
    if (!button || !validButton(index))
        return QString();
    if (!button->disabled)
        return KeyNames::text(QString::fromLatin1(kButtonSentences[index].enabled));
    // Delete can be off for two reasons, and its table sentence names only the single section. A
    // missing selection is tested first, so it is the reason given when both apply.
    if (index == Delete && doc.topicsList->ListIndex() == -1)
        return QStringLiteral("Deletes the selected Section. Disabled because no Section is currently selected.");
    return QString::fromLatin1(kButtonSentences[index].disabled);
}

// The common path for mouse, keyboard and accessibility presses. It does not test the disabled
// state itself, so callers have to do that before calling.
void runSectionButton(docWindow &doc, int index)
{
    if (!validButton(index))
        return;
    // A step of the undo history named as the menu item that runs the same command.
    UndoHistory::Step step(doc, QString::fromLatin1(kButtonNames[index]));
    switch (index) {
    case Add:
        menuAddSection(doc);
        break;
    case Rename:
        doRenameSection(doc);
        break;
    case Duplicate:
        menuDuplicateSection(doc);
        break;
    case Merge:
        menuMergeSections(doc);
        break;
    case Rearrange:
        menuRearrangeSections(doc);
        break;
    case Delete:
        // The modifier is read when the command runs, not when the mouse went down.
        menuDeleteSection(doc, Keyboard::AsyncOptionClick());
        break;
    default:
        break;
    }
}

void WindowEvents::sectionCanvas_DropObject(docWindow &doc, int index, DragItem &item, int /*action*/)
{
    canvasIconClass *button = doc.sectionCanvas[index];
    // Only a row of this window's own list: a drop names its row by gDragClassItem, which another
    // window's drag or a text selection also sets.
    const int row = gDragClassItem.theItem - 1;
    // Worked out before anything is reset, because it reads doc.dragging, which the next statement
    // clears. theItem counts from 1, so item 3 is row 2; the range test refuses a row number the
    // list does not have.
    const bool counts = button && !button->disabled && (index == Duplicate || index == Delete)
                        && item.DataAvailable(kDragSection) && doc.dragging && gDragClassItem.theDoc.get() == &doc
                        && row >= 0 && row < doc.topicsList->ListCount();
    doc.dragging = false;
    // Both drop targets are repainted because the paint handler frames each of them while dragging
    // is set. This happens for refused drops too, or their frames would stay.
    for (int i : {int(Duplicate), int(Delete)}) {
        if (canvasIconClass *b = doc.sectionCanvas[i])
            b->Refresh();
    }
    doc.pressed = false;
    if (button)
        button->Refresh();
    if (!counts)
        return;
    // Released before the command runs: while theDoc is open and names are automatic,
    // menuAddSection takes the request for a text drop.
    gDragClassItem.theDoc = WindowRef<docWindow>();
    UndoHistory::Step step(doc, QString::fromLatin1(kButtonNames[index]));
    // Both commands work on the selected row, not on a row passed to them, so the dropped row has
    // to be selected first.
    if (doc.topicsList->ListIndex() != row)
        doc.topicsList->setListIndex(row);
    if (index == Duplicate)
        menuDuplicateSection(doc);
    else
        menuDeleteSection(doc, Keyboard::AsyncOptionClick());
}

} // namespace Sections

// --- The buttons' events

namespace Sections {

void WindowEvents::sectionCanvas_Open(docWindow &doc, int index)
{
    canvasIconClass *button = doc.sectionCanvas[index];
    if (!button)
        return;
    if (index == Duplicate || index == Delete)
        button->AcceptMacDataDrop(kDragSection);
    // Tab reaches the buttons after the text area; Space or Return runs the button's command.
    button->setTabStop(true);
    button->setDrawsFocus(true);
    Accessible::describe(*button, {.role = AccessibleDescription::Role::PushButton,
                                   .name = [index] { return QString::fromLatin1(kButtonNames[index]); },
                                   .description = [&doc, index] { return Sections::sectionButtonHelp(doc, index); },
                                   .available = [button] { return !button->disabled; },
                                   .press = [&doc, index, button] {
                                       if (!button->disabled)
                                           Sections::runSectionButton(doc, index);
                                   }});
    // One forced pass over all the buttons, made when the one with the highest index opens. It
    // gives them their first state; a button that is not there yet is skipped by
    // sectionIconDisable.
    if (index == Delete)
        Sections::updateSectionIcons(doc, true);
}


bool WindowEvents::sectionCanvas_KeyDown(docWindow &doc, int index, const QString &key)
{
    canvasIconClass *button = doc.sectionCanvas[index];
    // The size test also protects key.at(0) below from an empty string.
    if (!button || !validButton(index) || key.size() != 1)
        return false;
    const char16_t code = key.at(0).unicode();
    if (code != u' ' && code != KeyCode::Return && code != KeyCode::Enter)
        return false;
    // A disabled button does not run its command, but the key still counts as handled.
    if (!button->disabled)
        Sections::runSectionButton(doc, index);
    return true;
}

void WindowEvents::sectionCanvas_Paint(docWindow &doc, int index, Graphics &g)
{
    canvasIconClass *button = doc.sectionCanvas[index];
    if (!button || !validButton(index))
        return;
    g.ClearRect(-1, -1, g.Width(), g.Height());
    button->previouslyDisabled = button->disabled;
    if (std::shared_ptr<Picture> picture = pictureOf(index, button->disabled, doc.pressed))
        g.DrawPicture(picture, 0, 0);
    // Marks the two drop targets with a blue frame during a section drag. The pen size is taken
    // off the rectangle to leave room for the thick line: a canvas 30 wide with a pen of 2 gets a
    // width of 28. The pen goes back to 1 afterwards.
    if (doc.dragging && !button->disabled && (index == Duplicate || index == Delete)) {
        g.setPenWidth(2);
        g.setPenHeight(2);
        g.setForeColor(Color(0, 0, 255));
        g.DrawRect(0, 0, g.Width() - g.PenWidth(), g.Height() - g.PenHeight());
        g.setPenWidth(1);
        g.setPenHeight(1);
    }
}


void WindowEvents::sectionCanvas_MouseEnter(docWindow &doc, int index)
{
    doc.drawInfo(Sections::sectionButtonHelp(doc, index));
}


void WindowEvents::sectionCanvas_MouseExit(docWindow &doc, int /*index*/)
{
    doc.drawInfo(QString());
}


bool WindowEvents::sectionCanvas_MouseDown(docWindow &doc, int index, int /*x*/, int /*y*/)
{
    canvasIconClass *button = doc.sectionCanvas[index];
    if (!button || button->disabled)
        return false;
    // One flag serves the whole window. It selects the pushed picture in the paint handler and
    // tells sectionCanvas_MouseUp whether to run the command.
    doc.pressed = true;
    button->Refresh();
    return true;
}


void WindowEvents::sectionCanvas_MouseDrag(docWindow &doc, int index, int x, int y)
{
    canvasIconClass *button = doc.sectionCanvas[index];
    if (!button)
        return;
    // Dragging off the button lifts it and dragging back presses it again, so letting go outside
    // runs nothing.
    doc.pressed = x >= 0 && x <= button->Width() && y >= 0 && y <= button->Height();
    button->Refresh();
}


void WindowEvents::sectionCanvas_MouseUp(docWindow &doc, int index, int /*x*/, int /*y*/)
{
    // Taken before the command, since doc itself may not be used afterwards until isOpen has
    // confirmed that the window is still there.
    WindowRef<docWindow> self(&doc);
    if (doc.pressed)
        Sections::runSectionButton(doc, index);
    // A command may have closed the window (a script, a last section removed by another path).
    if (!self.isOpen())
        return;
    doc.pressed = false;
    if (canvasIconClass *button = doc.sectionCanvas[index])
        button->Refresh();
}

} // namespace Sections
