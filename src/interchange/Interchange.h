#pragma once

#include <QString>

class FolderItem;
class docWindow;

// The import and export commands of a document window.
//
// In this build imported files are read as plain text.
namespace Interchange {

// Import > Folder: asks for a folder, keeps it in gImportFolder and imports its files.
void menuImportFolder(docWindow &doc);
// Import > File: asks for a text, RTF or Palm DOC file, keeps it in gImportFolder and imports it.
void menuImportFile(docWindow &doc);
// Every visible file of gImportFolder, in folder order, through importFile.
void importDoc(docWindow &doc);
// The file as a new section named after it; a file that cannot be read beeps and adds nothing.
void importFile(docWindow &doc, const FolderItem &file);

// File > Export: the sections chosen in the section range dialog, one by itself or several
// joined, with insert codes expanded and markup codes removed, written to a file the user names:
// as text (UTF-8, the buffer's CR line ends kept), as RTF, or as a Palm DOC e-book. Each runs
// under the progress window and stops quietly when the window closes meanwhile; a failed write
// beeps and says why, leaving no partial file.
void menuExportText(docWindow &doc);
void menuExportRTF(docWindow &doc);
void menuExportPalmDOC(docWindow &doc);

// The writing steps, once hiddenEdit4 holds the expanded text: ask for the file under the
// one-section or several-section default name, remove the codes and write.
void textExportSection(docWindow &doc);
void textExportAll(docWindow &doc);
void RTFExportSection(docWindow &doc, bool flag);
void RTFExportAll(docWindow &doc, bool flag);

} // namespace Interchange
