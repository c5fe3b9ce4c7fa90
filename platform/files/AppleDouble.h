#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The AppleDouble sidecar that carries a file's Mac metadata on file systems without forks: the
// file "._name" beside "name", holding the resource fork and the Finder info. Only reading is
// needed; bytes that are not a well-formed AppleDouble header give nothing.
namespace AppleDouble {

struct Contents {
    QByteArray resourceFork; // empty when the sidecar has none
    QString macType;         // from the Finder info; empty when absent or zero
    QString macCreator;
};

std::optional<Contents> parse(const QByteArray &bytes);
// The sidecar's path for a native file path: the same folder, "._" before the name.
QString sidecarPath(const QString &nativePath);
// The sidecar of that file read and parsed; nothing when there is none.
std::optional<Contents> readFor(const QString &nativePath);

} // namespace AppleDouble
