// The Section Tools menu items of a document window: their handlers and enabling.

#include "src/sections/Sections.h"

#include "src/document/docWindow.h"

#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

namespace {

void setEnabled(const std::shared_ptr<MenuBar> &bar, const char *name, bool enabled)
{
    for (const std::shared_ptr<MenuItem> &item : bar->LookupAll(QString::fromLatin1(name)))
        item->setEnabled(enabled);
}

} // namespace

namespace Sections {

void addMenuHandlers(docWindow &doc)
{
    docWindow *w = &doc;
    auto handler = [&doc](const char *name, std::function<void()> command) {
        Menus::addMenuHandler(doc, QString::fromLatin1(name), Menus::PlainHandler([command] {
                                  command();
                                  return true;
                              }));
    };
    handler("AddSection", [w] { menuAddSection(*w); });
    handler("RenameSection", [w] { doRenameSection(*w); });
    handler("DuplicateSection", [w] { menuDuplicateSection(*w); });
    handler("UtilitiesMergeSections", [w] { menuMergeSections(*w); });
    handler("UtilitiesRearrangeSections", [w] { menuRearrangeSections(*w); });
    handler("RemoveSection", [w] { menuDeleteSection(*w, Keyboard::AsyncOptionKey()); });
    handler("UtilitiesOpenViewWindow", [w] {
        // Re-selecting the row stores the text being edited into its section first.
        const int row = w->topicsList->ListIndex();
        w->topicsList->setListIndex(row);
        doOpenViewWindow(*w, row + 1);
    });
}

void enableMenuItems(docWindow &doc)
{
    const std::shared_ptr<MenuBar> bar = Menus::menuBarOf(&doc);
    if (!bar)
        return;
    const int selected = doc.topicsList->ListIndex();
    const bool severalRows = doc.topicsList->ListCount() > 1;
    setEnabled(bar, "AddSection", true);
    setEnabled(bar, "RenameSection", selected >= 0);
    setEnabled(bar, "DuplicateSection", selected >= 0);
    setEnabled(bar, "RemoveSection", selected >= 0 && severalRows);
    setEnabled(bar, "UtilitiesMergeSections", severalRows);
    setEnabled(bar, "UtilitiesRearrangeSections", severalRows);
    setEnabled(bar, "UtilitiesOpenViewWindow", selected >= 0 && !doc.topicsList->CellItalic(selected, 0));
}

} // namespace Sections
