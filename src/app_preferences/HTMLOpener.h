#pragma once

#include <QString>
#include <QStringList>

// The application that opens exported pages, as the HTML preferences name it. A choice is one of
//   "Default Web Browser"          the desktop's default web browser
//   "Do not open"                  the pages are written and nothing opens them
//   "<Name> (<id>.desktop)"        an installed application, by its desktop entry
//   "<Name> (/path/to/program)"    a program the user picked
// and is stored as it is shown (the "htmlcreator" preference; the list in "htmlcreatoritem").
namespace HTMLOpener {

extern const QString kDefaultBrowser;
extern const QString kDoNotOpen;

// The choices to offer, 1-based as the list preference ({"", ...}): the default browser, "Do not
// open", the installed applications that open text/html, then the programs of the stored list the user picked
// (still executable). Choices of another platform ("Safari.app (MACS)") are left out.
QStringList choices(const QStringList &stored);
// The choice as stored when it is one of choices(), else defaultChoice().
QString validChoice(const QString &choice, const QStringList &offered);
// The default browser when the desktop's default for HTML pages is a graphical application,
// else "Do not open": a page handed to a terminal program would take the next keystrokes.
QString defaultChoice();
// True for a file marked executable, given by its absolute path.
bool isProgram(const QString &path);
// The entry shown for a program the user picked: its file name and path.
QString programChoice(const QString &programPath);

// Opens the page with the chosen application (no shell: the program gets the page as its
// argument); the default browser, or a choice no longer installed, is the desktop's handler of
// http addresses, else the desktop's opener of the file. "Do not open" starts nothing and is no
// failure. False when nothing could be started.
bool openPage(const QString &choice, const QString &pagePath);

} // namespace HTMLOpener
