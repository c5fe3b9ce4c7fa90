#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The installed applications of the desktop, from their desktop entries (the freedesktop.org
// "*.desktop" files in the applications folders of $XDG_DATA_HOME and $XDG_DATA_DIRS), and the
// defaults chosen in the mimeapps.list files. A program is started directly with its arguments,
// never through a shell.
namespace DesktopApplications {

struct Entry {
    QString id;   // "firefox-esr.desktop" ("kde-okular.desktop" for kde/okular.desktop)
    QString name; // the entry's Name
    QString exec; // its Exec line
    QString path; // the file it was read from
    bool terminal = false; // runs in a terminal (Terminal=true): no graphical window of its own
};

// The shown, runnable applications whose entries list the MIME type, in name order; the first of
// each id (the user's own folder before the system's).
QList<Entry> forMimeType(const QString &mimeType);
// The desktop's default application for the MIME type (or URL scheme handler, such as
// "x-scheme-handler/http" for the web browser), when one is chosen and installed.
std::optional<Entry> defaultFor(const QString &mimeType);
// The entry of that id, when installed.
std::optional<Entry> entry(const QString &id);

// The program and arguments of an Exec line for one file: %f and %F become the path, %u and %U
// its file: URL, %c the name, %k the entry's file, %% a percent sign; the other field codes go.
// Without a file code the path is appended. Quoted arguments ("...") keep their spaces, with \"
// \` \$ and \\ unescaped. Empty when the line holds no program.
QStringList commandFor(const QString &exec, const QString &filePath, const QString &name = QString(),
                       const QString &entryPath = QString());

// Starts the entry's program for the file (detached); false when it could not be started.
bool openWith(const Entry &entry, const QString &filePath);

// Starts the program with the arguments (detached); false when it could not be started.
bool start(const QString &program, const QStringList &arguments);

// Test seam: while set, programs are handed to this instead of being started.
using Starter = std::function<bool(const QString &program, const QStringList &arguments)>;
void setStarter(Starter starter);

} // namespace DesktopApplications
