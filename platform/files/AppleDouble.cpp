/*
 * Derives a file's sidecar path, reads that file whole up to a size limit and keeps the fork, type
 * and creator that MacCarriers finds.
 */
#include "platform/files/AppleDouble.h"

#include "platform/files/FileCheck.h"
#include "platform/files/MacCarriers.h"

#include <QFile>

namespace AppleDouble {
namespace {

// Sidecars are small; a bigger file is not one we read whole.
constexpr qint64 kMaxSidecar = 64 * 1024 * 1024;

} // namespace

std::optional<Contents> parse(const QByteArray &bytes)
{
    const auto carrier = MacCarriers::parseAppleDouble(bytes);
    if (!carrier)
        return std::nullopt;
    return Contents{carrier->resourceFork, carrier->macType, carrier->macCreator};
}

QString sidecarPath(const QString &nativePath)
{
    // Without a slash this is -1, so left(0) is empty and mid(0) the whole name: "b" becomes
    // "._b".
    const qsizetype slash = nativePath.lastIndexOf(QLatin1Char('/'));
    return nativePath.left(slash + 1) + QStringLiteral("._") + nativePath.mid(slash + 1);
}

std::optional<Contents> readFor(const QString &nativePath)
{
    const QString path = sidecarPath(nativePath);
    const FileCheck::WholeFile whole = FileCheck::readWhole(path, kMaxSidecar);
    // Callers cannot tell a failed read from malformed bytes: both give nothing.
    if (whole.outcome != FileCheck::Outcome::Read)
        return std::nullopt;
    return parse(whole.bytes);
}

} // namespace AppleDouble
