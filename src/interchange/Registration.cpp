// What the interchange subsystem registers with the document window: importing, and exporting
// as text, RTF, Palm DOC, EPUB, DOCX and ODT.

#include "src/interchange/Interchange.h"

#include "src/document/DocumentCommands.h"
#include "src/document/docWindow.h"
#include "src/spelling_core/EFSpellingClass.h"

namespace Interchange {

void registerCommands(DocumentCommands &commands)
{
    // A repeated call ends here, so the handlers and the enabling step are not added twice.
    if (!commands.firstRegistration(QStringLiteral("interchange")))
        return;
    using C = DocumentCommands;
    // The import handlers return true themselves; the export ones return nothing and are wrapped
    // by C::does to fit the same call.
    commands.addMenuHandler(QStringLiteral("ImportFolder"), [](docWindow &d, int) {
        menuImportFolder(d);
        return true;
    });
    commands.addMenuHandler(QStringLiteral("ImportFile"), [](docWindow &d, int) {
        menuImportFile(d);
        return true;
    });
    commands.addMenuHandler(QStringLiteral("ExportasText"), C::does([](docWindow &d) { menuExportText(d); }));
    commands.addMenuHandler(QStringLiteral("ExportasRTFMenu"), C::does([](docWindow &d) { menuExportRTF(d); }));
    commands.addMenuHandler(QStringLiteral("ExportasPalmDOC"), C::does([](docWindow &d) { menuExportPalmDOC(d); }));
    commands.addMenuHandler(QStringLiteral("ExportasEPUB"), C::does([](docWindow &d) { menuExportEPUB(d); }));
    commands.addMenuHandler(QStringLiteral("ExportasDOCX"), C::does([](docWindow &d) { menuExportDOCX(d); }));
    commands.addMenuHandler(QStringLiteral("ExportasODT"), C::does([](docWindow &d) { menuExportODT(d); }));
    // One condition governs all the export items: wpText must hold some text. The names repeat
    // those registered above, so a new export needs adding in both places, while FileExport is
    // enabled here without a handler of its own. The import items are not in the list, so an empty
    // text does not disable them here.
    commands.addEnablingStep([](docWindow &doc, const MenuPass &pass) {
        pass.enableAll({"FileExport", "ExportasText", "ExportasRTFMenu", "ExportasPalmDOC", "ExportasEPUB", "ExportasDOCX", "ExportasODT"},
                       !doc.wpText->Text().isEmpty());
    });
}

} // namespace Interchange
