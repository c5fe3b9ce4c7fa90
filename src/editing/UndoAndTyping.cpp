// The one-level undo snapshot and the text area's change and selection events.

#include "src/document/canvasIconClass.h"
#include "src/document/docWindow.h"
#include "src/shared/GlobalsModule.h"
#include "src/spelling_help/EFSpellingClass.h"

#include "platform/core/Ticks.h"
#include "platform/ui/ListBox.h"

void docWindow::saveUndo()
{
    if (doingUndo)
        return;
    undoText = wpText->Text();
    undoSelStart = wpText->SelStart();
    undoSelLength = wpText->SelLength();
    undoStyle = wpText->StyledText();
    typingTime = int(Ticks());
}

void docWindow::wpText_TextChange()
{
    wpText->changed = true;
    textHasChanged(true);
    if (Ticks() - typingTime > 60 && !doingUndo)
        saveUndo();
    updateDisplay();
    if (dragging) {
        topicsList->setListIndex(theOriginalDragSection);
        theOriginalDragSection = -1;
        dragging = false;
        for (int i : {2, 5}) {
            if (canvasIconClass *button = sectionCanvas[i])
                button->Refresh();
        }
    }
}

void docWindow::wpText_SelChange()
{
    if (wpText->SelLength() == 0)
        return;
    GlobalsModule::gDragClassItem.theDoc = WindowRef<docWindow>(this);
    GlobalsModule::gDragClassItem.theItem = topicsList->ListIndex() + 1;
    if (!doingUndo)
        typingTime = int(Ticks());
}

void docWindow::wpText_MouseEnter()
{
    if (!wpText->Enabled()) {
        drawInfo(QStringLiteral("Click on a Section name to edit its text."));
        return;
    }
    OkayToDrawInfo = true;
    if (double(Ticks()) - suspendInfoDraw > 3)
        updateStats();
}
