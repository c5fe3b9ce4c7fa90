#include "src/document/DocumentEditing.h"

#include "src/document/docWindow.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/core/Ticks.h"

namespace Editing {

void saveUndo(docWindow &doc)
{
    if (doc.doingUndo)
        return;
    // An edit comes after the sections' change: Undo is now the edit's.
    doc.sectionsUndo.reset();
    saveUndo(doc, doc.wpText->StyledText());
}

void saveUndo(docWindow &doc, const StyledText &shown)
{
    if (doc.doingUndo)
        return;
    doc.undoDocument.reset();
    // The text area's pieces, shared: the snapshot costs the pieces, not the characters.
    doc.undoText = UndoText(doc.wpText->TextPieces());
    doc.undoSelStart = doc.wpText->SelStart();
    doc.undoSelLength = doc.wpText->SelLength();
    doc.undoStyle = shown;
    doc.typingTime = int(Ticks());
    doc.typingRun = false;
    doc.undoTaken = true;
    doc.changedSinceUndo = false;
}

} // namespace Editing
