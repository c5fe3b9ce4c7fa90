/*
 * Runs the two modal dialogs that edit a document's settings, with application-wide variables as
 * the transfer area. Both commands save those variables, load the document's values into them,
 * show the dialog and then read gDialogReturn: true copies the variables back into the document,
 * false restores what was saved. The saving has to come before the loading, or the old values
 * would be lost.
 */
#include "src/document_settings/DocumentSettings.h"

#include "src/document_settings/DocumentSettingsGlobals.h"
#include "src/shared/ApplicationServices.h"
#include "src/document/docWindow.h"
#include "src/document/records/PrintGlobals.h"
#include "src/document_settings/HeadFootDialog.h"
#include "src/document_settings/documentPrefs.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/ui/menus/Menus.h"

namespace DocumentSettings {

void copyHeadFootPair(HeadFootPair &target, const HeadFootPair &source)
{
    for (size_t i = 0; i < 2; ++i) {
        if (!target[i])
            target[i].emplace();
        // An empty source entry still overwrites the target, with empty values, so no text of an
        // earlier pair stays behind.
        copyHeadFootValues(*target[i], source[i] ? *source[i] : pSnippetClass());
    }
}

void showDocumentSettings(docWindow &doc)
{
    using namespace GlobalsModule;
    // What Don't Save puts back, so a cancelled dialog leaves the application-wide print
    // settings and the print-time pair as they were.
    const docPrintingClass savedPrint = PrintGlobals::docPrintFromPrintSettings();
    // savedPrint holds whole points only, so the margins are also kept with their fractions.
    const MarginClass savedMargins = gPrintMargins;
    const HeadFootPair savedPrintHeadFoot = PrintGlobals::gPrintHeadFoot;

    copyHeadFootPair(PrintGlobals::gPrintHeadFoot, doc.docHeadFoot);
    editingDefaultHeader = false;
    // A document without print settings of its own opens the dialog on the application-wide ones.
    if (doc.docPrint)
        PrintGlobals::docPrintToPrintSettings(*doc.docPrint);
    if (doc.wpText)
        gReturnColor = doc.wpText->BackColor();

    documentPrefs::get().ShowModal();

    if (gDialogReturn) {
        if (doc.wpText) {
            doc.wpText->setBackColor(gReturnColor);
            doc.wpText->Refresh(true);
        }
        copyHeadFootPair(doc.docHeadFoot, PrintGlobals::gPrintHeadFoot);
        doc.textHasChanged(true);
        doc.docPrint = PrintGlobals::docPrintFromPrintSettings();
        if (ApplicationServices *app = ApplicationServices::current())
            app->savePrefs();
        doc.resetAutobackTimer();
        doc.resetSaveTimer();
        doc.drawClocks();
        doc.updateDisplay();
    } else {
        PrintGlobals::docPrintToPrintSettings(savedPrint);
        // Has to follow the call that restores savedPrint: a top margin of 36.5 comes back from
        // there as 36 and gets its half point again only here.
        gPrintMargins = savedMargins;
        PrintGlobals::gPrintHeadFoot = savedPrintHeadFoot;
    }
    Menus::EnableMenuItems();
}

void editHeadersFooters(docWindow &doc)
{
    using namespace GlobalsModule;
    const HeadFootPair savedPrintHeadFoot = PrintGlobals::gPrintHeadFoot;
    copyHeadFootPair(PrintGlobals::gPrintHeadFoot, doc.docHeadFoot);
    editingDefaultHeader = false;
    WindowRef<docWindow> self(&doc);
    HeadFootDialog::get().ShowModal();
    // The document window may have closed during the modal run; doc is then left alone and the
    // print-time pair is restored as after Cancel.
    if (gDialogReturn && self.isOpen()) {
        copyHeadFootPair(doc.docHeadFoot, PrintGlobals::gPrintHeadFoot);
        doc.textHasChanged(true);
    } else {
        PrintGlobals::gPrintHeadFoot = savedPrintHeadFoot;
    }
    Menus::EnableMenuItems();
}

} // namespace DocumentSettings
