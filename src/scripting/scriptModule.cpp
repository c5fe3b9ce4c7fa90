#include "src/scripting/scriptModule.h"

#include "src/shared/SupportFolder.h"

namespace scriptModule {

FolderItem scriptsLocation()
{
    return GlobalsModule::returnSupportFileLocation(QStringLiteral("Scripts"));
}

} // namespace scriptModule
