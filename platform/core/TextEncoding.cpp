#include "platform/core/TextEncoding.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Characters of bytes 0x80..0xFF.
constexpr char16_t macRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// Characters of bytes 0x80..0x9F; the rest of Windows-1252 is Latin-1.
constexpr char16_t windows1252C1[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// A single-byte character set: 0x00..0x7F are ASCII, high[b - 0x80] the rest.
struct ByteTable {
    const char16_t *high;
    QHash<char16_t, char> reverse;

    explicit ByteTable(const char16_t *table) : high(table)
    {
        for (int b = 0; b < 128; ++b)
            reverse.insert(table[b], char(0x80 + b));
    }

    QString decode(const QByteArray &bytes) const
    {
        QString out(bytes.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto b = quint8(bytes[i]);
            out[i] = QChar(b < 0x80 ? char16_t(b) : high[b - 0x80]);
        }
        return out;
    }

    QByteArray encode(const QString &text) const
    {
        QByteArray out;
        out.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < 0x80) {
                out += char(c);
                continue;
            }
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode()))
                ++i; // one "?" for the whole character
            out += reverse.value(c, '?');
        }
        return out;
    }
};

const ByteTable &macRoman()
{
    static const ByteTable table(macRomanHigh);
    return table;
}

const ByteTable &windows1252()
{
    static const char16_t *high = [] {
        static char16_t t[128];
        for (int i = 0; i < 128; ++i)
            t[i] = i < 32 ? windows1252C1[i] : char16_t(0x80 + i);
        return t;
    }();
    static const ByteTable table(high);
    return table;
}

QString decodeAscii(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = quint8(bytes[i]);
        out[i] = b < 0x80 ? QChar(b) : QChar(QChar::ReplacementCharacter);
    }
    return out;
}

QByteArray encodeNarrow(const QString &text, char16_t limit)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode()))
            ++i;
        out += c < limit ? char(c) : '?';
    }
    return out;
}

QStringConverter::Encoding qtEncoding(TextEncoding::Kind kind)
{
    switch (kind) {
    case TextEncoding::UTF16: return QStringConverter::Utf16;
    case TextEncoding::UTF16BE: return QStringConverter::Utf16BE;
    case TextEncoding::UTF16LE: return QStringConverter::Utf16LE;
    case TextEncoding::UTF32: return QStringConverter::Utf32;
    default: return QStringConverter::Utf8;
    }
}

struct Name {
    const char *name;
    TextEncoding::Kind kind;
};

// The first name of each kind is its own name.
constexpr Name names[] = {
    {"UTF-8", TextEncoding::UTF8},          {"UTF8", TextEncoding::UTF8},
    {"UTF-16", TextEncoding::UTF16},        {"UTF16", TextEncoding::UTF16},
    {"UTF-16BE", TextEncoding::UTF16BE},    {"UTF-16LE", TextEncoding::UTF16LE},
    {"UTF-32", TextEncoding::UTF32},        {"UTF32", TextEncoding::UTF32},
    {"UCS-4", TextEncoding::UTF32},         {"US-ASCII", TextEncoding::ASCII},
    {"ASCII", TextEncoding::ASCII},         {"ISO-8859-1", TextEncoding::Latin1},
    {"ISO8859-1", TextEncoding::Latin1},    {"Latin1", TextEncoding::Latin1},
    {"Latin-1", TextEncoding::Latin1},      {"windows-1252", TextEncoding::Windows1252},
    {"cp1252", TextEncoding::Windows1252},  {"WindowsLatin1", TextEncoding::Windows1252},
    {"macintosh", TextEncoding::MacRoman},  {"MacRoman", TextEncoding::MacRoman},
    {"x-mac-roman", TextEncoding::MacRoman},
};

} // namespace

QString TextEncoding::name() const
{
    for (const Name &n : names)
        if (n.kind == kind_)
            return QString::fromLatin1(n.name);
    return QString();
}

std::optional<TextEncoding> TextEncoding::fromName(const QString &name)
{
    const QString wanted = name.trimmed();
    for (const Name &n : names)
        if (wanted.compare(QLatin1StringView(n.name), Qt::CaseInsensitive) == 0)
            return TextEncoding(n.kind);
    return std::nullopt;
}

QString TextEncoding::decode(const QByteArray &bytes) const
{
    switch (kind_) {
    case ASCII: return decodeAscii(bytes);
    case Latin1: return QString::fromLatin1(bytes);
    case Windows1252: return windows1252().decode(bytes);
    case MacRoman: return macRoman().decode(bytes);
    default: {
        // Stateless: a sequence cut off at the end of the bytes becomes U+FFFD instead of being
        // held back for a next call that never comes.
        QStringDecoder decoder(qtEncoding(kind_), QStringConverter::Flag::Stateless);
        return decoder.decode(bytes);
    }
    }
}

QByteArray TextEncoding::encode(const QString &text) const
{
    switch (kind_) {
    case ASCII: return encodeNarrow(text, 0x80);
    case Latin1: return encodeNarrow(text, 0x100);
    case Windows1252: return windows1252().encode(text);
    case MacRoman: return macRoman().encode(text);
    case UTF16:
    case UTF32: {
        QStringEncoder encoder(qtEncoding(kind_), QStringConverter::Flag::WriteBom);
        return encoder.encode(text);
    }
    default: {
        QStringEncoder encoder(qtEncoding(kind_));
        return encoder.encode(text);
    }
    }
}
