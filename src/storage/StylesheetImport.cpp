// Giving an open document the stylesheet of another document file.

#include "src/storage/fileModule.h"

#include "platform/core/RuntimeException.h"
#include "platform/xml/XmlException.h"

#include <memory>

namespace fileModule {

QString importStylesheetsXML(docWindow &doc, const FolderItem &file)
{
    const QString failed = QStringLiteral("Couldn't import stylesheets.");
    if (isBusy())
        return busyMessage();
    BusyGuard guard;
    xmlDoc = XmlDocument();
    const LetGoOfTheTree letGo;
    QByteArray bytes;
    if (readDocumentBytes(file, &bytes) != LoadFailure::None || bytes.isEmpty())
        return failed;
    // A format's constructor sets the section decoding flag; an import reads no sections.
    const bool base64 = isBase64;
    try {
        xmlDoc.LoadXmlUtf8(bytes);
        readVersionXML(findNode(QStringLiteral("Version"), true));
        // The accepted versions are the loader's; the classes read the Stylesheets element alike.
        QString refusal;
        std::unique_ptr<ovFileFormatInterface> format = formatFor(&refusal);
        isBase64 = base64;
        if (!format)
            return failed;
        theDoc = &doc;
        format->readStyleSheets(findNode(QStringLiteral("Stylesheets"), true));
    } catch (const XmlException &) {
        // Not XML: refused like a file of another kind, the document as it was.
        return failed;
    } catch (const RuntimeException &) {
        return failed;
    }
    return QString();
}

} // namespace fileModule
