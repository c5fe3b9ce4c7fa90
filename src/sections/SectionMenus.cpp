// The Section Tools menu items of a document window: their enabling (the window registers their
// handlers with the rest of its menu table).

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
