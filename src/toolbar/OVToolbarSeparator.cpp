/*
 * Draws a toolbar's dividing line and sets the item's width to suit the view. The normal, pressed
 * and disabled looks all end in drawFrame, which lays down the background, has separatorMac draw
 * the line and schedules the repaint. With Aqua the dots go into the buffer, otherwise the theme
 * line goes straight onto the control, so the background has to come first.
 */
#include "src/toolbar/OVToolbarSeparator.h"

#include "src/toolbar/AppearanceModule.h"
#include "src/toolbar/ToolbarSupport.h"

#include "platform/carbon/Appearance.h"
#include "platform/carbon/SystemColors.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"

namespace {
const Color kDotGrey(127, 127, 127);

// A bevel colour of pure white would vanish in the transparent picture it is drawn into.
Color notPureWhite(Color c)
{
    return c == Color(255, 255, 255) ? Color(255, 255, 254) : c;
}
} // namespace

int OVToolbarSeparator::getSWidth() { return view == 1 ? 11 : 14; }

void OVToolbarSeparator::ItemEvent_Open()
{
    // Set before onOpen, so a caption the owner gives there stays.
    caption = QStringLiteral("-");
    rect = Carbon::Rect();
    if (onOpen)
        onOpen();
}

void OVToolbarSeparator::ItemEvent_Close()
{
    if (onClose)
        onClose();
    rect = Carbon::Rect();
}

void OVToolbarSeparator::ItemEvent_Enable(bool enabled) { enable(enabled); }

void OVToolbarSeparator::drawFrame()
{
    newBuffer();
    drawPattern();
    drawSeparator(*g);
    ControlGraphics().DrawPicture(buffer.get(), 0, 0);
    present();
}

void OVToolbarSeparator::normal()
{
    // A disabled item goes through enable(false), whose look is drawFrame and not normal(), so the
    // two do not call each other endlessly.
    if (!Enabled()) {
        enable(false);
        return;
    }
    setWidth(getSWidth());
    drawFrame();
}

void OVToolbarSeparator::down() { normal(); }

void OVToolbarSeparator::enable(bool enabled)
{
    switchEnabled(enabled, [this] { normal(); }, [this] { drawFrame(); });
}

void OVToolbarSeparator::drawSeparator(Graphics &target) { separatorMac(target); }

void OVToolbarSeparator::separatorMac(Graphics &target)
{
    if (AppearanceModule::HasAqua()) {
        // A 22-pixel-high item gets dots at 3, 6, 9, 12, 15 and 18, keeping clear of both edges.
        for (int y = 3; y <= Height() - 3; y += 3)
            target.setPixel(lineColumn(), y, kDotGrey);
        return;
    }
    if (view == 2)
        MakeRect(rect, Left(), Top() + 3, Width(), Height() - 4);
    else
        MakeRect(rect, Left(), Top() + 6, Width(), Height() - 8);
    // The theme separator goes straight onto the control at its place; the transparent buffer
    // copied over it afterwards leaves it as it is.
    Carbon::Rect local = rect;
    // The record is in window coordinates but the control's context starts at its own corner, so
    // the item's position is taken off again.
    Carbon::OffsetRect(local, -Left(), -Top());
    Carbon::DrawThemeSeparator(ControlGraphics(), local,
                               Enabled() ? Carbon::kThemeStateActive : Carbon::kThemeStateInactive);
}

void OVToolbarSeparator::separatorWindows(Graphics &target)
{
    std::shared_ptr<Picture> groove =
        ToolbarSupport::newPicture(4, std::max(1, Height()), ToolbarSupport::mainScreenDepth());
    groove->setTransparent(true);
    Graphics *pg = groove->Graphics();
    // White is the transparent colour here, so only the two lines are copied to target.
    pg->setForeColor(Color(255, 255, 255));
    pg->FillRect(0, 0, groove->Width(), groove->Height());
    pg->setForeColor(notPureWhite(DarkBevelColor()));
    pg->DrawLine(1, 3, 1, Height() - 3);
    pg->setForeColor(notPureWhite(LightBevelColor()));
    pg->DrawLine(2, 3, 2, Height() - 3);
    target.DrawPicture(groove.get(), lineColumn(), 0);
}

void OVToolbarSeparator::Event_Paint(Graphics &paintContext) { paintState(paintContext); }
