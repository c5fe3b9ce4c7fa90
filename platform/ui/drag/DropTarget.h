#pragma once

#include <QString>

class Control;
class DragItem;

// Makes a control a drop target. A control declares what it accepts; a drag that offers any of it
// (in any of its items) may be dropped, and the drop arrives as the control's
// Event_DropObject(item, action) with the item rewound to its first entry and DropLeft/DropTop in
// the control's coordinates. Other drags pass on to the widget's own handling (a list's row
// reordering, a text field's text drop).
//
// The controls' own methods (ListBox::AcceptRawDataDrop and the like) call these:
//     void AcceptRawDataDrop(const QString &type) { DropTarget::acceptRawDataDrop(*this, type); }
namespace DropTarget {

// Data of a type: "dragSection", private "SCTN", ... Private or ordinary data of the type counts.
void acceptRawDataDrop(Control &control, const QString &type);
void acceptTextDrop(Control &control);
// Files of a file-type name of FileTypeRegistry (ignoring case); "" or "any" take every file.
void acceptFileDrop(Control &control, const QString &fileTypeName);
// Forgets everything the control accepted.
void clearDrops(Control &control);

// Whether the control accepts something the item offers.
bool accepts(const Control &control, DragItem &item);
// A drop onto the control, as the event path delivers it: the accept test, then
// Event_DropObject. True when the control accepted the item.
bool drop(Control &control, DragItem &item, int action);

} // namespace DropTarget
