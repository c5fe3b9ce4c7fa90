#pragma once

#include "src/toolbar/OVToolbarItem.h"

#include <QString>

class MenuItem;

// The toolbar item that pops up a menu: looks and lays out like the push button, with a small
// arrow beside its icon (beside its caption in the text-only view). A press pops the menu up below
// the icon at once; a chosen entry raises Change with its text and index.
class OVToolbarMenuButton : public OVToolbarItem {
public:
    // The owner's entries; made empty before the owner's Open runs. The overflow menu shows this
    // same object as a submenu.
    std::shared_ptr<MenuItem> menu;
    std::shared_ptr<Picture> arrowNormal;   // 7 by 5
    std::shared_ptr<Picture> arrowDown;     // darkened, for the pressed look
    std::shared_ptr<Picture> arrowDisabled; // lightened, for the disabled look

    // The caption sits a little left of the centre in the text-only view, for the arrow.
    int getX() override;
    std::shared_ptr<Picture> drawIcon();
    void drawArrow(Graphics &target);
    int getPictX();
    // Raises Change and nothing else.
    void SendChange(const QString &text, int index);
    void drawSelected(Graphics &target);

    bool TakesKeyboard() const override { return true; }
    AccessibleDescription::Role accessibleRole() const override { return AccessibleDescription::Role::MenuButton; }
    // Item events.
    void ItemEvent_Open() override;
    void ItemEvent_Close() override;
    void ItemEvent_Enable(bool enabled) override;
    int ItemEvent_GetSubWidth() override;

    // Control events.
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    void Event_Paint(Graphics &g) override;

    virtual void Event_Change(const QString &text, int index);
    virtual void Event_EnableMenuItems();
    std::function<void(const QString &, int)> onChange;
    std::function<void()> onEnableMenuItems;

protected:
    void drawLook(const std::function<void()> &drawText, bool withSelection) override;
};
