// The one-level undo snapshot, the text area's change, selection and mouse-enter events, and
// Select All.

#include "src/editing/Editing.h"

#include "src/document/canvasIconClass.h"
#include "src/document/docWindow.h"
#include "src/findmarks/Findmarks.h"
#include "src/sections/Sections.h"
#include "src/shared/GlobalsModule.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/statistics/Statistics.h"

#include "platform/core/Ticks.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"

namespace Editing {

void doUndo(docWindow &doc)
{
    if (Sections::undoSections(doc))
        return;
    EditField &text = *doc.wpText;
    doc.doingUndo = true;
    const QString presentText = text.Text();
    const int presentStart = text.SelStart();
    const int presentLength = text.SelLength();
    const ::StyledText presentStyle = text.StyledText();
    if (doc.undoStyle.Text() == doc.undoText)
        text.setStyledText(doc.undoStyle);
    else
        text.setText(doc.undoText); // a snapshot whose runs were not taken with it
    text.setSelStart(doc.undoSelStart);
    text.setSelLength(doc.undoSelLength);
    doc.undoText = presentText;
    doc.undoStyle = presentStyle;
    doc.undoSelStart = presentStart;
    doc.undoSelLength = presentLength;
    doc.typingRun = false;
    doc.changedSinceUndo = true; // the snapshot now holds what was shown before
    doc.textHasChanged(true);
    doc.updateDisplay();
    doc.doingUndo = false;
}

bool undoChangesText(const docWindow &doc)
{
    if (!doc.undoTaken)
        return false;
    const EditField &text = *doc.wpText;
    if (!(doc.undoText == text.Text()))
        return true;
    // The same characters: Undo changes something only when the runs were changed since and
    // differ from those it puts back.
    return doc.changedSinceUndo && doc.undoStyle.Text() == doc.undoText && !(doc.undoStyle == text.StyledText());
}

void selectAll(docWindow &doc)
{
    doc.wpText->setSelStart(0);
    doc.wpText->setSelLength(int(doc.wpText->Text().size()));
}


void wpText_TextChange(docWindow &doc)
{
    doc.wpText->changed = true;
    // The snapshot of a change is taken before it: by the key that types it, or by the command.
    doc.textHasChanged(true);
    doc.updateDisplay();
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


void wpText_SelChange(docWindow &doc)
{
    const int length = doc.wpText->SelLength();
    if (length != doc.wpText->oldSelSize)
        doc.wpText->changed = true;
    doc.updateDisplay();
    if (length >= 1 && !doc.doingUndo) {
        doc.typingTime = int(Ticks());
        doc.typingRun = false; // typing over a selection starts a run of its own
    }
    if (length >= 1 && Keyboard::AsyncCommandKey())
        Findmarks::isHotLink(doc, doc.wpText->SelText());
    if (length >= 1) {
        GlobalsModule::gDragClassItem.theDoc = WindowRef<docWindow>(&doc);
        GlobalsModule::gDragClassItem.theItem = doc.topicsList->ListIndex() + 1;
    }
    doc.wpText->oldSelSize = length;
}


void wpText_MouseEnter(docWindow &doc)
{
    if (!doc.wpText->Enabled()) {
        doc.drawInfo(QStringLiteral("Click on a Section name to edit its text."));
        return;
    }
    doc.OkayToDrawInfo = true;
    if (double(Ticks()) - doc.suspendInfoDraw > 3)
        Statistics::updateStats(doc);
}

} // namespace Editing
