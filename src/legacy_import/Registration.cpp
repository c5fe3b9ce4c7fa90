/*
 * Describes one older document format, with its name, known version, reader factory and completion
 * step, and hands that description to the file module's registry.
 */
#include "src/legacy_import/LegacyImport.h"

#include "src/document/DocumentCommands.h"
#include "src/legacy_import/light/ovFileFormatOVLight_1p0.h"
#include "src/storage/fileModule.h"

namespace LegacyImport {

void registerCommands(DocumentCommands &commands)
{
    // A repeated call ends here, so the format is not registered twice.
    if (!commands.firstRegistration(QStringLiteral("legacy_import")))
        return;
    fileModule::ExtraFormat light;
    light.product = QStringLiteral("Orvella Light");
    light.versions = {QStringLiteral("1.0")};
    light.unknownVersion =
        QStringLiteral("Sorry, this is an unknown version of a Orvella Light document. I cannot open it.");
    light.writeName = QStringLiteral("OVL1.0");
    // A factory, not a shared reader: every call makes a new object that its caller owns.
    light.make = [] { return std::make_unique<ovFileFormatOVLight_1p0>(); };
    light.afterRead = ovFileFormatOVLight_1p0::completeDocument;
    fileModule::registerFormat(std::move(light));
}

} // namespace LegacyImport
