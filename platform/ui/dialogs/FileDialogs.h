#pragma once

#include "platform/files/FolderItem.h"

#include <QString>

// The standard file and folder dialogs. Each gives none (a null FolderItem) when cancelled. Tests
// answer them through the modal responder (the request carries the filter and proposed name).
//
// File-type names resolve through FileTypeRegistry (ignoring case); a name the registry lacks is
// taken as a file-name extension ("ovx" offers *.ovx).

// The open-file dialog limited to the file types named in filter, ";"-joined
// ("simpletext;binary;prc;exportrtf"); an empty filter offers every file. With allKindsLabel the
// first filter covers every listed type under that name, and "All files" comes last.
FolderItem GetOpenFolderItem(const QString &filter, const QString &allKindsLabel = {});
// The save dialog for a file of fileType (empty: any), proposing defaultName. A chosen name that
// does not end in one of that type's extensions gets its first one ("Draft" saves as "Draft.ovx").
FolderItem GetSaveFolderItem(const QString &fileType, const QString &defaultName);
// The folder chooser, with an optional prompt.
FolderItem SelectFolder(const QString &prompt = {});

// The Qt name filters for a ";"-joined list of file-type names: one "Display name (*.a *.b)" per
// type. Types without an extension (matched only by Mac type) offer every file. With allKindsLabel
// (an open dialog): first "allKindsLabel (every pattern)", then each type, then "All files (*)".
QStringList fileDialogNameFilters(const QString &filter, const QString &allKindsLabel = {});
