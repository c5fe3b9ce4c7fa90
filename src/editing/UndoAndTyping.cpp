// The one-level undo snapshot, the text area's change, selection and mouse-enter events, and
// Select All.

#include "src/editing/Editing.h"

#include "src/document/canvasIconClass.h"
#include "src/document/docWindow.h"
#include "src/findmarks/Findmarks.h"
#include "src/sections/Sections.h"
#include "src/shared/GlobalsModule.h"
#include "src/spelling_help/EFSpellingClass.h"
#include "src/statistics/Statistics.h"

#include "platform/core/Ticks.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"

namespace Editing {

void saveUndo(docWindow &doc)
{
    if (doc.doingUndo)
        return;
    saveUndo(doc, doc.wpText->StyledText());
}

void saveUndo(docWindow &doc, const StyledText &shown)
{
    if (doc.doingUndo)
        return;
    doc.undoText = doc.wpText->Text();
    doc.undoSelStart = doc.wpText->SelStart();
    doc.undoSelLength = doc.wpText->SelLength();
    doc.undoStyle = shown;
    doc.typingTime = int(Ticks());
}

void doUndo(docWindow &doc)
{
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
    doc.textHasChanged(true);
    doc.updateDisplay();
    doc.doingUndo = false;
}

void selectAll(docWindow &doc)
{
    doc.wpText->setSelStart(0);
    doc.wpText->setSelLength(int(doc.wpText->Text().size()));
}

} // namespace Editing

void docWindow::wpText_TextChange()
{
    wpText->changed = true;
    textHasChanged(true);
    if (Ticks() - typingTime > 60 && !doingUndo)
        Editing::saveUndo(*this);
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
    const int length = wpText->SelLength();
    if (length != wpText->oldSelSize)
        wpText->changed = true;
    updateDisplay();
    if (length >= 1 && !doingUndo)
        typingTime = int(Ticks());
    if (length >= 1 && Keyboard::AsyncCommandKey())
        Findmarks::isHotLink(*this, wpText->SelText());
    if (length >= 1) {
        GlobalsModule::gDragClassItem.theDoc = WindowRef<docWindow>(this);
        GlobalsModule::gDragClassItem.theItem = topicsList->ListIndex() + 1;
    }
    wpText->oldSelSize = length;
}

void docWindow::wpText_MouseEnter()
{
    if (!wpText->Enabled()) {
        drawInfo(QStringLiteral("Click on a Section name to edit its text."));
        return;
    }
    OkayToDrawInfo = true;
    if (double(Ticks()) - suspendInfoDraw > 3)
        Statistics::updateStats(*this);
}
