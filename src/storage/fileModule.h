#pragma once

#include "platform/files/FolderItem.h"

#include <QString>

class docWindow;

// Reading and writing a document window's document in the program's XML document format.
//
// The writer and the reader here keep the sections (names, text, style runs, selection and
// scroll position) and the stylesheet; the full format adds the settings, header and footer,
// window information and the older versions.
namespace fileModule {

// Set by the window before an automatic save; the writer's progress then waits.
inline bool autoSave = false;
// The section list row the reader took from the document; 0 when it stores none.
inline int defaultListIndex = 0;

// Stores the text area into its section, copies the existing file to a safety copy when
// gSaveCopyFirst is set, and writes the document to file, replacing it only once the new file is
// complete; the safety copy is deleted after a successful write. Returns an error text, empty on
// success; on success the document is marked unchanged, its autosave timer restarted and its
// display refreshed.
QString saveTheDocumentXML(docWindow *doc, const FolderItem &file, const QString &format);

// A free name for the safety copy of file, beside it: the first 24 characters of its name, a
// blank and a number from 1000 to 10999. Nothing is created; none when file is none.
FolderItem returnTempFile(const FolderItem &file);

// Fills the window's document from the file. isNew is false for an existing document. Returns
// an error text, empty on success; on failure the window's document is left as it was.
QString loadTheDocumentXML(docWindow *doc, const FolderItem &file, bool isNew);

} // namespace fileModule
