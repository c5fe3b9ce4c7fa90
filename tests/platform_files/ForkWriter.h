#pragma once

// Test-side writers of classic resource forks and of the carriers they travel in, so that test
// fixtures are made from readable tables rather than committed binaries.

#include "platform/files/MacCarriers.h"

#include <QByteArray>
#include <QList>
#include <QtEndian>

namespace ForkWriter {

struct Res {
    QByteArray type;
    qint16 id;
    QByteArray name; // empty: none
    QByteArray data;
};

inline void be16(QByteArray &b, quint16 v) { char c[2]; qToBigEndian(v, c); b.append(c, 2); }
inline void be32(QByteArray &b, quint32 v) { char c[4]; qToBigEndian(v, c); b.append(c, 4); }

// A classic resource fork holding the resources, types in order of first appearance and each
// type's resources in table order.
inline QByteArray buildFork(const QList<Res> &resources)
{
    QByteArray data, names;
    QList<QByteArray> types;
    for (const Res &r : resources)
        if (!types.contains(r.type))
            types << r.type;
    QByteArray typeList, refLists;
    QList<quint32> dataOffsets;
    for (const Res &r : resources) {
        dataOffsets << quint32(data.size());
        be32(data, quint32(r.data.size()));
        data += r.data;
    }
    const int typeListSize = 2 + 8 * int(types.size());
    be16(typeList, quint16(types.size() - 1));
    for (const QByteArray &t : types) {
        QList<int> members;
        for (int i = 0; i < resources.size(); ++i)
            if (resources[i].type == t)
                members << i;
        typeList += t;
        be16(typeList, quint16(members.size() - 1));
        be16(typeList, quint16(typeListSize + refLists.size()));
        for (int i : members) {
            be16(refLists, quint16(resources[i].id));
            if (resources[i].name.isEmpty()) {
                be16(refLists, 0xFFFF);
            } else {
                be16(refLists, quint16(names.size()));
                names += char(resources[i].name.size());
                names += resources[i].name;
            }
            be32(refLists, dataOffsets[i] & 0x00FFFFFF); // attributes byte 0
            be32(refLists, 0);
        }
    }
    QByteArray map(24, '\0');
    be16(map, 28);
    be16(map, quint16(28 + typeList.size() + refLists.size()));
    map += typeList + refLists + names;
    QByteArray fork;
    be32(fork, 256);
    be32(fork, quint32(256 + data.size()));
    be32(fork, quint32(data.size()));
    be32(fork, quint32(map.size()));
    fork += QByteArray(256 - 16, '\0') + data + map;
    return fork;
}

// 32 bytes of Finder info: type, creator, then zeros.
inline QByteArray finderInfo(const QByteArray &type, const QByteArray &creator)
{
    return type.leftJustified(4, '\0', true) + creator.leftJustified(4, '\0', true) + QByteArray(24, '\0');
}

// AppleSingle (magic 0x00051600) or AppleDouble (0x00051607) with the entries given as
// (id, bytes) pairs, in order.
inline QByteArray buildEntries(quint32 magic, const QList<std::pair<quint32, QByteArray>> &entries)
{
    QByteArray b;
    be32(b, magic);
    be32(b, 0x00020000);
    b += QByteArray(16, '\0');
    be16(b, quint16(entries.size()));
    quint32 offset = quint32(26 + 12 * entries.size());
    QByteArray body;
    for (const auto &[id, bytes] : entries) {
        be32(b, id);
        be32(b, offset + quint32(body.size()));
        be32(b, quint32(bytes.size()));
        body += bytes;
    }
    return b + body;
}

inline QByteArray buildAppleDouble(const QByteArray &fork, const QByteArray &info)
{
    return buildEntries(0x00051607, {{9, info}, {2, fork}});
}

inline QByteArray buildAppleSingle(const QByteArray &data, const QByteArray &fork, const QByteArray &info)
{
    return buildEntries(0x00051600, {{9, info}, {1, data}, {2, fork}});
}

inline QByteArray padTo128(QByteArray b)
{
    if (b.size() % 128)
        b += QByteArray(128 - b.size() % 128, '\0');
    return b;
}

// MacBinary II: header with name, type, creator and fork lengths and its checksum, then the
// data fork and the resource fork, each padded to 128 bytes.
inline QByteArray buildMacBinary(const QByteArray &name, const QByteArray &type, const QByteArray &creator,
                                 const QByteArray &data, const QByteArray &fork)
{
    QByteArray h(128, '\0');
    h[1] = char(name.size());
    h.replace(2, name.size(), name);
    h.replace(65, 4, type.leftJustified(4, '\0', true));
    h.replace(69, 4, creator.leftJustified(4, '\0', true));
    qToBigEndian<quint32>(quint32(data.size()), h.data() + 83);
    qToBigEndian<quint32>(quint32(fork.size()), h.data() + 87);
    h[122] = char(129); // written by MacBinary II
    h[123] = char(129); // readable by MacBinary II
    qToBigEndian<quint16>(MacCarriers::crc16(h.left(124)), h.data() + 124);
    return h + padTo128(data) + padTo128(fork);
}

} // namespace ForkWriter
