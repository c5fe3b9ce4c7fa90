#include "platform/files/AppleDouble.h"

#include "platform/core/TextEncoding.h"

#include <QFile>
#include <QtEndian>

namespace AppleDouble {
namespace {

constexpr quint32 kMagic = 0x00051607;
constexpr quint32 kResourceForkId = 2;
constexpr quint32 kFinderInfoId = 9;
// Sidecars are small; a bigger file is not one we read whole.
constexpr qint64 kMaxSidecar = 64 * 1024 * 1024;

quint32 be32(const QByteArray &b, qsizetype at)
{
    return qFromBigEndian<quint32>(b.constData() + at);
}

QString code(const QByteArray &fourBytes)
{
    if (fourBytes == QByteArray(4, '\0'))
        return {};
    return Encodings::MacRoman.decode(fourBytes);
}

} // namespace

std::optional<Contents> parse(const QByteArray &bytes)
{
    // magic, version, 16 filler bytes, entry count; then 12 bytes an entry: id, offset, length.
    if (bytes.size() < 26 || be32(bytes, 0) != kMagic)
        return std::nullopt;
    const int count = qFromBigEndian<quint16>(bytes.constData() + 24);
    if (26 + qsizetype(count) * 12 > bytes.size())
        return std::nullopt;
    Contents out;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = 26 + qsizetype(i) * 12;
        const quint32 id = be32(bytes, at);
        const quint64 offset = be32(bytes, at + 4);
        const quint64 length = be32(bytes, at + 8);
        if (offset + length > quint64(bytes.size()))
            return std::nullopt;
        const QByteArray data = bytes.mid(qsizetype(offset), qsizetype(length));
        if (id == kResourceForkId) {
            out.resourceFork = data;
        } else if (id == kFinderInfoId && data.size() >= 8) {
            out.macType = code(data.left(4));
            out.macCreator = code(data.mid(4, 4));
        }
    }
    return out;
}

QString sidecarPath(const QString &nativePath)
{
    const qsizetype slash = nativePath.lastIndexOf(QLatin1Char('/'));
    return nativePath.left(slash + 1) + QStringLiteral("._") + nativePath.mid(slash + 1);
}

std::optional<Contents> readFor(const QString &nativePath)
{
    QFile file(sidecarPath(nativePath));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSidecar)
        return std::nullopt;
    return parse(file.readAll());
}

} // namespace AppleDouble
