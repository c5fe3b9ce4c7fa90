#include "src/legacy_import/VVStylesheets.h"

#include "src/document/docWindow.h"
#include "src/document/StyleOrder.h"
#include "src/legacy_import/StoredNames.h"
#include "src/legacy_import/virtual_volume/VVRecords.h"
#include "src/storage/fileModule.h"

#include "platform/files/BinaryStream.h"
#include "platform/files/FolderItem.h"
#include "platform/files/VirtualVolume.h"

namespace fileModule {

QString importStylesheets(docWindow &doc, FolderItem &file)
{
    if (isBusy())
        return busyMessage();
    const BusyGuard busy;
    // Read only: the source document is never written back, locked or not.
    const std::shared_ptr<VirtualVolume> volume = file.OpenAsVirtualVolumeReadOnly();
    if (!volume)
        return QStringLiteral("Error: Couldn't open VV file. (") + QString::number(file.LastErrorCode())
            + QLatin1Char(')');
    const QList<FolderItem> members = VVRecords::membersInOrder(volume->Root().Child(QStringLiteral("stylefolder")));
    if (members.isEmpty())
        return QStringLiteral("Sorry, there are no styles defined in this document.");
    for (const FolderItem &member : members) {
        QByteArray bytes;
        styleClass style;
        // A member that cannot be read, or whose name is cut short, brings no style; one whose
        // style text is cut short keeps its name and reads the text as empty.
        if (!VVRecords::memberBytes(member, &bytes) || !VVRecords::readStyleName(bytes, &style.name))
            continue;
        VVRecords::readStyle(bytes, style);
        StoredNames::cleanStyle(style);
        // Against the target's stylesheet, the styles imported so far included.
        style.name = Stylesheets::returnValidName(doc, style.name);
        doc.theStylesheet.append(style);
    }
    return QString();
}

} // namespace fileModule
