// What the HTML export registers with the document window: its command and the command's
// enabling.

#include "src/htmlexport/HtmlExport.h"

#include "src/document/DocumentCommands.h"
#include "src/document/docWindow.h"
#include "src/spelling_core/EFSpellingClass.h"

namespace HtmlExport {

void registerCommands(DocumentCommands &commands)
{
    if (!commands.firstRegistration(QStringLiteral("htmlexport")))
        return;
    commands.addMenuHandler(QStringLiteral("ExportasHTML"),
                            DocumentCommands::does([](docWindow &d) { menuExportHTML(d); }));
    commands.addEnablingStep([](docWindow &doc, const MenuPass &pass) {
        pass.enable("ExportasHTML", !doc.wpText->Text().isEmpty());
    });
}

} // namespace HtmlExport
