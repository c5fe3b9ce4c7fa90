#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class EditField;
class FolderItem;
class StyledText;
class DocumentCommands;
class docWindow;

// The import and export commands of a document window.
namespace Interchange {

// Import > Folder: asks for a folder, keeps it in gImportFolder and imports its files.
void menuImportFolder(docWindow &doc);
// Import > File: asks for a text, RTF or Palm DOC file and imports it.
void menuImportFile(docWindow &doc);
// Every visible file of Mac type TEXT, PRC or BINA in gImportFolder, in folder order, through
// importFile, under the progress window; then clears gImportFolder and rebuilds the bookmarks.
void importDoc(docWindow &doc);
// The file as a new section named after it. An RTF file (".rtf", ".rtfd") goes through the RTF
// reader and is added as a dropped section, tabs kept; any other is read as Palm DOC, else as
// styled text (creator ttxt), else as plain text, its tabs replaced by the Tab-key setting, and
// appended under a unique name without changing the selection. A file that yields no text adds
// nothing.
void importFile(docWindow &doc, const FolderItem &file);

// The import helpers that the new-document import and the section list's drops share.
// The largest file an import reads: a bigger one is refused with a message naming both sizes
// (refusedAsTooLarge) before anything of it is read.
inline constexpr qint64 kMaxImportBytes = qint64(64) * 1024 * 1024;
bool refusedAsTooLarge(const FolderItem &file);
// The whole file; nothing when it cannot be opened as one byte stream (a folder, say), or when it
// is refused as too large.
std::optional<QByteArray> readFileBytes(const FolderItem &file);
// For a file that gives no Palm DOC text but must be a Palm DOC file to be read at all (a ".pdb" or
// ".prc" name, or a name of the Palm DOC row whose bytes hold NULs): beeps, tells the user that
// the file cannot be imported (opened, when opening is set) and why, and gives true. False for
// any other file, which may be read as text.
bool refusedAsNotPalmDOC(const FolderItem &file, bool opening = false);
// For a file read as RTF whose bytes do not begin as RTF does ("{\rtf", after blanks or a
// byte-order mark): beeps, tells the user that the file cannot be imported (opened, when opening
// is set) and why, and gives true. False for an RTF file and for what is not one byte stream (a
// folder), which the reading itself reports.
bool refusedAsNotRtf(const FolderItem &file, bool opening = false);
// An RTF file through the RTF reader (under its progress window) as styled text, the one reading
// of File > Open, Import File and a drop: runs the file leaves without a font or size take `font`
// and `size`; runs in a character style of one of styleNames are in that style
// (RtfStyledTarget::styleNames). The runs go to the section as they are:
// putting them through an edit field first would lay out a long file run by run for nothing.
// Nothing when the file cannot be opened as one byte stream (an ".rtfd" folder, say) or is
// refused as too large; whether it is RTF at all is the caller's to ask (refusedAsNotRtf).
std::optional<StyledText> readRtfStyled(const FolderItem &file, const QString &font, int size,
                                         const QStringList &styleNames = {});
// Replaces the buffer's tabs by the Tab-key setting's text (kept when it is "<tab>"); the runs
// stay, the replacement taking the style of its tab.
void replaceTabs(EditField &buffer);
// The same on styled text: the text with its tabs replaced, each run keeping its style.
StyledText withTabsReplaced(StyledText styled);
// A plain text file's bytes: UTF-8 when they are valid UTF-8, else Windows Latin 1; line ends
// become CR.
QString decodePlainText(const QByteArray &bytes);
// A classic styled text file into the field: its text in Mac Roman, its runs from the 'styl'
// resource 128 of its resource fork (an AppleDouble sidecar here). False, the field untouched,
// when the file has no runs.
bool loadStyledText(const FolderItem &file, EditField &field);

// File > Export: the sections chosen in the section range dialog, one by itself or several
// joined, with insert codes expanded and markup codes removed, written to a file the user names:
// as text (UTF-8, the buffer's CR line ends kept), as RTF, or as a Palm DOC e-book. Each runs
// under the progress window and stops quietly when the window closes meanwhile; a failed write
// beeps and says why, leaving no partial file.
void menuExportText(docWindow &doc);
void menuExportRTF(docWindow &doc);
void menuExportPalmDOC(docWindow &doc);

// File > Export as EPUB: the chosen sections, inserts expanded, as an EPUB 3 book. After the
// section range dialog the export dialog asks for the author (the document's, else the user's
// full name), kept in the document with the book's identifier; then the file, under
// "<document>.epub", asking before an existing file is replaced. Written whole or not at all; a
// failure beeps and says why.
void menuExportEPUB(docWindow &doc);
// File > Export as Word Document (DOCX): the same road into a manuscript for editors, "<document>.docx";
// the export dialog also asks whether each section starts on a new page (ticked at first).
void menuExportDOCX(docWindow &doc);
// File > Export as OpenDocument Text (ODT): the same as DOCX, as "<document>.odt".
void menuExportODT(docWindow &doc);

// The writing steps, given the expanded text: ask for the file under the one-section or
// several-section default name, remove the codes and write.
void textExportSection(docWindow &doc, const StyledText &expanded);
void textExportAll(docWindow &doc, const StyledText &expanded);
void RTFExportSection(docWindow &doc, const StyledText &expanded, bool flag);
void RTFExportAll(docWindow &doc, const StyledText &expanded, bool flag);

// Registers the menu handlers, enabling steps and hooks of this subsystem with the document
// window; once per run.
void registerCommands(DocumentCommands &commands);

} // namespace Interchange
