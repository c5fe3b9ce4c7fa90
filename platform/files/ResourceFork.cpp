#include "platform/files/ResourceFork.h"

#include "platform/core/TextEncoding.h"

#include <QtEndian>

namespace {

quint32 be32(const QByteArray &b, qsizetype at)
{
    return qFromBigEndian<quint32>(b.constData() + at);
}

quint16 be16(const QByteArray &b, qsizetype at)
{
    return qFromBigEndian<quint16>(b.constData() + at);
}

bool inside(const QByteArray &b, quint64 at, quint64 length)
{
    return at + length <= quint64(b.size());
}

} // namespace

QByteArray ResourceFork::typeCode(const QString &type)
{
    QByteArray code = Encodings::MacRoman.encode(type).left(4);
    while (code.size() < 4)
        code.append(' ');
    return code;
}

std::shared_ptr<ResourceFork> ResourceFork::fromBytes(const QByteArray &b)
{
    // Header: data offset, map offset, data length, map length.
    if (b.size() < 16)
        return nullptr;
    const quint64 dataOffset = be32(b, 0);
    const quint64 mapOffset = be32(b, 4);
    const quint64 dataLength = be32(b, 8);
    const quint64 mapLength = be32(b, 12);
    if (!inside(b, dataOffset, dataLength) || !inside(b, mapOffset, mapLength) || mapLength < 30)
        return nullptr;
    // Map: a copy of the header, handle, file reference, attributes, then the offsets (from the
    // map's start) of the type list and the name list.
    const quint64 typeList = mapOffset + be16(b, qsizetype(mapOffset + 24));
    const quint64 nameList = mapOffset + be16(b, qsizetype(mapOffset + 26));
    if (!inside(b, typeList, 2))
        return nullptr;
    auto fork = std::make_shared<ResourceFork>();
    // In a sound fork every resource has its own bytes of the data (a length and its content).
    // Damaged or hostile counts and offsets may point many references at the same bytes; without
    // this bound a small file could ask for gigabytes of copies.
    quint64 dataUsed = 0;
    const int typeCount = qint16(be16(b, qsizetype(typeList))) + 1; // stored as count - 1
    for (int t = 0; t < typeCount; ++t) {
        const quint64 at = typeList + 2 + quint64(t) * 8;
        if (!inside(b, at, 8))
            return nullptr;
        const QByteArray type = b.mid(qsizetype(at), 4);
        const int count = be16(b, qsizetype(at + 4)) + 1;
        const quint64 refs = typeList + be16(b, qsizetype(at + 6));
        for (int r = 0; r < count; ++r) {
            // Reference: id, name offset (0xFFFF: none), attributes byte, 3-byte data offset.
            const quint64 ref = refs + quint64(r) * 12;
            if (!inside(b, ref, 12))
                return nullptr;
            Resource res;
            res.type = type;
            res.id = qint16(be16(b, qsizetype(ref)));
            const quint16 nameOffset = be16(b, qsizetype(ref + 2));
            if (nameOffset != 0xFFFF) {
                const quint64 n = nameList + nameOffset;
                if (!inside(b, n, 1) || !inside(b, n + 1, quint8(b.at(qsizetype(n)))))
                    return nullptr;
                res.name = Encodings::MacRoman.decode(b.mid(qsizetype(n + 1), quint8(b.at(qsizetype(n)))));
            }
            const quint64 d = dataOffset + (be32(b, qsizetype(ref + 4)) & 0x00FFFFFF);
            if (!inside(b, d, 4) || !inside(b, d + 4, be32(b, qsizetype(d))))
                return nullptr;
            dataUsed += 4 + quint64(be32(b, qsizetype(d)));
            if (dataUsed > dataLength)
                return nullptr;
            res.data = b.mid(qsizetype(d + 4), qsizetype(be32(b, qsizetype(d))));
            fork->resources_.append(res);
        }
    }
    return fork;
}

int ResourceFork::ResourceCount(const QString &type) const
{
    const QByteArray code = typeCode(type);
    int n = 0;
    for (const Resource &r : resources_)
        n += r.type == code ? 1 : 0;
    return n;
}

QString ResourceFork::ResourceName(const QString &type, int index) const
{
    const QByteArray code = typeCode(type);
    int i = 0;
    for (const Resource &r : resources_) {
        if (r.type == code && i++ == index)
            return r.name;
    }
    return {};
}

QByteArray ResourceFork::GetNamedResource(const QString &type, const QString &name) const
{
    const QByteArray code = typeCode(type);
    const Resource *loose = nullptr;
    for (const Resource &r : resources_) {
        if (r.type != code)
            continue;
        if (r.name == name)
            return r.data;
        if (!loose && r.name.compare(name, Qt::CaseInsensitive) == 0)
            loose = &r;
    }
    return loose ? loose->data : QByteArray();
}

QByteArray ResourceFork::GetResource(const QString &type, int id) const
{
    const QByteArray code = typeCode(type);
    for (const Resource &r : resources_) {
        if (r.type == code && r.id == id)
            return r.data;
    }
    return {};
}

void ResourceFork::Close()
{
    resources_.clear();
}
