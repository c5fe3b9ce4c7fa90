#pragma once

#include "src/toolbar/OVToolbarItem.h"

// A narrow item with a vertical dividing line between groups of items: 14 pixels wide, 11 in the
// icon-only view. It shows no caption, takes no press; its caption "-" is its dividing line in the
// overflow menu.
class OVToolbarSeparator : public OVToolbarItem {
public:
    int GetSWidth() override { return getSWidth(); }
    int getSWidth();
    // Every state has the one look: the line, or the disabled line.
    void enable(bool enabled) override;
    void normal() override;
    void drawSeparator(Graphics &target);
    void down() override;
    // The system's look: with Aqua a dotted line (one pixel in three) in the line's column, else
    // the theme separator, active or inactive.
    void separatorMac(Graphics &target);
    // The flat groove: a dark and a light line.
    void separatorWindows(Graphics &target);

    // The column of the line, in the control's coordinates.
    int lineColumn() const { return view == 1 ? 6 : 7; }

    // Item events.
    void ItemEvent_Open() override;
    void ItemEvent_Close() override;
    void ItemEvent_Enable(bool enabled) override;
    int ItemEvent_GetSubWidth() override { return getSWidth(); }

    void Event_Paint(Graphics &g) override;

private:
    void drawFrame();
};
