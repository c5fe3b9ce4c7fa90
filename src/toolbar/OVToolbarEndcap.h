#pragma once

#include "src/toolbar/OVToolbarItem.h"

class MenuItem;

// The last item of every toolbar: a narrow item with a small arrow, 19 pixels wide, shown only
// while the overflow has hidden an item. Its arrow pops up the overflow menu, whose entries act
// as a click on the hidden item they stand for.
class OVToolbarEndcap : public OVToolbarItem {
public:
    // The overflow menu, made anew by every rebuild that runs. A push button's (or other item's)
    // entry carries the item itself in its tag; a menu button is represented by its own menu.
    std::shared_ptr<MenuItem> menu;

    // Every state has the one look: the arrow, or the disabled arrow.
    void down() override;
    void normal() override;
    void drawArrow(Graphics &target);
    // Dispatches a chosen overflow entry to the item it stands for.
    void SelectedItem(const MenuItem &item);
    void enable(bool enabled) override;
    // Depth first, the menu itself before its entries: the first entry whose text (ignoring
    // case) and tag equal the target's; nullptr when none does.
    static std::shared_ptr<MenuItem> MenuRecurse(const std::shared_ptr<MenuItem> &menu,
                                                 const MenuItem &target);

    // The tag of an overflow entry standing for item, and the item an entry's tag names (among
    // the given candidates: a tag is compared, never followed).
    static QVariant entryTag(const OVToolbarItem *item);
    static bool tagNames(const QVariant &tag, const OVToolbarItem *item);

    bool TakesKeyboard() const override { return true; }
    AccessibleDescription::Role accessibleRole() const override { return AccessibleDescription::Role::MenuButton; }
    QString accessibleName() const override { return QStringLiteral("More Toolbar Items"); }

    // Item events.
    void ItemEvent_Open() override;
    void ItemEvent_Close() override;
    void ItemEvent_Enable(bool enabled) override;
    int ItemEvent_GetSubWidth() override { return 19; }

    // Control events.
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    void Event_Paint(Graphics &g) override;

private:
    void drawFrame();
    bool onArrow(int x, int y) const;
};
