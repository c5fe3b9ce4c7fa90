/*
 * Appends the styles of a file the user picks to the current document's stylesheet. The file's Mac
 * type or name extension picks one of three readers: two in fileModule, and importClassicStyles
 * here for files that keep their styles in a resource fork. Trouble with the styles comes back as
 * a text in failure; when that stays empty the document is marked changed and its styles are
 * sorted.
 */
#include "src/stylesheets/StylePalette.h"

#include "src/stylesheets/Stylesheets.h"

#include "src/document/docWindow.h"
#include "src/legacy_import/VVStylesheets.h"
#include "src/shared/AppState.h"
#include "src/storage/FileTypes.h"
#include "src/storage/fileModule.h"

#include "platform/core/TextEncoding.h"
#include "platform/files/FolderItem.h"
#include "platform/files/ResourceFork.h"
#include "platform/ui/Application.h"
#include "platform/ui/dialogs/FileDialogs.h"
#include "platform/ui/dialogs/MsgBox.h"

using namespace GlobalsModule;

namespace {

const QString kNoStyles = QStringLiteral("Sorry, there are no styles defined in this document.");

// The styles of a classic document's "STLS" resources, appended to doc; false when it has none.
bool importClassicStyles(docWindow &doc, ResourceFork &fork)
{
    const QString type = QStringLiteral("STLS");
    const int count = fork.ResourceCount(type);
    if (count == 0)
        return false;
    for (int i = 0; i < count; ++i) {
        const QString resourceName = fork.ResourceName(type, i);
        styleClass style;
        // Tested against the styles appended so far as well, since each is added before the next
        // is named; with "Body" present, a resource "Body" becomes "Body 1".
        style.name = Stylesheets::returnValidName(doc, resourceName);
        // Classic resource data is MacRoman text.
        const QByteArray data = fork.GetNamedResource(type, resourceName);
        Stylesheets::readStyleRecord(TextEncoding(TextEncoding::MacRoman).decode(data), style);
        doc.theStylesheet.append(style);
    }
    return true;
}

} // namespace

void styleDialog::importStyles()
{
    docWindow *doc = gCurrentDoc.get();
    if (!doc)
        return;
    const QString filter = FileTypes::join(FileTypes::join(FileTypes::Orvella(), FileTypes::Orvella15()),
                                           FileTypes::ovx().Name());
    FolderItem file = GetOpenFolderItem(filter);
    if (file.isNull())
        return;
    // The file dialog may have outlived the document.
    doc = gCurrentDoc.get();
    if (!doc)
        return;
    const QString name = file.Name();
    QString failure;
    // The Mac type counts before the extension, so a file of type OVv1 goes here even when its
    // name ends in ".ovx".
    if (file.MacType() == QLatin1String("OVv1") || name.endsWith(QLatin1String(".ov"), Qt::CaseInsensitive)) {
        failure = fileModule::importStylesheets(*doc, file);
    } else if (name.endsWith(QLatin1String(".ovx"), Qt::CaseInsensitive)) {
        failure = fileModule::importStylesheetsXML(*doc, file);
    } else {
        const std::shared_ptr<ResourceFork> fork = file.OpenResourceFork();
        if (!fork)
            return;
        const bool any = importClassicStyles(*doc, *fork);
        fork->Close();
        if (!any)
            failure = kNoStyles;
    }
    if (!failure.isEmpty()) {
        Beep();
        MsgBox(failure);
        return;
    }
    doc->textHasChanged(true);
    doc->updateDisplay();
    // Puts the appended styles in order and reloads the palette's list; until then they stand at
    // the end.
    sortStyles();
}
