// What the document settings register with the document window: the Document Settings and the
// Edit Headers/Footers commands.

#include "src/document_settings/DocumentSettings.h"

#include "src/document/DocumentCommands.h"

namespace DocumentSettings {

void registerCommands(DocumentCommands &commands)
{
    if (!commands.firstRegistration(QStringLiteral("document_settings")))
        return;
    commands.addMenuHandler(QStringLiteral("fileDocumentPreferences"), [](docWindow &d, int) {
        showDocumentSettings(d);
        return true;
    });
    commands.addMenuHandler(QStringLiteral("FileEditHeadersFooters"), [](docWindow &d, int) {
        editHeadersFooters(d);
        return true;
    });
}

} // namespace DocumentSettings
