#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

class TextEncoding;

// A byte stream on a file or a virtual-volume member. Numbers are big-endian unless LittleEndian is
// set. Reading past the end gives 0 (or fewer bytes for Read) and leaves Position at Length.
// The stream closes when released; Close may also be called earlier.
class BinaryStream {
public:
    // Called once with the whole content when a writable stream on an in-memory member closes.
    using Commit = std::function<void(const QByteArray &)>;

    BinaryStream(std::unique_ptr<QIODevice> device, bool writable, Commit commit = {});
    // A read-only stream over bytes already in memory.
    explicit BinaryStream(const QByteArray &bytes);
    ~BinaryStream();
    BinaryStream(const BinaryStream &) = delete;
    BinaryStream &operator=(const BinaryStream &) = delete;

    bool LittleEndian() const { return littleEndian_; }
    void setLittleEndian(bool v) { littleEndian_ = v; }

    qint64 Position() const;
    // Negative positions become 0; a read-only stream clamps to Length.
    void setPosition(qint64 p);
    qint64 Length() const;
    bool EndOfFile() const; // the framework's EOF (a C macro, hence this name)
    bool Writable() const { return writable_; }
    // True when a write since the stream opened did not reach the device (disk full, read-only).
    bool WriteError() const { return writeError_; }

    qint8 ReadInt8();
    qint16 ReadInt16();
    qint32 ReadInt32();
    qint64 ReadInt64();
    quint8 ReadUInt8();
    quint16 ReadUInt16();
    quint32 ReadUInt32();
    quint64 ReadUInt64();
    double ReadSingle(); // 4-byte IEEE single, widened
    double ReadDouble();
    bool ReadBoolean(); // one byte, non-zero is true
    quint8 ReadByte() { return ReadUInt8(); }
    qint16 ReadShort() { return ReadInt16(); }
    qint32 ReadLong() { return ReadInt32(); }
    // At most n bytes; fewer at the end of the stream.
    QByteArray Read(qint64 n);
    // n bytes decoded in the given encoding.
    QString Read(qint64 n, const TextEncoding &encoding);
    // A length byte followed by that many bytes.
    QByteArray ReadPString();
    QString ReadPString(const TextEncoding &encoding);

    void WriteInt8(qint8 v);
    void WriteInt16(qint16 v);
    void WriteInt32(qint32 v);
    void WriteInt64(qint64 v);
    void WriteUInt8(quint8 v);
    void WriteUInt16(quint16 v);
    void WriteUInt32(quint32 v);
    void WriteUInt64(quint64 v);
    void WriteSingle(double v);
    void WriteDouble(double v);
    void WriteBoolean(bool v);
    void WriteByte(quint8 v) { WriteUInt8(v); }
    void WriteShort(qint16 v) { WriteInt16(v); }
    void WriteLong(qint32 v) { WriteInt32(v); }
    void Write(const QByteArray &bytes);
    void Write(const QString &text, const TextEncoding &encoding);
    // Bytes beyond 255 are dropped: the length must fit its byte.
    void WritePString(const QByteArray &bytes);
    void WritePString(const QString &text, const TextEncoding &encoding);

    void Flush();
    void Close();
    bool IsClosed() const { return !device_; }

private:
    quint64 readUnsigned(int width);
    void writeUnsigned(quint64 v, int width);

    std::unique_ptr<QIODevice> device_;
    bool writable_ = false;
    bool littleEndian_ = false;
    bool writeError_ = false;
    Commit commit_;
};
