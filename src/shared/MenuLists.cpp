/*
 * Looks up items in the application's menu bar and lengthens its run-time lists. newListMember
 * models the new item on the list's member 0, so that member must exist; without a bar, or when
 * installing fails, the result is nullptr.
 */
#include "src/shared/MenuLists.h"

#include "platform/ui/menus/Menus.h"

std::shared_ptr<MenuItem> menuItem(const QString &name)
{
    auto bar = Menus::applicationMenuBar();
    return bar ? bar->Lookup(name) : nullptr;
}

std::shared_ptr<MenuItem> menuItem(const QString &name, int index)
{
    auto bar = Menus::applicationMenuBar();
    return bar ? bar->Lookup(name, index) : nullptr;
}

std::shared_ptr<MenuItem> newListMember(const QString &listName)
{
    auto bar = Menus::applicationMenuBar();
    std::shared_ptr<MenuItem> first = bar ? bar->Lookup(listName, 0) : nullptr;
    if (!first)
        return nullptr;
    auto member = std::make_shared<MenuItem>();
    member->setName(listName);
    member->setAutoEnable(first->AutoEnable());
    // A starting value; the member gets its final index when it is installed.
    member->setIndex(0);
    member->setText(first->Text());
    if (!bar->InstallClone(member))
        return nullptr;
    return member;
}
