/*
 * Turns bytes into QString text and back for a chosen character set, either a whole text at once
 * or a stream arriving in pieces. A TextEncoding is a kind plus, for code pages, an index into
 * codePages; decode and encode branch on the kind to lookup tables, range checks, Qt's converters
 * or iconv. TextDecoder takes the same routes but carries a character split between two calls over
 * to the next, and finish, called after the last piece, reports one that stayed incomplete. Lookup
 * tables are built once and shared by the process, iconv converters are kept per thread.
 */
#include "platform/core/TextEncoding.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <iconv.h>

#include <cerrno>
#include <cstring>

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
    // Not copied, so the array has to outlive the table; macRoman and windows1252 both pass static
    // arrays.
    const char16_t *high;
    // Holds the upper 128 characters only; encodeInto deals with ASCII before it looks anything up
    // here.
    QHash<char16_t, char> reverse;

    explicit ByteTable(const char16_t *table) : high(table)
    {
        // In the macRomanHigh table, b = 14 holds U+00E9, so é is filed under byte 0x80 + 14 =
        // 0x8E.
        for (int b = 0; b < 128; ++b)
            reverse.insert(table[b], char(0x80 + b));
    }

    QString decode(const QByteArray &bytes) const
    {
        QString out(bytes.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            // char may be signed; without the cast a byte such as 0x8E could turn negative and
            // miss the table.
            const auto b = quint8(bytes[i]);
            out[i] = QChar(b < 0x80 ? char16_t(b) : high[b - 0x80]);
        }
        return out;
    }

    // Writes the bytes of the count units at units to bytes, at most one byte per unit; returns
    // how many it wrote.
    qsizetype encodeInto(const char16_t *units, qsizetype count, char *bytes) const
    {
        // n counts bytes written and i units read. They are kept apart because a surrogate pair
        // takes two units but writes one byte, after which n stays behind i.
        qsizetype n = 0;
        qsizetype i = 0;
        while (i < count) {
            // Runs of ASCII, four units at a time.
            for (quint64 four; i + 4 <= count; i += 4, n += 4) {
                // memcpy because units + i need not be aligned for a 64-bit read.
                std::memcpy(&four, units + i, sizeof four);
                // The mask covers bits 7 to 15 of each of the four units, so one unit of 0x80 or
                // more stops the run before any of the four is written. It is the same for each
                // unit, so the host's byte order does not matter.
                if (four & 0xFF80FF80FF80FF80ULL)
                    break;
                bytes[n] = char(units[i]);
                bytes[n + 1] = char(units[i + 1]);
                bytes[n + 2] = char(units[i + 2]);
                bytes[n + 3] = char(units[i + 3]);
            }
            // The fast run may have used up the text; without this check the next read would go
            // past its end.
            if (i >= count)
                break;
            // Takes a single unit the slow way, then the outer loop tries a run of four again.
            // "abcdé" copies four units at once and reaches é here, because fewer than four are
            // left.
            const char16_t c = units[i++];
            if (c < 0x80) {
                bytes[n++] = char(c);
                continue;
            }
            if (QChar::isHighSurrogate(c) && i < count && QChar::isLowSurrogate(units[i]))
                ++i; // one "?" for the whole character
            // For a pair, c is still the high surrogate, which neither table contains, so the
            // default "?" is written. A lone surrogate ends the same way.
            bytes[n++] = reverse.value(c, '?');
        }
        return n;
    }

    QByteArray encode(const QString &text) const
    {
        // One byte per unit is the upper limit, so the buffer is made that large and then cut to
        // the count actually written.
        QByteArray out(text.size(), Qt::Uninitialized);
        out.truncate(encodeInto(reinterpret_cast<const char16_t *>(text.constData()), text.size(), out.data()));
        return out;
    }

    void appendEncoded(const QString &text, QByteArray &out) const
    {
        // Encodes straight into the tail of out, without a temporary array; the bytes before at
        // stay as they were.
        const qsizetype at = out.size();
        out.resize(at + text.size());
        out.truncate(at + encodeInto(reinterpret_cast<const char16_t *>(text.constData()), text.size(), out.data() + at));
    }
};

const ByteTable &macRoman()
{
    // A local static is initialised once even when several threads arrive together, and the table
    // is const from then on.
    static const ByteTable table(macRomanHigh);
    return table;
}

const ByteTable &windows1252()
{
    static const char16_t *high = [] {
        // Static because ByteTable keeps the pointer after this lambda has returned.
        static char16_t t[128];
        // The first 32 entries come from windows1252C1, the others equal their own byte value: i =
        // 0x69 gives U+00E9 for byte 0xE9.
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

// Writes characters below limit as the byte of the same value and others as "?". With é (U+00E9),
// limit 0x80 gives "?" and limit 0x100 gives byte 0xE9.
QByteArray encodeNarrow(const QString &text, char16_t limit)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // Skips the low half of a pair, so that one character gives one "?" and not two; c keeps
        // the high half, which is above either limit used.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode()))
            ++i;
        out += c < limit ? char(c) : '?';
    }
    return out;
}

// A kind without a case of its own falls to UTF-8, so a new Unicode kind needs a line here.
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

// The code pages that go through iconv.
struct CodePageEntry {
    int number; // 0: none (Big5)
    const char *iconvName;
    const char *name;
};

constexpr CodePageEntry codePages[] = {
    {437, "CP437", "IBM437"},   {737, "CP737", "IBM737"},   {775, "CP775", "IBM775"},
    {850, "CP850", "IBM850"},   {852, "CP852", "IBM852"},   {855, "CP855", "IBM855"},
    {857, "CP857", "IBM857"},   {858, "CP858", "IBM00858"}, {860, "CP860", "IBM860"},
    {861, "CP861", "IBM861"},   {862, "CP862", "IBM862"},   {863, "CP863", "IBM863"},
    {864, "CP864", "IBM864"},   {865, "CP865", "IBM865"},   {866, "CP866", "IBM866"},
    {869, "CP869", "IBM869"},   {874, "CP874", "windows-874"},
    {932, "CP932", "windows-31j"}, {936, "CP936", "GBK"},   {949, "CP949", "windows-949"},
    {950, "CP950", "windows-950"},
    {1250, "CP1250", "windows-1250"}, {1251, "CP1251", "windows-1251"},
    {1253, "CP1253", "windows-1253"}, {1254, "CP1254", "windows-1254"},
    {1255, "CP1255", "windows-1255"}, {1256, "CP1256", "windows-1256"},
    {1257, "CP1257", "windows-1257"}, {1258, "CP1258", "windows-1258"},
    {1361, "JOHAB", "JOHAB"},   {0, "BIG5", "Big5"},
};
// Big5 has no number to be found by, so it is reached by position: its row must stay the last one.
constexpr int kBig5 = int(std::size(codePages)) - 1;

// Further names of code pages, besides "cpN", "ibmN", "windows-N" and the names above.
constexpr struct {
    const char *name;
    int number;
} codePageAliases[] = {
    {"Shift_JIS", 932}, {"SJIS", 932}, {"MS932", 932}, {"GB2312", 936}, {"EUC-KR", 949},
    {"UHC", 949}, {"TIS-620", 874}, {"cp1361", 1361},
};

// Index of the row with this number, or -1. Number 0 is refused explicitly, else it would find the
// Big5 row, whose 0 means "none".
int tableOf(int number)
{
    for (int i = 0; i < int(std::size(codePages)); ++i)
        if (codePages[i].number == number && number != 0)
            return i;
    return -1;
}

// The iconv converters, opened on first use and kept for the thread (a converter holds state
// while it runs, so threads do not share one). Direction 0 decodes to UTF-8, 1 encodes from it.
class Converters {
public:
    ~Converters()
    {
        for (iconv_t cd : std::as_const(open_))
            iconv_close(cd);
    }
    iconv_t get(int table, int direction)
    {
        // Gives the two directions of a row neighbouring keys: row 3 uses 6 for decoding and 7 for
        // encoding.
        const int key = table * 2 + direction;
        auto it = open_.constFind(key);
        if (it != open_.constEnd())
            return *it;
        const char *name = codePages[table].iconvName;
        iconv_t cd = direction == 0 ? iconv_open("UTF-8", name) : iconv_open(name, "UTF-8");
        // A failed open is stored as well, as iconv_t(-1), so this thread does not try it again.
        open_.insert(key, cd);
        return cd;
    }

private:
    QHash<int, iconv_t> open_;
};

// The one way to a converter for iconvDecode and iconvEncode. The reset drops state that an
// earlier text may have left behind; callers must check for iconv_t(-1) before using the result.
iconv_t converter(int table, int direction)
{
    thread_local Converters converters;
    iconv_t cd = converters.get(table, direction);
    if (cd != iconv_t(-1))
        iconv(cd, nullptr, nullptr, nullptr, nullptr); // back to the initial state
    return cd;
}

// Decodes through iconv. A byte that starts no character becomes U+FFFD; a character cut off at
// the end goes into *rest when rest is given, else becomes U+FFFD.
QString iconvDecode(int table, const QByteArray &bytes, QByteArray *rest)
{
    if (rest)
        rest->clear();
    iconv_t cd = converter(table, 0);
    // With no converter for this code page each byte becomes one U+FFFD; *rest is already empty,
    // so nothing is carried over.
    if (cd == iconv_t(-1))
        return QString(bytes.size(), QChar::ReplacementCharacter);
    // Only a starting size: 10 bytes get room for 46. If that is too little, put doubles it.
    QByteArray out(bytes.size() * 3 + 16, Qt::Uninitialized);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char *to = out.data();
    size_t toLeft = size_t(out.size());
    static const char replacement[] = "\xEF\xBF\xBD";
    // Appends n bytes (grow: makes room first in any case).
    auto put = [&](const char *data, size_t n, bool grow = false) {
        // iconv can report a full buffer while a few bytes are still free, because the next
        // character needs more. A test of toLeft alone would then not enlarge anything, hence
        // grow, which forces one doubling.
        while (grow || toLeft < n) {
            grow = false;
            // resize may move the buffer, so the write position is kept as an offset and to is
            // rebuilt from it.
            const qsizetype used = to - out.data();
            out.resize(out.size() * 2);
            to = out.data() + used;
            toLeft = size_t(out.size() - used);
        }
        if (n > 0)
            memcpy(to, data, n);
        to += n;
        toLeft -= n;
    };
    // iconv moves in, to and both counters itself, so after an error the next round resumes
    // exactly where it stopped.
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &to, &toLeft) != size_t(-1))
            break;
        if (errno == E2BIG) {
            put(nullptr, 0, true);
        } else if (errno == EINVAL) {
            // in now points at the first byte of the incomplete character. In CP932, where 0x82
            // 0xA0 is one character, a piece ending in 0x82 leaves that byte in *rest.
            if (rest)
                *rest = QByteArray(in, qsizetype(inLeft));
            else
                put(replacement, 3);
            break;
        } else {
            put(replacement, 3); // EILSEQ: a byte no character starts with
            // Skips one byte only, so that the byte after it can still start a valid character.
            ++in;
            --inLeft;
        }
    }
    // Some converters (1255, 1258) hold the last character back to combine it with a following
    // mark: let it out.
    while (iconv(cd, nullptr, nullptr, &to, &toLeft) == size_t(-1) && errno == E2BIG)
        put(nullptr, 0, true);
    out.truncate(to - out.data());
    return QString::fromUtf8(out);
}

// Encodes through iconv; a character the code page lacks becomes "?".
QByteArray iconvEncode(int table, const QString &text)
{
    // UTF-8 is the intermediate form in both directions, so each code page needs just two
    // converters.
    const QByteArray utf8 = text.toUtf8();
    iconv_t cd = converter(table, 1);
    if (cd == iconv_t(-1))
        return QByteArray(text.size(), '?');
    QByteArray out(utf8.size() * 2 + 16, Qt::Uninitialized);
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char *to = out.data();
    size_t toLeft = size_t(out.size());
    auto grow = [&] {
        const qsizetype used = to - out.data();
        out.resize(out.size() * 2);
        to = out.data() + used;
        toLeft = size_t(out.size() - used);
    };
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &to, &toLeft) != size_t(-1))
            break;
        if (errno == E2BIG) {
            grow();
            // The input position has not moved past the character that did not fit, so the next
            // round converts it into the larger buffer.
            continue;
        }
        // A character the code page lacks (or a broken sequence): "?" for the whole character.
        if (toLeft < 1)
            grow();
        *to++ = '?';
        --toLeft;
        // The length of the character follows from its first UTF-8 byte. "€" is E2 82 AC: 0xE2
        // gives 3, so all three bytes are skipped for one "?". Stepping by one would leave 82 and
        // AC to give a "?" each.
        const auto lead = quint8(*in);
        size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // inLeft is unsigned; without this limit a sequence broken off at the end would make the
        // subtraction wrap around.
        length = std::min(length, inLeft);
        in += length;
        inLeft -= length;
    }
    while (iconv(cd, nullptr, nullptr, &to, &toLeft) == size_t(-1) && errno == E2BIG)
        grow();
    out.truncate(to - out.data());
    return out;
}

} // namespace

// 10000 and 1252 have their own lookup tables and no row in codePages, so they are handled before
// the search. Unknown numbers and 0 give nullopt.
std::optional<TextEncoding> TextEncoding::fromCodePage(int number)
{
    if (number == 10000)
        return TextEncoding(MacRoman);
    if (number == 1252)
        return TextEncoding(Windows1252);
    const int table = tableOf(number);
    if (table < 0)
        return std::nullopt;
    return TextEncoding(CodePage, table);
}

TextEncoding TextEncoding::big5() { return TextEncoding(CodePage, kBig5); }

// The reverse of fromCodePage where a number exists. Big5 gives 0, as do the Unicode kinds, ASCII
// and Latin-1, so 0 does not identify an encoding.
int TextEncoding::codePage() const
{
    switch (kind_) {
    case MacRoman: return 10000;
    case Windows1252: return 1252;
    case CodePage: return codePages[table_].number;
    default: return 0;
    }
}

QString TextEncoding::name() const
{
    if (kind_ == CodePage)
        return QString::fromLatin1(codePages[table_].name);
    // The first match wins, so the order of rows in names decides which name is reported: Latin1
    // gives "ISO-8859-1".
    for (const Name &n : names)
        if (n.kind == kind_)
            return QString::fromLatin1(n.name);
    return QString();
}

// Looks for exact names first, ignoring case and surrounding white space, then for aliases, and
// last for a prefix with a number. "ibm858" matches no name, as its row says "IBM00858" and
// "CP858", but the prefix "ibm" leaves 858.
std::optional<TextEncoding> TextEncoding::fromName(const QString &name)
{
    const QString wanted = name.trimmed();
    for (const Name &n : names)
        if (wanted.compare(QLatin1StringView(n.name), Qt::CaseInsensitive) == 0)
            return TextEncoding(n.kind);
    // Builds the result from the row index, not from the number, which is what lets "Big5" be
    // found here.
    for (int i = 0; i < int(std::size(codePages)); ++i) {
        if (wanted.compare(QLatin1StringView(codePages[i].name), Qt::CaseInsensitive) == 0
            || wanted.compare(QLatin1StringView(codePages[i].iconvName), Qt::CaseInsensitive) == 0)
            return TextEncoding(CodePage, i);
    }
    for (const auto &alias : codePageAliases)
        if (wanted.compare(QLatin1StringView(alias.name), Qt::CaseInsensitive) == 0)
            return fromCodePage(alias.number);
    // "cp850", "ibm850", "windows-1251", "windows1251", "x-mac-..." is not among them
    for (const char *prefix : {"windows-", "windows", "cp", "ibm"}) {
        const QLatin1StringView p(prefix);
        if (wanted.startsWith(p, Qt::CaseInsensitive)) {
            bool ok = false;
            // A rest that is not a positive number moves on to the next prefix; a positive one
            // settles the answer, even if that is nullopt.
            const int number = wanted.mid(p.size()).toInt(&ok);
            if (ok && number > 0)
                return fromCodePage(number);
        }
    }
    return std::nullopt;
}

// Takes bytes as a complete text and keeps nothing between calls; for input in pieces use
// TextDecoder.
QString TextEncoding::decode(const QByteArray &bytes) const
{
    switch (kind_) {
    case ASCII: return decodeAscii(bytes);
    case Latin1: return QString::fromLatin1(bytes);
    case Windows1252: return windows1252().decode(bytes);
    case MacRoman: return macRoman().decode(bytes);
    case CodePage: return iconvDecode(table_, bytes, nullptr);
    default: {
        // Stateless: a sequence cut off at the end of the bytes becomes U+FFFD instead of being
        // held back for a next call that never comes.
        QStringDecoder decoder(qtEncoding(kind_), QStringConverter::Flag::Stateless);
        return decoder.decode(bytes);
    }
    }
}

// The two table encodings write directly into out; the others build a separate array first.
void TextEncoding::appendEncoded(const QString &text, QByteArray &out) const
{
    switch (kind_) {
    case Windows1252: windows1252().appendEncoded(text, out); break;
    case MacRoman: macRoman().appendEncoded(text, out); break;
    default: out += encode(text); break;
    }
}

QByteArray TextEncoding::encode(const QString &text) const
{
    switch (kind_) {
    case ASCII: return encodeNarrow(text, 0x80);
    case Latin1: return encodeNarrow(text, 0x100);
    case Windows1252: return windows1252().encode(text);
    case MacRoman: return macRoman().encode(text);
    case CodePage: return iconvEncode(table_, text);
    case UTF16:
    case UTF32: {
        // These two kinds leave the byte order open, so a byte order mark is written to tell the
        // reader. The BE and LE kinds name their order and go through the default case without a
        // mark.
        QStringEncoder encoder(qtEncoding(kind_), QStringConverter::Flag::WriteBom);
        return encoder.encode(text);
    }
    default: {
        QStringEncoder encoder(qtEncoding(kind_));
        return encoder.encode(text);
    }
    }
}

// A stateful Qt decoder that tells whether it holds the start of a character.
struct TextDecoder::Utf : QStringDecoder {
    using QStringDecoder::QStringDecoder;
    bool holdsPart() const { return state.remainingChars > 0; }
};

// Creates a stateful Qt decoder for the Unicode kinds. For the others utf_ stays null, which is
// what decode and finish test to pick their path.
TextDecoder::TextDecoder(TextEncoding encoding) : encoding_(encoding)
{
    switch (encoding.kind()) {
    case TextEncoding::UTF8:
    case TextEncoding::UTF16:
    case TextEncoding::UTF16BE:
    case TextEncoding::UTF16LE:
    case TextEncoding::UTF32:
        utf_ = std::make_unique<Utf>(qtEncoding(encoding.kind()));
        break;
    default:
        break;
    }
}

// Defined here, after Utf is complete, because the smart pointer needs the full type to delete it.
TextDecoder::~TextDecoder() = default;

QString TextDecoder::decode(const QByteArray &bytes)
{
    if (utf_)
        return utf_->decode(bytes);
    // Single-byte sets have no character that could be split, so they need no state.
    if (encoding_.kind() != TextEncoding::CodePage)
        return encoding_.decode(bytes);
    // Puts the bytes held back last time in front of the new ones. input is an array of its own,
    // so iconvDecode may clear pending_ and refill it while reading input.
    const QByteArray input = pending_ + bytes;
    return iconvDecode(encoding_.table_, input, &pending_);
}

// Ends the text and leaves the decoder ready for another. However many bytes were held, the result
// is one U+FFFD: UTF-8 input ending in E2 82 gives a single one. It is empty when the text ended
// on a whole character.
QString TextDecoder::finish()
{
    bool cutOff = !pending_.isEmpty();
    pending_.clear();
    if (utf_) {
        // Must be read before resetState, which discards the held part. It replaces the value from
        // pending_, which the Unicode path does not fill.
        cutOff = utf_->holdsPart();
        utf_->resetState();
    }
    return cutOff ? QString(QChar::ReplacementCharacter) : QString();
}
