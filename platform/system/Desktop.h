#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Handing addresses and files to the desktop: the browser, the mail program, the dictionary, the
// application a file belongs to. Everything goes through one opener that tests replace, so a test
// can assert what would have been opened without opening anything. Nothing passes through a shell:
// the desktop opener gets the address as one argument.

// Opens a web, mail or dictionary address ("http:", "https:", "ftp:", "mailto:", "dict:").
// Other schemes are refused (false), so text from outside cannot make this start a program; files
// go through LaunchFile. False also when the desktop could not open it.
bool ShowURL(const QString &url);

// Opens the file with the application the desktop assigns to it, or shows the folder. False when
// the path is empty or the desktop could not open it.
bool LaunchFile(const QString &nativePath);

// The address that looks a word up in the system dictionary: "dict:///" and the word,
// percent-encoded as UTF-8 ("dict:///caf%C3%A9").
QString DictionaryLookupAddress(const QString &word);
// Opens that address; false when the desktop has no dictionary for it.
bool LookUpInDictionary(const QString &word);

namespace Desktop {

// The opener every address and file goes to; returns whether it opened.
using Opener = std::function<bool(const QUrl &)>;
void setOpener(Opener opener);
// Back to the desktop's own opener (QDesktopServices).
void resetOpener();

// Makes FolderItem::Launch go through the opener too. Called once at start-up.
void installLaunchHook();

} // namespace Desktop
