#include "src/legacy_import/VVStylesheets.h"

#include "src/document/docWindow.h"
#include "src/document/StyleOrder.h"

#include "platform/files/BinaryStream.h"
#include "platform/files/FolderItem.h"
#include "platform/files/VirtualVolume.h"

namespace fileModule {

namespace {

// One length byte and that many bytes of UTF-8; false when the member ends first.
bool readPascalText(BinaryStream &stream, QString *text)
{
    if (stream.EndOfFile())
        return false;
    const int length = stream.ReadByte();
    const QByteArray bytes = stream.Read(length);
    if (bytes.size() != length)
        return false;
    *text = QString::fromUtf8(bytes);
    return true;
}

} // namespace

QString importStylesheets(docWindow &doc, FolderItem &file)
{
    const std::shared_ptr<VirtualVolume> volume = file.OpenAsVirtualVolume();
    if (!volume)
        return QStringLiteral("Error: Couldn't open VV file. (") + QString::number(file.LastErrorCode())
            + QLatin1Char(')');
    const FolderItem folder = volume->Root().Child(QStringLiteral("stylefolder"));
    const int count = folder.Exists() && folder.Directory() ? folder.Count() : 0;
    if (count == 0)
        return QStringLiteral("Sorry, there are no styles defined in this document.");
    for (int i = 1; i <= count; ++i) {
        FolderItem member = folder.Item(i);
        const std::shared_ptr<BinaryStream> stream = member.OpenAsBinaryFile(false);
        QString name, record;
        // A member cut short gives what it holds: the style keeps the fields that are there.
        if (!stream || !readPascalText(*stream, &name))
            continue;
        readPascalText(*stream, &record);
        styleClass style;
        Stylesheets::readStyleRecord(record, style);
        style.name = Stylesheets::returnValidName(doc, name);
        doc.theStylesheet.append(style);
    }
    return QString();
}

} // namespace fileModule
