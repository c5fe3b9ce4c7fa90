#pragma once

#include "src/shared/directiveClass.h"

#include <QList>
#include <QString>
#include <QStringList>

// The preferences as an ordered list of directives, and that list moved to and from one text file
// of the user's preferences folder. Keys compare without regard to case; a key may occur more
// than once, its occurrences numbered 1, 2, 3 ... in list order.
//
// File lines: "#" key " " value (the key runs to the first blank, the value is the rest of the
// line), or "!" comment. Other lines are dropped on reading. The file is UTF-8 with LF line ends;
// the reader also takes CR and CR LF. Bytes that are not UTF-8 (in a path whose name holds them)
// are kept as NativeName keeps them.
namespace prefsModule {

// 1-based: element 0 exists and is never used.
inline QList<directiveClass> gPrefString{directiveClass{}};

// The program's preferences folder, "orvella" in the desktop's configuration folder
// ($XDG_CONFIG_HOME, ~/.config); empty when there is none. It may not exist yet.
QString folderPath();
// Moves each named file or folder that an earlier version kept straight in the configuration
// folder into the program's folder, once: a name the program's folder already holds is left
// where it is, so nothing is replaced or lost. The names moved.
QStringList moveEarlierFiles(const QStringList &names);

// Appends the directives of the named file of the preferences folder; false (and nothing added)
// when the file is missing, cannot be read or holds no directive line ("#name value"). A file
// that is not a regular file (never waited on), is larger than FileCheck::kPreferencesLimit,
// cannot be read, or holds something but no line in the form of a directive or comment ("#" or "!"
// first) is refused: false, with refusal set to the sentence naming it (FileCheck::readWhole's,
// or "“name” holds no preferences."). An empty file, one of blank lines or one whose "#" lines
// have no value gives no directive and no refusal.
bool pLoadThePreferencesFile(const QString &fileName, QString *refusal = nullptr);

// The name a refused preferences file is kept under, beside where it was.
inline const QString kSetAsideName = QStringLiteral("preferences.bad");

// Moves the named file of the preferences folder aside as kSetAsideName, or "preferences 2.bad",
// "preferences 3.bad" ... when that is taken: no file is ever replaced. The name it took; empty
// when it could not be moved (why then says why), and the file stays where it was.
QString pSetAsideThePreferencesFile(const QString &fileName, QString *why = nullptr);

// Writes every directive to the named file of the preferences folder, atomically
// (AtomicSave::write), so a failed save leaves the old file as it was. A value can never start a
// new line: line ends in it are written as blanks. False, with why set to the reason, when the
// file could not be written, or when the file there is one the load refuses (it stays), or when
// the new file would be one (larger than FileCheck::kPreferencesLimit): what is saved reads back.
bool pSaveThePreferencesFile(const QString &fileName, QString *why = nullptr);

QString pGetDirective(const QString &key);
QString pGetDirective(const QString &key, int occurrence);
void pSetDirective(const QString &key, const QString &value);
// Replaces the value of that occurrence in place; when it does not exist (also for 0 or a
// negative number) one new directive is appended.
void pSetDirective(const QString &key, const QString &value, int occurrence);
void pAddDirective(const QString &key, const QString &value);
void pRemoveDirective(const QString &key);
void pRemoveDirective(const QString &key, int occurrence);
void pRemoveAll(const QString &key);
// Every occurrence of the key in order, in one pass.
QStringList pGetAll(const QString &key);
// As pSetDirective(key, values[n - 1], n) for n = 1 .. values.size() followed by removing every
// further occurrence, in one pass.
void pSetAll(const QString &key, const QStringList &values);
int pDirectiveCount(const QString &key);

// "T" / "F".
QString bstr(bool value);
// "true" / "false".
QString bFullString(bool value);

// Empties the list back to its element 0.
void clear();

} // namespace prefsModule
