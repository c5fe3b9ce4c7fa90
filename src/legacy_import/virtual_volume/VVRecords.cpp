/*
 * Converts between the bytes of volume members and the document's strings, sections and styles.
 * Cursor and Writer handle the big-endian fields, and the read and write functions lay out one
 * kind of record with them, so the two functions of a pair must change together. Short names have
 * a one-byte length, strings and fonts a length stored as a float, and run texts a four-byte
 * integer. Damage is reported by a false result, not an exception, and what was read before it may
 * be kept.
 */
#include "src/legacy_import/virtual_volume/VVRecords.h"

#include "src/document/StyleOrder.h"
#include "src/document/records/TextClass.h"
#include "src/document/records/styleClass.h"

#include "platform/files/BinaryStream.h"
#include "platform/files/FolderItem.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VVRecords {
namespace {

// Reads big-endian fields from a member's bytes; every read checks the bytes left, and once one
// fails the cursor stays failed.
class Cursor {
public:
    // Only a reference is kept, so the bytes must outlive the cursor.
    explicit Cursor(const QByteArray &bytes) : data_(bytes) {}

    qint64 left() const { return data_.size() - pos_; }
    bool ok() const { return ok_; }
    bool atEnd() const { return pos_ >= data_.size(); }

    // As with the other reads, a failure returns 0 and does not move the position, so a caller may
    // read several fields in a row and check ok() once after them.
    quint8 byte()
    {
        if (!need(1))
            return 0;
        return quint8(data_[pos_++]);
    }
    bool boolean() { return byte() != 0; }
    qint16 shortValue()
    {
        if (!need(2))
            return 0;
        const qint16 v = qFromBigEndian<qint16>(data_.constData() + pos_);
        pos_ += 2;
        return v;
    }
    qint32 longValue()
    {
        if (!need(4))
            return 0;
        const qint32 v = qFromBigEndian<qint32>(data_.constData() + pos_);
        pos_ += 4;
        return v;
    }
    float single()
    {
        if (!need(4))
            return 0;
        const quint32 bits = qFromBigEndian<quint32>(data_.constData() + pos_);
        pos_ += 4;
        float v;
        // The four bytes are put into host order as an integer first and then copied bit for bit
        // into the float; a plain conversion would change the value.
        std::memcpy(&v, &bits, 4);
        return v;
    }
    // n bytes as UTF-8; a negative n or one past the end is damage.
    QString text(qint64 n)
    {
        // need() compares n only with the bytes left, so it would let a negative n pass; it has to
        // be caught here.
        if (n < 0)
            ok_ = false;
        if (!need(n))
            return QString();
        const QString s = QString::fromUtf8(data_.constData() + pos_, n);
        pos_ += n;
        return s;
    }
    // A float count of bytes: a whole number from 0 to the bytes left, or damage.
    qint64 floatCount()
    {
        const float f = single();
        if (!ok_)
            return -1;
        // With 10 bytes left, 5.0 is accepted, while 2.5, -1.0, 11.0 and NaN are damage. The
        // checks come before the conversion to an integer, which is undefined for values out of
        // range. The -1 returned on damage makes a following text() fail as well.
        if (!std::isfinite(f) || f < 0 || f != std::floor(f) || double(f) > double(left())) {
            ok_ = false;
            return -1;
        }
        return qint64(f);
    }

private:
    bool need(qint64 n)
    {
        if (!ok_ || n > left()) {
            ok_ = false;
            return false;
        }
        return true;
    }

    const QByteArray &data_;
    qint64 pos_ = 0;
    bool ok_ = true;
};

class Writer {
public:
    void byte(quint8 v) { out.append(char(v)); }
    void shortValue(qint16 v)
    {
        char b[2];
        qToBigEndian(v, b);
        out.append(b, 2);
    }
    void longValue(qint32 v)
    {
        char b[4];
        qToBigEndian(v, b);
        out.append(b, 4);
    }
    void single(float f)
    {
        quint32 bits;
        std::memcpy(&bits, &f, 4);
        char b[4];
        qToBigEndian(bits, b);
        out.append(b, 4);
    }
    // A length byte and at most 255 bytes, cut at a character boundary.
    void shortText(const QString &text)
    {
        QByteArray bytes = text.toUtf8();
        if (bytes.size() > 255) {
            // Steps back while the first byte to be cut off is a UTF-8 continuation byte. For 254
            // ASCII letters and an "é" (256 bytes), byte 255 is a continuation, so n becomes 254
            // and the whole "é" is dropped rather than half of it.
            qsizetype n = 255;
            while (n > 0 && (quint8(bytes[n]) & 0xC0) == 0x80)
                --n;
            bytes.truncate(n);
        }
        byte(quint8(bytes.size()));
        out.append(bytes);
    }
    QByteArray out;
};

QString flag(bool on)
{
    return on ? QStringLiteral("T") : QStringLiteral("F");
}

// Accepts one to nine digits before ".bin", so the number fits the conversion in membersInOrder:
// "12.bin" passes, ".bin" and "1a.bin" do not. isDigit() also accepts digits of other scripts,
// which the comparison with '9' rules out.
bool isNumberedMember(const QString &name)
{
    if (!name.endsWith(QLatin1String(".bin")) || name.size() <= 4 || name.size() > 13)
        return false;
    for (qsizetype i = 0; i < name.size() - 4; ++i)
        if (!name[i].isDigit() || name[i].unicode() > '9')
            return false;
    return true;
}

} // namespace

// Bytes after the counted text are ignored. On damage the text is set to empty.
bool readString(const QByteArray &member, QString *text)
{
    Cursor c(member);
    const qint64 n = c.floatCount();
    *text = c.ok() ? c.text(n) : QString();
    return c.ok();
}

// The length counts UTF-8 bytes, not characters: "é" is written with the length 2.
QByteArray writeString(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    Writer w;
    w.single(float(bytes.size()));
    w.out.append(bytes);
    return w.out;
}

// The section is reset first, so a damaged record leaves no old text or positions behind.
// withScroll must match the format version, or every field after the selection is read four bytes
// off.
bool readSection(const QByteArray &member, bool withScroll, TextClass &section)
{
    Cursor c(member);
    section.sText = StyledText();
    section.text.clear();
    section.selStart = section.selLength = section.scrollPosition = 0;
    section.name = c.text(c.byte());
    const quint8 content = c.byte();
    if (!c.ok())
        return false;
    // A nonzero byte here ends the record successfully with nothing but the name filled in.
    if (content != 0)
        return true;
    // Read into locals and stored only once all have arrived, so a record cut short in the middle
    // leaves the positions at 0.
    const qint32 selStart = c.longValue();
    const qint32 selLength = c.longValue();
    const qint32 scroll = withScroll ? c.longValue() : 0;
    if (!c.ok())
        return false;
    section.selStart = selStart;
    section.selLength = selLength;
    section.scrollPosition = scroll;
    StyledText &styled = *section.sText;
    bool complete = true;
    // A run takes at least 16 bytes or fails, so the loop ends. At a damaged run the ones before
    // it are kept and the result is false.
    while (!c.atEnd()) {
        StyleRun run;
        run.Bold = c.boolean();
        run.Italic = c.boolean();
        run.Underline = c.boolean();
        run.Size = c.shortValue();
        // Separate variables fix the order of the three reads; as arguments of one call they could
        // be evaluated in any order and swap the colours.
        const int red = c.byte(), green = c.byte(), blue = c.byte();
        run.TextColor = Color(red, green, blue);
        run.Font = c.text(c.floatCount());
        run.Text = c.text(c.longValue());
        if (!c.ok()) {
            complete = false;
            break;
        }
        styled.AppendStyleRun(run);
    }
    section.text = styled.Text();
    return complete;
}

// The text is stored through its style runs, so the plain text field is not written. The zero byte
// after the name is what makes readSection go on to the positions and runs.
QByteArray writeSection(const TextClass &section, bool withScroll)
{
    Writer w;
    w.shortText(section.name);
    w.byte(0);
    w.longValue(section.selStart);
    w.longValue(section.selLength);
    if (withScroll)
        w.longValue(section.scrollPosition);
    if (section.sText) {
        const StyledText &styled = *section.sText;
        for (int r = 0; r < styled.StyleRunCount(); ++r) {
            const StyleRun run = styled.StyleRun(r);
            w.byte(run.Bold);
            w.byte(run.Italic);
            w.byte(run.Underline);
            w.shortValue(qint16(run.Size));
            w.byte(run.TextColor.Red);
            w.byte(run.TextColor.Green);
            w.byte(run.TextColor.Blue);
            const QByteArray font = run.Font.toUtf8();
            w.single(float(font.size()));
            w.out.append(font);
            const QByteArray text = run.Text.toUtf8();
            w.longValue(qint32(text.size()));
            w.out.append(text);
        }
    }
    return w.out;
}

bool readStyleName(const QByteArray &member, QString *name)
{
    Cursor c(member);
    *name = c.text(c.byte());
    return c.ok();
}

// If the name cannot be read, the style is left untouched. If only the data is damaged, the name
// is kept and the other values come from an empty record, still with a false result.
bool readStyle(const QByteArray &member, styleClass &style)
{
    Cursor c(member);
    const QString name = c.text(c.byte());
    if (!c.ok())
        return false;
    style.name = name;
    const QString data = c.text(c.byte());
    Stylesheets::readStyleRecord(c.ok() ? data : QString(), style);
    return c.ok();
}

QByteArray writeStyle(const styleClass &style)
{
    const QStringList fields = {style.textFont,
                                QString::number(style.textSize),
                                QString::number(style.textColor.Red),
                                QString::number(style.textColor.Green),
                                QString::number(style.textColor.Blue),
                                flag(style.bold),
                                flag(style.italic),
                                flag(style.underline),
                                QString::number(style.fkey)};
    Writer w;
    w.shortText(style.name);
    w.shortText(fields.join(u'\t'));
    return w.out;
}

// Sorting by number puts "10.bin" after "2.bin", which sorting by name would not. A single member
// with another kind of name leaves the whole folder in its own order. Equal numbers, such as
// "1.bin" and "01.bin", keep their folder order.
QList<FolderItem> membersInOrder(const FolderItem &folder)
{
    QList<FolderItem> members;
    if (!folder || !folder.Exists() || !folder.Directory())
        return members;
    const int count = folder.Count();
    members.reserve(count);
    bool numbered = count > 0;
    for (int i = 1; i <= count; ++i) {
        members.append(folder.Item(i));
        numbered = numbered && isNumberedMember(members.last().Name());
    }
    if (numbered) {
        std::stable_sort(members.begin(), members.end(), [](const FolderItem &a, const FolderItem &b) {
            return a.Name().chopped(4).toLongLong() < b.Name().chopped(4).toLongLong();
        });
    }
    return members;
}

// False means there is no file to read or it cannot be opened; an empty file gives true with no
// bytes, and callers tell the two apart.
bool memberBytes(const FolderItem &member, QByteArray *bytes)
{
    bytes->clear();
    if (!member || !member.Exists() || member.Directory())
        return false;
    FolderItem item = member;
    const std::shared_ptr<BinaryStream> stream = item.OpenAsBinaryFile(false);
    if (!stream)
        return false;
    stream->setLittleEndian(false);
    *bytes = stream->Read(stream->Length());
    return true;
}

} // namespace VVRecords
