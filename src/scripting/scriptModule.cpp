#include "src/scripting/scriptModule.h"

#include "src/shared/ResourceText.h"
#include "src/shared/SupportFolder.h"

#include "platform/files/FileType.h"

namespace ovsFileTypes {

const FileType &Text()
{
    static const FileType type = [] {
        FileType t;
        t.setName(QStringLiteral("ovscript"));
        t.setDisplayName(QStringLiteral("Scripts"));
        t.setExtensions(QStringLiteral("ovs;ovscript;asc;ascii;text;txt"));
        t.setMacType(QStringLiteral("TEXT"));
        t.setMacCreator(QStringLiteral("OVsE"));
        return t;
    }();
    return type;
}

void _Initialize()
{
    if (!FileTypeRegistry::byName(Text().Name()))
        FileTypeRegistry::add(Text());
}

} // namespace ovsFileTypes


namespace scriptModule {

void loadOVCommands() { ovCommandsList = commandTable(ResourceText::text(kCommandsResource)); }

void loadOVSErrors() { ovsErrors = errorTable(ResourceText::text(kErrorsResource)); }

FolderItem scriptsLocation()
{
    return GlobalsModule::returnSupportFileLocation(QStringLiteral("Scripts"));
}

} // namespace scriptModule
