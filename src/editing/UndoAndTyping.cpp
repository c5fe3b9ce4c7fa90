// The one-level undo snapshot, the text area's change, selection and mouse-enter events, and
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

DocumentState documentState(docWindow &doc)
{
    Sections::storeShownSection(doc);
    return {doc.theText, doc.theStylesheet, doc.defaultStyle};
}

void reloadShownSection(docWindow &doc)
{
    const int row = doc.topicsList->ListIndex();
    doc.oldCategory = 0;
    if (row >= 0 && row + 1 < doc.theText.size())
        doc.topicsList->setListIndex(row);
}

void restoreDocumentState(docWindow &doc, const DocumentState &state)
{
    doc.theText = state.theText;
    doc.theStylesheet = state.theStylesheet;
    doc.defaultStyle = state.defaultStyle;
    reloadShownSection(doc);
    Stylesheets::sortStyles(doc); // already in order: this shows the styles in the palette again
    doc.textHasChanged(true);
    doc.updateDisplay();
}

void saveDocumentUndo(docWindow &doc, DocumentState before)
{
    DocumentState after = documentState(doc);
    doc.undoDocument = DocumentUndo{std::move(before), std::move(after)};
}

void doUndo(docWindow &doc)
{
    if (doc.undoDocument) {
        DocumentUndo step = *std::move(doc.undoDocument);
        doc.undoDocument.reset();
        if (documentState(doc).sameContent(step.after)) {
            restoreDocumentState(doc, step.before);
            // The record reload took a snapshot of the shown section, which ended the step: it is
            // kept again, the other way round.
            doc.undoDocument = DocumentUndo{std::move(step.after), std::move(step.before)};
            return;
        }
        // The document changed since without a snapshot: the step cannot be taken back whole.
    }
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
    if (doc.undoDocument)
        return true;
    if (!doc.undoTaken)
        return false;
    const EditField &text = *doc.wpText;
    if (!(doc.undoText == text.Text()))
        return true;
    // The same characters: Undo changes something only when the runs were changed since and
    // differ from those it puts back.
    return doc.changedSinceUndo && doc.undoStyle.Text() == doc.undoText && !sameStyledText(doc.undoStyle, text.StyledText());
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


void WindowEvents::wpText_MouseEnter(docWindow &doc)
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
