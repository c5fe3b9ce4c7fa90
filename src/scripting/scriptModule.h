#pragma once

#include "platform/core/Dictionary.h"
#include "platform/files/FolderItem.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

class FileType;
class ScriptWindow;

// The script file type, "ovscript".
namespace ovsFileTypes {
const FileType &Text();
// Registers it with the platform's file types (at start-up; again does nothing).
void _Initialize();
} // namespace ovsFileTypes

// What the script side shares between its windows: the editor display settings, the command
// and error tables, and the operations that open and make script editor windows.
namespace scriptModule {

// The display settings of every script editor (stored in the preferences by the application).
inline QString fontName;
inline int fontSize = 0;
inline bool showInvisibles = false;
inline bool currentLineHighlight = false;
inline bool alternateLineHighlight = false;

// Command name to its one-line description (names compared ignoring case); none until loaded.
inline std::optional<CaseInsensitiveDictionary<QString>> ovCommandsList;
// Compile error number to its text; none until loaded.
inline std::optional<Dictionary<int, QString>> ovsErrors;
// Lines put in front of a script by a run; no run puts any, so it stays 0.
inline int libraryLength = 0;
// Untitled script editor windows made so far in this run.
inline int untitledWindowCount = 0;

// The resource numbers of the two tables ("OVScommands", "ovscripterrornumbers").
constexpr int kCommandsResource = 1007;
constexpr int kErrorsResource = 1006;

// The lines of a table resource (line ends CR, LF or CR LF) as pairs of their first two
// TAB-separated fields; a missing field is empty, further fields are dropped.
QList<std::pair<QString, QString>> tableLines(const QString &text);
// The decimal number at the start of field ("0" when it does not begin with one).
int leadingNumber(const QString &field);

// Build the tables anew from the resources (a later duplicate key wins).
void loadOVCommands();
void loadOVSErrors();
// The same from a given text, for tests and the fuzz target.
CaseInsensitiveDictionary<QString> commandTable(const QString &text);
Dictionary<int, QString> errorTable(const QString &text);

// Hands the display settings and the palette's bounds to the preferences file's loading and
// saving; installed at start-up, before the preferences are read.
void installPrefsBindings();

// The "Scripts" folder of the support folder (it may not exist).
FolderItem scriptsLocation();

} // namespace scriptModule
