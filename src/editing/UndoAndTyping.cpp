// Undo and Redo, the text area's change, selection and mouse-enter events, and
// Select All.

#include "src/editing/Editing.h"

#include "src/document/StyleOrder.h"
#include "src/document/canvasIconClass.h"
#include "src/document/docWindow.h"
#include "src/findmarks/Findmarks.h"
#include "src/sections/Sections.h"
#include "src/shared/AppState.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/statistics/Statistics.h"

#include "platform/core/Ticks.h"
#include "platform/text/SameStyledText.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"

namespace Editing {

void reloadShownSection(docWindow &doc)
{
    // Rows count from 0 and sections in theText from 1, so row + 1 is the section's index. With
    // theText.size() at 4, rows 0 to 2 are set again; -1, no row chosen, is passed over.
    const int row = doc.topicsList->ListIndex();
    doc.oldCategory = 0;
    if (row >= 0 && row + 1 < doc.theText.size())
        doc.topicsList->setListIndex(row);
}

void doUndo(docWindow &doc)
{
    // Ends the typing run, so that typing after the undo does not count as part of the run before
    // it.
    doc.typingRun = false;
    doc.history.undo(doc);
}

void doRedo(docWindow &doc)
{
    doc.typingRun = false;
    doc.history.redo(doc);
}

void selectAll(docWindow &doc)
{
    doc.wpText->setSelStart(0);
    doc.wpText->setSelLength(int(doc.wpText->Text().size()));
}


void WindowEvents::wpText_TextChange(docWindow &doc)
{
    doc.wpText->changed = true;
    // The snapshot of a change is taken before it: by the key that types it, or by the command.
    doc.textHasChanged(true);
    doc.updateDisplay();
    // A text change during a drag puts the list back on the section the drag began in; clearing
    // dragging makes this happen once per drag.
    if (doc.dragging) {
        doc.topicsList->setListIndex(doc.theOriginalDragSection);
        doc.theOriginalDragSection = -1;
        doc.dragging = false;
        for (int i : {2, 5}) {
            if (canvasIconClass *button = doc.sectionCanvas[i])
                button->Refresh();
        }
    }
}


void WindowEvents::wpText_SelChange(docWindow &doc)
{
    const int length = doc.wpText->SelLength();
    // Compared before oldSelSize is overwritten below: going from 0 to 5 selected characters marks
    // a change, a caret that merely moves (0 to 0) does not.
    if (length != doc.wpText->oldSelSize)
        doc.wpText->changed = true;
    doc.updateDisplay();
    // Commands such as twiddle select ranges themselves with doingUndo set; those selections leave
    // the typing run and its time alone.
    if (length >= 1 && !doc.doingUndo) {
        doc.typingTime = int(Ticks());
        doc.typingRun = false; // typing over a selection starts a run of its own
    }
    if (length >= 1 && Keyboard::AsyncCommandKey())
        Findmarks::isHotLink(doc, doc.wpText->SelText());
    if (length >= 1) {
        // theItem is the section's index in theText: row 0 gives 1, no row gives 0.
        GlobalsModule::gDragClassItem.theDoc = WindowRef<docWindow>(&doc);
        GlobalsModule::gDragClassItem.theItem = doc.topicsList->ListIndex() + 1;
    }
    doc.wpText->oldSelSize = length;
}


void WindowEvents::wpText_MouseEnter(docWindow &doc)
{
    if (!doc.wpText->Enabled()) {
        doc.drawInfo(QStringLiteral("Click on a Section name to edit its text."));
        return;
    }
    doc.OkayToDrawInfo = true;
    // With suspendInfoDraw at 100, tick 103 still draws nothing and tick 104 updates the
    // statistics.
    if (double(Ticks()) - doc.suspendInfoDraw > 3)
        Statistics::updateStats(doc);
}

} // namespace Editing
