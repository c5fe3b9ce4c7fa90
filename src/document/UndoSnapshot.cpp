/*
 * Feeds edits to the undo history: saveUndo opens a named step unless an undo is running, and
 * sectionLoaded only resets the baseline.
 */
#include "src/document/DocumentEditing.h"

#include "src/document/docWindow.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/core/Ticks.h"

namespace Editing {

void saveUndo(docWindow &doc, const QString &name)
{
    if (doc.doingUndo)
        return;
    doc.history.begin(doc, name);
    doc.typingTime = int(Ticks());
    doc.typingRun = false;
}

void sectionLoaded(docWindow &doc)
{
    doc.history.rebase(doc);
}

} // namespace Editing
