#include "src/htmlexport/HtmlExport.h"

#include "src/document/docWindow.h"
#include "src/document/myEditClass.h"
#include "src/interchange/SectionOutput.h"
#include "src/shared/FileUtils.h"
#include "src/shared/GlobalsModule.h"

#include "platform/files/FolderItem.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/dialogs/FileDialogs.h"
#include "platform/ui/dialogs/MsgBox.h"

namespace HtmlExport {

void menuExportHTML(docWindow &doc)
{
    if (Keyboard::AsyncOptionKey())
        return;
    Interchange::loadSelectionRange(doc);
    if (GlobalsModule::gSectionRange.isEmpty())
        return;
    doc.exportKind = QStringLiteral("HTML");
    Interchange::combineSections(doc);
    const FolderItem file = GetSaveFolderItem(QStringLiteral("html"), doc.Title() + QStringLiteral(".html"));
    if (!file)
        return;
    if (!FileUtils::writeText(file, plainPage(doc.Title(), doc.hiddenEdit4->Text()), std::nullopt, true)) {
        Beep();
        MsgBox(QStringLiteral("The file could not be written: ") + FileUtils::lastErrorMessage);
    }
}

QString plainPage(const QString &title, const QString &text)
{
    QString page = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>")
                   + title.toHtmlEscaped() + QStringLiteral("</title>\n</head>\n<body>\n");
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    normalised.replace(QChar(10), QChar(13));
    for (const QString &line : normalised.split(QChar(13))) {
        if (!line.isEmpty())
            page += QStringLiteral("<p>") + line.toHtmlEscaped() + QStringLiteral("</p>\n");
    }
    page += QStringLiteral("</body>\n</html>\n");
    return page;
}

} // namespace HtmlExport
