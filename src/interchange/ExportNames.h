#pragma once

#include <QString>

// The names the exports propose and the line ends of the plain-text export.
namespace ExportNames {

// The longest file name the file system takes, in bytes of UTF-8.
constexpr int kLongestFileName = 255;

// A document's name without the ending of its own kind (".ovx", ".ov", ".ovl", ".oart").
QString documentBaseName(const QString &title);

// base + ending as one file name in the chosen folder: "/", "\", ":" and control characters
// become "_", a leading "." too (no "../", no hidden file, no absolute path); an empty base
// becomes "Untitled"; the base is shortened (never the ending) to fit kLongestFileName.
QString fileName(const QString &base, const QString &ending);

// Every CR LF, CR and LF as one LF.
QString withLineFeeds(QString text);

} // namespace ExportNames
