#include "src/interchange/Interchange.h"

#include "src/document/docWindow.h"
#include "src/sections/Sections.h"
#include "src/shared/FileUtils.h"
#include "src/shared/GlobalsModule.h"

#include "platform/files/FolderItem.h"
#include "platform/ui/Application.h"
#include "platform/ui/dialogs/FileDialogs.h"
#include "platform/ui/dialogs/MsgBox.h"

#include "src/document/myEditClass.h"

using namespace GlobalsModule;

namespace Interchange {

void menuImportFolder(docWindow &doc)
{
    gImportFolder = SelectFolder();
    if (gImportFolder)
        importDoc(doc);
}

void menuImportFile(docWindow &doc)
{
    const FolderItem file = GetOpenFolderItem(QStringLiteral("simpletext;binary;prc;exportrtf"));
    gImportFolder = file;
    if (file)
        importFile(doc, file);
}

void importDoc(docWindow &doc)
{
    const FolderItem folder = gImportFolder;
    for (int i = 1; i <= folder.Count(); ++i) {
        const FolderItem item = folder.Item(i);
        if (item && item.Visible() && !item.Directory())
            importFile(doc, item);
    }
}

void importFile(docWindow &doc, const FolderItem &file)
{
    if (!file.Exists() || file.Directory()) {
        Beep();
        return;
    }
    QString name = file.Name();
    const int dot = int(name.lastIndexOf(u'.'));
    if (dot > 0)
        name = name.left(dot);
    Sections::addDroppedSection(doc, name, FileUtils::readText(file), std::nullopt);
}

} // namespace Interchange
