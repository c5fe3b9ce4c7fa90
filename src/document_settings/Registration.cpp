// What the document settings register with the document window: the Document Settings command.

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
}

} // namespace DocumentSettings
