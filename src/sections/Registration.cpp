// What the section subsystem registers with the document window: the Section Tools commands,
// their enabling, and the events of the section list, the section buttons and the divider.

#include "src/sections/Sections.h"

#include "src/document/DocumentCommands.h"
#include "src/document/docWindow.h"
#include "src/sections/EditWindow.h"
#include "src/shared/GlobalsModule.h"

#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"

namespace Sections {

namespace {

bool optionKey() { return Keyboard::AsyncOptionKey(); }

bool viewWindowOpen(docWindow &doc, const QString &name)
{
    for (const WindowRef<EditWindow> &view : doc.viewWindows) {
        if (view.isOpen() && view->sectionName.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void enableSectionItems(docWindow &doc, const MenuPass &pass)
{
    pass.enable("InsertTableofContents", doc.topicsList->ListIndex() >= 0 && doc.theText.size() - 1 >= 2);
    pass.enable("EditCopySections", doc.topicsList->ListCount() >= 2);
    // The ellipsis only where the command asks something: a name, unless names are automatic.
    pass.title("AddSection", GlobalsModule::gAutoName ? QStringLiteral("Add Section") : QStringLiteral("Add Section..."));
    enableMenuItems(doc);
}

} // namespace

void registerCommands(DocumentCommands &commands)
{
    if (!commands.firstRegistration(QStringLiteral("sections")))
        return;
    using C = DocumentCommands;
    commands.addMenuHandler(QStringLiteral("EditCopySections"), C::does([](docWindow &d) { copySections(d); }));
    commands.addMenuHandler(QStringLiteral("AddSection"), C::does([](docWindow &d) { menuAddSection(d); }));
    commands.addMenuHandler(QStringLiteral("RenameSection"), C::does([](docWindow &d) { doRenameSection(d); }));
    commands.addMenuHandler(QStringLiteral("DuplicateSection"), C::does([](docWindow &d) { menuDuplicateSection(d); }));
    commands.addMenuHandler(QStringLiteral("UtilitiesMergeSections"), C::does([](docWindow &d) { menuMergeSections(d); }));
    commands.addMenuHandler(QStringLiteral("UtilitiesRearrangeSections"),
                            C::does([](docWindow &d) { menuRearrangeSections(d); }));
    commands.addMenuHandler(QStringLiteral("RemoveSection"),
                            C::does([](docWindow &d) { menuDeleteSection(d, optionKey()); }));
    commands.addMenuHandler(QStringLiteral("UtilitiesOpenViewWindow"), C::does([](docWindow &d) {
                                const int row = d.topicsList->ListIndex();
                                d.topicsList->setListIndex(row);
                                doOpenViewWindow(d, row + 1);
                            }));
    commands.addMenuHandler(QStringLiteral("InsertTableofContents"),
                            C::does([](docWindow &d) { insertTableOfContents(d); }));
    commands.addEnablingStep(enableSectionItems);

    DocumentHooks &h = commands.hooks;
    h.topicsList_MouseUp = topicsList_MouseUp;
    h.topicsList_Open = topicsList_Open;
    h.topicsList_MouseExit = topicsList_MouseExit;
    h.topicsList_MouseEnter = topicsList_MouseEnter;
    h.topicsList_Change = topicsList_Change;
    h.topicsList_MouseDown = topicsList_MouseDown;
    h.topicsList_CellTextPaint = topicsList_CellTextPaint;
    h.topicsList_DoubleClick = topicsList_DoubleClick;
    h.topicsList_MouseMove = topicsList_MouseMove;
    h.topicsList_ConstructContextualMenu = topicsList_ConstructContextualMenu;
    h.topicsList_ContextualMenuAction = topicsList_ContextualMenuAction;
    h.topicsList_DragReorderRows = topicsList_DragReorderRows;
    h.topicsList_DragRow = topicsList_DragRow;
    h.topicsList_DropObject = topicsList_DropObject;
    h.sectionCanvas_MouseExit = sectionCanvas_MouseExit;
    h.sectionCanvas_MouseEnter = sectionCanvas_MouseEnter;
    h.sectionCanvas_MouseDown = sectionCanvas_MouseDown;
    h.sectionCanvas_Open = sectionCanvas_Open;
    h.sectionCanvas_Paint = sectionCanvas_Paint;
    h.sectionCanvas_MouseDrag = sectionCanvas_MouseDrag;
    h.sectionCanvas_MouseUp = sectionCanvas_MouseUp;
    h.sectionCanvas_DropObject = sectionCanvas_DropObject;
    h.moveBar_MouseEnter = moveBar_MouseEnter;
    h.moveBar_MouseExit = moveBar_MouseExit;
    h.moveBar_MouseMove = moveBar_MouseMove;
    h.moveBar_MouseDown = moveBar_MouseDown;
    h.moveBar_Open = moveBar_Open;
    h.moveBar_Paint = moveBar_Paint;
    h.moveBar_MouseDrag = moveBar_MouseDrag;
    h.moveBar_MouseUp = moveBar_MouseUp;

    h.storeShownSection = storeShownSection;
    h.addDroppedSection = addDroppedSection;
    h.adjustColumns = adjustColumns;
    h.closeViewWindows = closeViewWindows;
    h.viewWindowOpen = viewWindowOpen;
}

} // namespace Sections
