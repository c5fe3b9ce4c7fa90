/*
 * Turns numbers, byte runs and length-prefixed strings into bytes on a QIODevice that the stream
 * owns, and back. Number reads go through readUnsigned and number writes through writeUnsigned,
 * the two places that apply the byte order. All output ends in Write(bytes), which notes a failure
 * in writeError_; nothing resets that flag, so a caller can write a whole record and ask once.
 * Since Close can still fail, the order is write, Close, then WriteError.
 */
#include "platform/files/BinaryStream.h"

#include "platform/files/StreamDevice.h"

#include "platform/core/TextEncoding.h"

#include <QBuffer>

#include <bit>
#include <cstring>

BinaryStream::BinaryStream(std::unique_ptr<QIODevice> device, bool writable, Commit commit)
    : device_(std::move(device)), writable_(writable), commit_(std::move(commit))
{
}

BinaryStream::BinaryStream(const QByteArray &bytes)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    device_ = std::move(buffer);
}

BinaryStream::~BinaryStream()
{
    Close();
}

qint64 BinaryStream::Position() const
{
    return device_ ? device_->pos() : 0;
}

void BinaryStream::setPosition(qint64 p)
{
    if (!device_)
        return;
    if (p < 0)
        p = 0;
    // A writable stream may stand past the end in order to write there. On a read-only stream of
    // 10 bytes, setPosition(25) lands on 10.
    if (!writable_ && p > device_->size())
        p = device_->size();
    device_->seek(p);
}

qint64 BinaryStream::Length() const
{
    return device_ ? device_->size() : 0;
}

bool BinaryStream::EndOfFile() const
{
    return !device_ || device_->pos() >= device_->size();
}

quint64 BinaryStream::readUnsigned(int width)
{
    unsigned char b[8] = {};
    // width may be at most 8, the size of b. A number cut short counts as 0, not as its first
    // bytes: with 3 bytes left, ReadInt32 uses them up and gives 0.
    if (!device_ || device_->read(reinterpret_cast<char *>(b), width) != width)
        return 0;
    quint64 v = 0;
    for (int i = 0; i < width; ++i) {
        // k picks the most significant byte first. The bytes 12 34 (hex) give 0x1234 in big-endian
        // order (k = 0, 1) and 0x3412 in little-endian order (k = 1, 0).
        const int k = littleEndian_ ? width - 1 - i : i;
        v = (v << 8) | b[k];
    }
    return v;
}

void BinaryStream::writeUnsigned(quint64 v, int width)
{
    char b[8];
    for (int i = 0; i < width; ++i) {
        const int shift = 8 * (littleEndian_ ? i : width - 1 - i);
        b[i] = static_cast<char>((v >> shift) & 0xFF);
    }
    Write(QByteArray(b, width));
}

qint8 BinaryStream::ReadInt8() { return static_cast<qint8>(readUnsigned(1)); }
qint16 BinaryStream::ReadInt16() { return static_cast<qint16>(readUnsigned(2)); }
qint32 BinaryStream::ReadInt32() { return static_cast<qint32>(readUnsigned(4)); }
qint64 BinaryStream::ReadInt64() { return static_cast<qint64>(readUnsigned(8)); }
quint8 BinaryStream::ReadUInt8() { return static_cast<quint8>(readUnsigned(1)); }
quint16 BinaryStream::ReadUInt16() { return static_cast<quint16>(readUnsigned(2)); }
quint32 BinaryStream::ReadUInt32() { return static_cast<quint32>(readUnsigned(4)); }
quint64 BinaryStream::ReadUInt64() { return readUnsigned(8); }

double BinaryStream::ReadSingle()
{
    return std::bit_cast<float>(static_cast<quint32>(readUnsigned(4)));
}

double BinaryStream::ReadDouble()
{
    return std::bit_cast<double>(readUnsigned(8));
}

bool BinaryStream::ReadBoolean()
{
    return readUnsigned(1) != 0;
}

QByteArray BinaryStream::Read(qint64 n)
{
    if (!device_ || n <= 0)
        return {};
    // A count from a damaged file may be huge; never ask for more than is left.
    const qint64 left = device_->size() - device_->pos();
    // left is negative when a writable stream stands past its end; the inner qMax makes that a
    // read of 0 bytes.
    return device_->read(qMin(n, qMax<qint64>(left, 0)));
}

QString BinaryStream::Read(qint64 n, const TextEncoding &encoding)
{
    return encoding.decode(Read(n));
}

QByteArray BinaryStream::ReadPString()
{
    // At the end of the stream the length byte reads as 0, so the result is empty.
    return Read(ReadUInt8());
}

QString BinaryStream::ReadPString(const TextEncoding &encoding)
{
    return encoding.decode(ReadPString());
}

void BinaryStream::WriteInt8(qint8 v) { writeUnsigned(static_cast<quint8>(v), 1); }
void BinaryStream::WriteInt16(qint16 v) { writeUnsigned(static_cast<quint16>(v), 2); }
void BinaryStream::WriteInt32(qint32 v) { writeUnsigned(static_cast<quint32>(v), 4); }
void BinaryStream::WriteInt64(qint64 v) { writeUnsigned(static_cast<quint64>(v), 8); }
void BinaryStream::WriteUInt8(quint8 v) { writeUnsigned(v, 1); }
void BinaryStream::WriteUInt16(quint16 v) { writeUnsigned(v, 2); }
void BinaryStream::WriteUInt32(quint32 v) { writeUnsigned(v, 4); }
void BinaryStream::WriteUInt64(quint64 v) { writeUnsigned(v, 8); }

void BinaryStream::WriteSingle(double v)
{
    writeUnsigned(std::bit_cast<quint32>(static_cast<float>(v)), 4);
}

void BinaryStream::WriteDouble(double v)
{
    writeUnsigned(std::bit_cast<quint64>(v), 8);
}

void BinaryStream::WriteBoolean(bool v)
{
    writeUnsigned(v ? 1 : 0, 1);
}

void BinaryStream::Write(const QByteArray &bytes)
{
    if (!device_ || !writable_) {
        writeError_ = true;
        return;
    }
    if (device_->write(bytes) != bytes.size())
        writeError_ = true;
}

void BinaryStream::Write(const QString &text, const TextEncoding &encoding)
{
    Write(encoding.encode(text));
}

void BinaryStream::WritePString(const QByteArray &bytes)
{
    // Cut before the length is written, so that both agree: 300 bytes become the length 255 and
    // 255 bytes. Uncut, the length byte would wrap to 44 and a reader would lose its place.
    const QByteArray b = bytes.left(255);
    WriteUInt8(static_cast<quint8>(b.size()));
    Write(b);
}

void BinaryStream::WritePString(const QString &text, const TextEncoding &encoding)
{
    WritePString(encoding.encode(text));
}

void BinaryStream::Flush()
{
    StreamDevice::flush(device_.get());
}

void BinaryStream::Close()
{
    // The destructor comes here too, but then nobody can ask for the result: a caller who must
    // know that the data arrived calls Close itself first.
    if (!StreamDevice::close(device_, commit_, writable_, writeError_))
        writeError_ = true;
}
