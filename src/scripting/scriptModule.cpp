#include "src/scripting/scriptModule.h"

#include "src/shared/ResourceText.h"
#include "src/shared/SupportFolder.h"


namespace scriptModule {

void loadOVCommands() { ovCommandsList = commandTable(ResourceText::text(kCommandsResource)); }

void loadOVSErrors() { ovsErrors = errorTable(ResourceText::text(kErrorsResource)); }

FolderItem scriptsLocation()
{
    return GlobalsModule::returnSupportFileLocation(QStringLiteral("Scripts"));
}

} // namespace scriptModule
