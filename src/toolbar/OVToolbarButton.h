#pragma once

#include "src/toolbar/OVToolbarItem.h"

// The push button of the toolbar: icon with its caption below, icon alone or caption alone by the
// bar's view mode; pressed look while held, disabled look when disabled; Action on a release
// inside.
class OVToolbarButton : public OVToolbarItem {
public:
    // The normal look shows the button as its owner wants it shown (IsVisible).
    void normal() override;
    // The icon picture for the current state, with its mask laid on.
    std::shared_ptr<Picture> drawIcon();
    int getPictX();
    // Raises Action without drawing or changing the press state.
    void SendAction();
    void visibility(bool shown);
    // The selection background of the preferences style, with the caption.
    void drawSelected(Graphics &target);

    bool TakesKeyboard() const override { return true; }
    AccessibleDescription::Role accessibleRole() const override { return isOn ? AccessibleDescription::Role::ToggleButton : AccessibleDescription::Role::PushButton; }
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

    virtual void Event_Action();
    std::function<void()> onAction;

protected:
    void drawLook(const std::function<void()> &drawText, bool withSelection) override;

private:
    bool inside(int x, int y) const;
};
