/*
 * Forwards to the Stylesheets functions, fetching the current document's pointer afresh on each
 * call, so none is kept after its window goes.
 */
#include "src/storage/compatibilityModule.h"

#include "src/document/docWindow.h"
#include "src/document/StyleOrder.h"
#include "src/shared/AppState.h"

namespace compatibilityModule {

QString styleDialogReturnValidName(const QString &name)
{
    const docWindow *doc = GlobalsModule::gCurrentDoc.get();
    return doc ? Stylesheets::returnValidName(*doc, name) : name;
}

void styleDialogSortStyles()
{
    // With no current document this does nothing.
    if (docWindow *doc = GlobalsModule::gCurrentDoc.get())
        Stylesheets::sortStyles(*doc);
}

} // namespace compatibilityModule
