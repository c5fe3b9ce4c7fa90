#include "src/interchange/DOCModule.h"

#include "platform/core/TextEncoding.h"
#include "platform/files/AtomicSave.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/FolderItem.h"
#include "platform/text/StyledText.h"

#include <QDateTime>
#include <QtEndian>

#include <cstring>
#include <thread>
#include <vector>

namespace DOCModule {

namespace {

constexpr int kHeaderSize = 78;
constexpr int kListEntrySize = 8;
constexpr int kRecord0Size = 16;
constexpr int kNameField = 32;
constexpr int kNameTestBytes = 34;

void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

quint16 get16(const QByteArray &in, qint64 at) { return qFromBigEndian<quint16>(in.constData() + at); }
quint32 get32(const QByteArray &in, qint64 at) { return qFromBigEndian<quint32>(in.constData() + at); }

QString saveBytes(const FolderItem &file, const QByteArray &bytes);

QString tooLong()
{
    return QStringLiteral("The text is too long for a Palm DOC file, which holds at most ")
        + QString::number(qint64(kMostTextRecords) * kRecordSize / (1024 * 1024))
        + QStringLiteral(" MB. Export fewer sections.");
}

// Palm DOC readers end lines with LF; the text ends them with CR. One byte for one, so the
// layout computed for the text's length holds.
void toLineFeeds(QByteArray &bytes, qsizetype from)
{
    // Paragraph ends are far apart: found by memchr, not byte by byte.
    char *b = bytes.data();
    char *const end = b + bytes.size();
    for (char *cr = b + from; (cr = static_cast<char *>(std::memchr(cr, '\r', size_t(end - cr)))) != nullptr; ++cr)
        *cr = '\n';
}

quint32 nowSince1904()
{
    const QDateTime epoch(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC);
    return quint32(epoch.secsTo(QDateTime::currentDateTimeUtc()));
}

} // namespace

namespace {

qint64 recordsFor(qint64 length) { return (length + kRecordSize - 1) / kRecordSize; }

// The bytes before the text: the database header, the record list and record 0, for a text of
// length bytes in records of kRecordSize (at most kMostTextRecords of them).
QByteArray headerFor(qint64 length, const QString &name, quint32 secondsSince1904)
{
    const int n = int(recordsFor(length));
    const int N = n + 1;
    const qint64 record0 = kHeaderSize + qint64(kListEntrySize) * N;
    const qint64 firstText = record0 + kRecord0Size + 2 * std::max(n, 1);

    QByteArray out;
    out.reserve(firstText);
    QByteArray nameField(kNameField, '\0');
    for (int i = 0; i < name.size() && i < kNameField - 1; ++i)
        nameField[i] = char(name[i].unicode() & 0xFF);
    out += nameField;
    put16(out, 0);                 // attributes
    put16(out, 0);                 // version
    put32(out, secondsSince1904);  // created
    put32(out, secondsSince1904);  // modified
    put32(out, 0);                 // last backup
    put32(out, 0);                 // modification number
    put32(out, 0);                 // application info
    put32(out, 0);                 // sort info
    out += "TEXt";
    out += "REAd";
    put32(out, 0);                 // unique ID seed
    put32(out, 0);                 // next record list
    put16(out, quint16(N));

    put32(out, quint32(record0));
    put32(out, 0);
    for (int k = 1; k <= n; ++k) {
        put32(out, quint32(firstText + qint64(k - 1) * kRecordSize));
        put32(out, 0);
    }

    put16(out, 1); // no compression
    put16(out, 0);
    put32(out, quint32(length));
    put16(out, quint16(n));
    put16(out, kRecordSize);
    put32(out, 0);
    if (n == 0) {
        put16(out, 0);
    } else {
        for (int k = 1; k < n; ++k)
            put16(out, kRecordSize);
        put16(out, quint16(length - qint64(n - 1) * kRecordSize));
    }
    return out;
}

qint64 headerSizeFor(qint64 length)
{
    const qint64 n = recordsFor(length);
    return kHeaderSize + kListEntrySize * (n + 1) + kRecord0Size + 2 * std::max<qint64>(n, 1);
}

} // namespace

QByteArray makePalmDOC(const QByteArray &text, const QString &name, quint32 secondsSince1904)
{
    if (recordsFor(text.size()) > kMostTextRecords)
        return {};
    QByteArray out = headerFor(text.size(), name, secondsSince1904);
    out.reserve(out.size() + text.size());
    out += text;
    return out;
}

QString savePalmDOCFile(const FolderItem &file, const QString &text)
{
    QByteArray bytes = Encodings::WindowsLatin1.encode(text);
    toLineFeeds(bytes, 0);
    return saveBytes(file, bytes);
}

namespace {

// Runs of at least this many units in all are shared out among threads.
constexpr qint64 kUnitsPerThread = 256 * 1024;

// The runs first..last (exclusive) encoded after `out`'s bytes, their line ends made LF.
void appendRuns(const StyledText &text, int first, int last, QByteArray &out)
{
    const qsizetype from = out.size();
    qsizetype units = 0;
    for (int r = first; r < last; ++r)
        units += text.StyleRun(r).Text.size();
    if (out.capacity() < from + units)
        out.reserve(from + units);
    for (int r = first; r < last; ++r)
        Encodings::WindowsLatin1.appendEncoded(text.StyleRun(r).Text, out);
    toLineFeeds(out, from);
}

// The runs' bytes after `out`'s: a long text in consecutive pieces of runs, each encoded and put
// in its place on a thread of its own, so the bytes are those of one pass over the runs. A piece
// is given room for one byte per unit; one that comes out shorter (a character of two units takes
// one byte) has the pieces after it moved up to it.
void appendEncodedRuns(const StyledText &text, QByteArray &out)
{
    const int runs = text.StyleRunCount();
    const qint64 units = text.Length();
    const int threads = int(std::clamp<qint64>(units / kUnitsPerThread, 1,
                                               std::max(1u, std::thread::hardware_concurrency())));
    if (threads <= 1 || runs < 2) {
        appendRuns(text, 0, runs, out);
        return;
    }
    // Piece k holds the runs from firstRun[k] and starts at unit firstUnit[k]; the pieces end at the
    // first run end past each share of the units.
    std::vector<int> firstRun{0};
    std::vector<qint64> firstUnit{0};
    qint64 done = 0;
    for (int r = 0; r + 1 < runs; ++r) {
        done += text.StyleRun(r).Text.size();
        if (done * threads >= units * qint64(firstRun.size()) && done < units) {
            firstRun.push_back(r + 1);
            firstUnit.push_back(done);
        }
    }
    firstRun.push_back(runs);
    firstUnit.push_back(units);
    const size_t pieces = firstRun.size() - 1;
    const qsizetype at = out.size();
    out.resize(at + units);
    char *const place = out.data() + at;
    std::vector<qsizetype> produced(pieces);
    auto encodePiece = [&](size_t k) {
        QByteArray bytes;
        appendRuns(text, firstRun[k], firstRun[k + 1], bytes);
        std::memcpy(place + firstUnit[k], bytes.constData(), size_t(bytes.size()));
        produced[k] = bytes.size();
    };
    std::vector<std::thread> workers;
    for (size_t k = 1; k < pieces; ++k)
        workers.emplace_back(encodePiece, k);
    encodePiece(0);
    for (std::thread &worker : workers)
        worker.join();
    qsizetype end = produced[0];
    for (size_t k = 1; k < pieces; ++k) {
        if (end != firstUnit[k])
            std::memmove(place + end, place + firstUnit[k], size_t(produced[k]));
        end += produced[k];
    }
    out.truncate(at + end);
}

} // namespace

QString savePalmDOCFile(const FolderItem &file, const StyledText &text)
{
    // The runs are encoded straight into the file's bytes, after room for the header of a text of
    // one byte per unit; a character of two units takes one byte, so the text can come out
    // shorter, and the header then takes less room than was left for it.
    const qint64 most = text.Length();
    const qint64 room = headerSizeFor(most);
    QByteArray contents;
    contents.reserve(room + most);
    contents.resize(room);
    appendEncodedRuns(text, contents);
    const qint64 length = contents.size() - room;
    if (recordsFor(length) > kMostTextRecords)
        return tooLong();
    const QByteArray header = headerFor(length, file.Name(), nowSince1904());
    if (header.size() < room)
        contents.remove(0, room - header.size());
    std::memcpy(contents.data(), header.constData(), size_t(header.size()));
    return AtomicSave::write(file, contents, QStringLiteral("binary"), AtomicSave::Sync::WhenReplacing);
}

namespace {

QString saveBytes(const FolderItem &file, const QByteArray &bytes)
{
    const QByteArray contents = makePalmDOC(bytes, file.Name(), nowSince1904());
    if (contents.isEmpty())
        return tooLong();
    return AtomicSave::write(file, contents, QStringLiteral("binary"), AtomicSave::Sync::WhenReplacing);
}

} // namespace

std::optional<QByteArray> palmDOCText(const QByteArray &file)
{
    const qint64 size = file.size();
    if (size < kHeaderSize)
        return std::nullopt;
    if (file.left(kNameTestBytes).indexOf('\0') < 0)
        return std::nullopt;
    if (file.mid(60, 4) != "TEXt")
        return std::nullopt;
    const int N = get16(file, 76);
    if (N < 1 || kHeaderSize + qint64(kListEntrySize) * N > size)
        return std::nullopt;
    std::vector<qint64> offsets(N);
    qint64 previous = kHeaderSize + qint64(kListEntrySize) * N - 1;
    for (int k = 0; k < N; ++k) {
        offsets[k] = get32(file, kHeaderSize + qint64(kListEntrySize) * k);
        if (offsets[k] <= previous || offsets[k] >= size)
            return std::nullopt;
        previous = offsets[k];
    }
    const qint64 record0End = N > 1 ? offsets[1] : size;
    if (offsets[0] + 10 > record0End)
        return std::nullopt;
    const int compression = get16(file, offsets[0]);
    if (compression != 1 && compression != 2)
        return std::nullopt;
    const int textRecords = get16(file, offsets[0] + 8);
    if (textRecords > N - 1)
        return std::nullopt;
    QByteArray text;
    for (int k = 1; k <= textRecords; ++k) {
        const qint64 end = k + 1 < N ? offsets[k + 1] : size;
        QByteArray record = file.mid(offsets[k], std::min<qint64>(end - offsets[k], kMostRecordBytes));
        if (compression == 2)
            record = decompress(record);
        text += record.left(kMostRecordBytes);
    }
    text.replace('\n', '\r');
    return text;
}

std::optional<QString> readPalmDOC(const FolderItem &file)
{
    if (!file || !file.Exists() || file.Directory())
        return std::nullopt;
    FolderItem item = file;
    const std::shared_ptr<BinaryStream> stream = item.OpenAsBinaryFile(false);
    if (!stream)
        return std::nullopt;
    const QByteArray bytes = stream->Read(stream->Length());
    stream->Close();
    const std::optional<QByteArray> text = palmDOCText(bytes);
    if (!text)
        return std::nullopt;
    return Encodings::WindowsLatin1.decode(*text);
}

QByteArray readDocBytes(const QByteArray &file)
{
    return palmDOCText(file).value_or(QByteArray());
}

QString readDocFile(const FolderItem &file)
{
    return readPalmDOC(file).value_or(QString());
}

bool isPalmDatabaseName(const QString &name)
{
    return name.endsWith(QLatin1String(".pdb"), Qt::CaseInsensitive)
        || name.endsWith(QLatin1String(".prc"), Qt::CaseInsensitive);
}

QByteArray decompress(const QByteArray &record)
{
    // Each input byte gives at most 5 output bytes (a 2-byte copy of 10).
    QByteArray out(record.size() * 5, Qt::Uninitialized);
    char *o = out.data();
    qsizetype produced = 0;
    const auto *in = reinterpret_cast<const unsigned char *>(record.constData());
    const qsizetype size = record.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char c = in[i++];
        if (c >= 1 && c <= 8) {
            const qsizetype count = std::min<qsizetype>(c, size - i);
            std::memcpy(o + produced, in + i, size_t(count));
            produced += count;
            i += count;
        } else if (c < 128) {
            o[produced++] = char(c);
        } else if (c >= 192) {
            o[produced++] = ' ';
            o[produced++] = char(c ^ 0x80);
        } else {
            if (i >= size)
                break;
            const int pair = ((c << 8) | in[i++]) & 0x3FFF;
            const int distance = pair >> 3;
            const int count = (pair & 7) + 3;
            if (distance == 0 || distance > produced)
                continue;
            for (int k = 0; k < count; ++k, ++produced)
                o[produced] = o[produced - distance];
        }
    }
    out.truncate(produced);
    return out;
}

QString makeBinary(int value, int width)
{
    QString digits(width, u'0');
    for (int i = 0; i < width; ++i) {
        if (value & (1 << (width - 1 - i)))
            digits[i] = u'1';
    }
    return digits;
}

int makeDecimal(const QString &digits)
{
    int value = 0;
    for (const QChar d : digits)
        value = value * 2 + (d == u'1' ? 1 : 0);
    return value;
}

} // namespace DOCModule
