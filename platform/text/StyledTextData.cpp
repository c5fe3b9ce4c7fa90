/*
 * Turns styled text into a flat sequence of big-endian bytes and back. Writing walks the runs
 * twice, first for their attributes and text, then for their style names, and appends everything
 * to one buffer. Reading moves a single position forward through the same sequence, so the order
 * of fields on both sides must stay in step. The caller's text is assigned only after the last
 * step has succeeded.
 */
#include "platform/text/StyledTextData.h"

#include "platform/text/StyleScrap.h"

#include <QtEndian>

#include <vector>

namespace {

constexpr char kMagic[4] = {'O', 'V', 'S', 'T'};
constexpr quint32 kVersion = 1;

void put32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void putText(QByteArray &out, const QString &text)
{
    // The count is of UTF-8 bytes, not of QString units: a single "é" is written as the count 2
    // and two bytes.
    const QByteArray utf8 = text.toUtf8();
    put32(out, quint32(utf8.size()));
    out.append(utf8);
}

// Reads forward through the data; every read past the end fails the whole read.
class Reader {
public:
    explicit Reader(const QByteArray &data) : data_(data) {}

    bool take32(quint32 *value)
    {
        if (data_.size() - at_ < 4)
            return false;
        *value = qFromBigEndian<quint32>(data_.constData() + at_);
        at_ += 4;
        return true;
    }
    bool take8(quint8 *value)
    {
        if (data_.size() - at_ < 1)
            return false;
        *value = quint8(data_[at_++]);
        return true;
    }
    bool takeText(QString *text)
    {
        quint32 length = 0;
        if (!take32(&length) || quint64(data_.size() - at_) < length)
            return false;
        *text = QString::fromUtf8(data_.constData() + at_, qsizetype(length));
        at_ += qsizetype(length);
        return true;
    }
    qsizetype left() const { return data_.size() - at_; }

private:
    // Held by reference, so the byte array must outlive the reader.
    const QByteArray &data_;
    qsizetype at_ = 0;
};

} // namespace

namespace StyledTextData {

QByteArray write(const StyledText &styled)
{
    QByteArray out(kMagic, 4);
    put32(out, kVersion);
    put32(out, quint32(styled.StyleRunCount()));
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        const StyleRun &r = styled.StyleRun(i);
        putText(out, r.Font);
        putText(out, r.Text);
        // A negative size keeps its bits: -1 goes out as 4294967295, and the cast back to qint32
        // in read() makes it -1 again.
        put32(out, quint32(qint32(r.Size)));
        out.append(char(StyleScrap::faceOf(r)));
        out.append(char(r.TextColor.Red));
        out.append(char(r.TextColor.Green));
        out.append(char(r.TextColor.Blue));
    }
    // After the runs, where a reader of the first form stops reading: each run's style name.
    for (int i = 0; i < styled.StyleRunCount(); ++i)
        putText(out, styled.StyleRun(i).Style);
    return out;
}

bool read(const QByteArray &data, StyledText *styled)
{
    if (data.size() < 12 || !data.startsWith(QByteArray(kMagic, 4)))
        return false;
    Reader in(data);
    quint32 magic = 0, version = 0, count = 0;
    if (!in.take32(&magic) || !in.take32(&version) || version != kVersion || !in.take32(&count))
        return false;
    // Each run takes at least 16 bytes: a count larger than the data can hold is damage.
    if (quint64(count) * 16 > quint64(in.left()))
        return false;
    // The check above also bounds this reservation: a run with both texts empty takes 4 + 4 + 4 +
    // 1 + 3 = 16 bytes, so 1600 bytes left admit at most 100 runs.
    std::vector<StyleRun> runs;
    runs.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        StyleRun r;
        quint32 size = 0;
        quint8 face = 0, red = 0, green = 0, blue = 0;
        if (!in.takeText(&r.Font) || !in.takeText(&r.Text) || !in.take32(&size) || !in.take8(&face)
            || !in.take8(&red) || !in.take8(&green) || !in.take8(&blue))
            return false;
        r.Size = qint32(size);
        StyleScrap::setFace(r, face);
        r.TextColor = Color(red, green, blue);
        runs.push_back(std::move(r));
    }
    // The style names, where the writer gave them.
    if (in.left() > 0) {
        // Data that ends right after the runs is accepted and leaves the names unset; with even
        // one byte more, each run must have its name.
        for (StyleRun &r : runs) {
            if (!in.takeText(&r.Style))
                return false;
        }
    }
    StyledText result(std::move(runs));
    *styled = std::move(result);
    return true;
}

} // namespace StyledTextData
