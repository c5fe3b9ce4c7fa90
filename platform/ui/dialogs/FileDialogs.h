#pragma once

#include "platform/files/FolderItem.h"

#include <QString>

#include <functional>

// The standard file and folder dialogs. Each gives none (a null FolderItem) when cancelled. Tests
// answer them through the modal responder (the request carries the filter and proposed name).
//
// File-type names resolve through FileTypeRegistry (ignoring case); a name the registry lacks is
// taken as a file-name extension ("ovx" offers *.ovx).

// Every dialog starts in a folder: the one its caller names, else the one the start-folder source
// gives (the application installs one: the front document's folder), else the folder of what was
// last chosen in one of these dialogs, else the home folder.

// The open-file dialog limited to the file types named in filter, ";"-joined
// ("simpletext;binary;prc;exportrtf"); an empty filter offers every file. With allKindsLabel the
// first filter covers every listed type under that name, and "All files" comes last. title, when
// given, is the dialog's title.
FolderItem GetOpenFolderItem(const QString &filter, const QString &allKindsLabel = {},
                             const FolderItem &startFolder = {}, const QString &title = {});
// The save dialog for a file of fileType (empty: any), proposing defaultName. A chosen name that
// does not end in one of that type's extensions gets its first one ("Draft" saves as "Draft.ovx").
// With askToReplace false the dialog does not ask about a file that exists: the caller asks.
FolderItem GetSaveFolderItem(const QString &fileType, const QString &defaultName,
                             const FolderItem &startFolder = {}, bool askToReplace = true);
// The folder chooser, with an optional prompt (its title).
FolderItem SelectFolder(const QString &prompt = {}, const FolderItem &startFolder = {});

// The source of the folder a dialog starts in when its caller names none; it may give none.
// Returns the source it replaces.
using StartFolderSource = std::function<FolderItem()>;
StartFolderSource setFileDialogStartFolderSource(StartFolderSource source);
// The folder a dialog given startFolder starts in, as described above.
QString fileDialogStartFolder(const FolderItem &startFolder = {});
// Forgets what was last chosen: the dialogs start as in a new session.
void forgetLastChosenFolder();

// The Qt name filters for a ";"-joined list of file-type names: one "Display name (*.a *.b)" per
// type; a name the registry lacks that is the extension of a registered type takes that type's
// name ("ovx" reads "Orvella documents (*.ovx)"). Types without an extension (matched only by Mac
// type) offer every file. With allKindsLabel
// (an open dialog): first "allKindsLabel (every pattern)", then each type, then "All files (*)".
QStringList fileDialogNameFilters(const QString &filter, const QString &allKindsLabel = {});
