#pragma once

#include "platform/files/FileType.h"

#include <QString>

// The program's table of file types. Each row is registered with the platform's file-type
// registry when the table is built, once at start-up, before the application object exists.
// Dialogs, file creation and drags name a type by its name; several names are joined by ";".
namespace FileTypes {

// Builds the eleven rows and registers each one, in table order, then the three kinds only the
// EPUB, DOCX and ODT exports write ("exportEPUB", "exportDOCX", "exportODT"), which All() and
// Openable() leave out. Building again replaces them.
void _Initialize();

// The rows that have an accessor; each returns the same stored row every time.
const FileType &Orvella();      // "Orvella Classic"
const FileType &ExportRTF();    // "exportRTF"
const FileType &Simpletext();   // "simpletext"
const FileType &Binary();       // "binary"
const FileType &Prc();          // "prc"
const FileType &Orvella15();    // "Orvella 1.5 (VV)"
const FileType &ovx();          // "Orvella 1.5 (XML)"

// The kinds File > Open reads, each followed by ";": XML, Light and Classic documents, RTF and
// Palm DOC. Offered under "All Orvella documents" (OpenDocumentsLabel).
QString Openable();
inline const QString OpenDocumentsLabel = QStringLiteral("All Orvella documents");

// The names of all rows in table order, each followed by ";": the filter of the open dialogs.
QString All();

// Two names, or a filter and a name, joined by ";".
QString join(const QString &left, const QString &right);
QString join(const FileType &left, const FileType &right);

} // namespace FileTypes
