#include "src/code_editor_control/CodeEditField.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/drag/DragItem.h"

#include <algorithm>

namespace {

WeakRef<CodeEditField> &dragSourceField()
{
    static WeakRef<CodeEditField> field;
    return field;
}

// How much of a dragged selection its picture shows.
constexpr int kDragPictureCharacters = 200;

} // namespace

CodeEditField *CodeEditField::DragSource() { return dragSourceField().Value(); }

void CodeEditField::setDragSource(CodeEditField *field) { dragSourceField() = WeakRef<CodeEditField>(field); }

// --- The dragging side ------------------------------------------------------------------------

void CodeEditField::HandleTextDrag(int x, int y)
{
    DragTextSelection = DataRange(mSelStart, mSelLength);
    const std::shared_ptr<Picture> picture = SelectedTextDragImage();
    DragItem drag(this, x, y, picture->Width(), picture->Height());
    drag.setText(SelText());
    // The layer centres the picture on the mouse.
    drag.setDragPicture(picture);
    setDragSource(this);
    drag.Drag();
    // The drag loop takes the release with it: the drag is over here, whatever the drop did.
    DragTextOnDrag = false;
    DragTextSelection.reset();
    if (DragSource() == this)
        setDragSource(nullptr);
    InvalidateAllLines();
    Redraw(false);
}

std::shared_ptr<Picture> CodeEditField::SelectedTextDragImage()
{
    const QString selected = SelText();
    // Cut by characters, not UTF-16 units, so no surrogate pair is split.
    const std::u32string head = TextStorage.getText(mSelStart, std::min(mSelLength, kDragPictureCharacters));
    QString s = QString::fromStdU32String(head) + QLatin1Char(' ');
    if (mSelLength > kDragPictureCharacters)
        s += QStringLiteral("...");
    Graphics &measure = tmpGraphics();
    const int width = std::max(1, int(std::min(measure.StringWidth(s + QLatin1Char(' ')), double(Width()))));
    const int height = std::max(1, measure.StringHeight(s, width));
    auto picture = std::make_shared<Picture>(width, height, 32);
    Graphics &g = *picture->Graphics();
    g.setTextSize(mTextSize);
    g.setTextFont(mTextFont);
    g.DrawString(s, 0, g.TextAscent(), width, false);
    return picture;
}

// --- The dropping side ------------------------------------------------------------------------

bool CodeEditField::Event_DragEnter(DragItem &, int)
{
    SetFocus();
    return false;
}

bool CodeEditField::Event_DragOver(int x, int y, DragItem &, int)
{
    DragTextPos = CharPosAtXY(x, y);
    if (!DragTextSelection)
        changeSelection(DragTextPos, 0);
    CaretState = true;
    Redraw(false);
    return false;
}

void CodeEditField::Event_DropObject(DragItem &obj, int)
{
    if (!obj.TextAvailable())
        return;
    CurrentEventID = newEventID();
    mIgnorerepaint = true;
    const bool move = DragSource() == this && DragTextSelection.has_value();
    if (move) {
        const DataRange dragged = *DragTextSelection;
        // Onto the dragged range itself, its ends included: nothing changes.
        if (dragged.offset <= DragTextPos && DragTextPos <= dragged.offset + dragged.length()) {
            mIgnorerepaint = false;
            return;
        }
        Remove(dragged.offset, dragged.length(), false);
        Insert(DragTextPos > dragged.offset ? DragTextPos - dragged.length() : DragTextPos, obj.Text());
    } else {
        Insert(DragTextPos, obj.Text());
    }
    changeSelection(mSelStart, -int(obj.Text().toStdU32String().size()));
    mIgnorerepaint = false;
    if (!move) {
        // The source (another field) clears its own state at its release; here the drag ends.
        DragTextOnDrag = false;
        if (CodeEditField *source = DragSource(); source && source != this) {
            source->DragTextOnDrag = false;
            source->DragTextSelection.reset();
        }
        setDragSource(nullptr);
        DragTextSelection.reset();
        InvalidateAllLines();
    }
    SetFocus();
    Redraw(false);
}
