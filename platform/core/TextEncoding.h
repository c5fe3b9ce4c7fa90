#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// A text encoding, and conversion between its bytes and QString.
//
// Decoding never fails: bytes that are not valid in the encoding (bad UTF-8 sequences, a lone
// odd byte of UTF-16, ASCII bytes above 127) become U+FFFD REPLACEMENT CHARACTER. A leading
// byte-order mark is dropped when decoding any UTF form.
// Encoding never fails either: characters the encoding lacks become "?".
//
//   UTF8          no BOM written
//   UTF16         BOM written, host byte order (little-endian on x86-64); on decoding the BOM
//                 decides the order, host order when there is none
//   UTF16BE/LE    no BOM written, fixed order
//   UTF32         as UTF16, four bytes a character
//   ASCII         7-bit
//   Latin1        ISO 8859-1
//   Windows1252   Latin-1 with 0x80..0x9F holding the Windows punctuation (the five codes it leaves
//                 free decode to the C1 controls of the same number)
//   MacRoman      the classic Macintosh character set
//   CodePage      a DOS or Windows code page, Johab or Big5 (fromCodePage), through the system's
//                 iconv; the double-byte ones (932, 936, 949, 950, Johab, Big5) decode a lead
//                 byte and its trail byte together into one character
class TextEncoding {
public:
    enum Kind { UTF8, UTF16, UTF16BE, UTF16LE, UTF32, ASCII, Latin1, Windows1252, MacRoman, CodePage };

    constexpr TextEncoding(Kind kind = UTF8) : kind_(kind) {}

    // The code page of that number: DOS 437, 737, 775, 850, 852, 855, 857, 858, 860 .. 866, 869;
    // Windows 874, 932, 936, 949, 950, 1250 .. 1258; 1361 (Johab); 10000 (Mac Roman, the
    // MacRoman kind) and 1252 (the Windows1252 kind). Nothing for any other number.
    static std::optional<TextEncoding> fromCodePage(int number);
    // Big5 proper (950 is the Windows variant of it).
    static TextEncoding big5();
    // The code page number (10000 for MacRoman, 1252 for Windows1252); 0 for Big5 and for the
    // other kinds.
    int codePage() const;

    Kind kind() const { return kind_; }
    // The IANA-style name: "UTF-8", "UTF-16", "UTF-16BE", "UTF-16LE", "UTF-32", "US-ASCII",
    // "ISO-8859-1", "windows-1252", "macintosh".
    QString name() const;
    // Code pages are named "IBM437" .. "IBM869", "windows-874", "windows-31j" (932), "GBK" (936),
    // "windows-949", "windows-950", "windows-1250" .. "windows-1258", "JOHAB" and "Big5".
    // Reads the names above and their common aliases ("utf8", "latin1", "MacRoman", "cp1252",
    // "cp437", "ibm850", "windows-1251", "Shift_JIS", ...), ignoring case; nothing for a name it
    // does not know.
    static std::optional<TextEncoding> fromName(const QString &name);

    QString decode(const QByteArray &bytes) const;
    QByteArray encode(const QString &text) const;
    // The bytes encode gives for text, appended to out: for a one-byte character set written in
    // place at out's end, so that a caller who reserved the room makes no copy.
    void appendEncoded(const QString &text, QByteArray &out) const;

    friend constexpr bool operator==(TextEncoding, TextEncoding) = default;

private:
    friend class TextDecoder;
    constexpr TextEncoding(Kind kind, int table) : kind_(kind), table_(table) {}

    Kind kind_;
    int table_ = -1; // CodePage: the entry in the code page table
};

// Decodes bytes that arrive in pieces (one byte at a time, say): a character whose bytes are split
// between pieces comes out whole once its last byte has arrived.
class TextDecoder {
public:
    explicit TextDecoder(TextEncoding encoding);
    ~TextDecoder();
    TextDecoder(const TextDecoder &) = delete;
    TextDecoder &operator=(const TextDecoder &) = delete;

    QString decode(const QByteArray &bytes);
    // The end of the input: a character left incomplete becomes U+FFFD. The decoder can start
    // again afterwards.
    QString finish();

private:
    TextEncoding encoding_;
    QByteArray pending_; // the start of a character not complete yet
    struct Utf;
    std::unique_ptr<Utf> utf_;
};

// The framework's encoding objects.
namespace Encodings {
inline constexpr TextEncoding UTF8{TextEncoding::UTF8};
inline constexpr TextEncoding UTF16{TextEncoding::UTF16};
inline constexpr TextEncoding UTF16BE{TextEncoding::UTF16BE};
inline constexpr TextEncoding UTF16LE{TextEncoding::UTF16LE};
inline constexpr TextEncoding UTF32{TextEncoding::UTF32};
inline constexpr TextEncoding ASCII{TextEncoding::ASCII};
inline constexpr TextEncoding Latin1{TextEncoding::Latin1};
inline constexpr TextEncoding WindowsLatin1{TextEncoding::Windows1252};
inline constexpr TextEncoding MacRoman{TextEncoding::MacRoman};
} // namespace Encodings

// Bytes in an encoding to text, and back.
inline QString DefineEncoding(const QByteArray &bytes, TextEncoding encoding) { return encoding.decode(bytes); }
inline QByteArray EncodeText(const QString &text, TextEncoding encoding) { return encoding.encode(text); }
// The text as it comes back after a trip through the encoding: characters it lacks become "?".
inline QString ConvertEncoding(const QString &text, TextEncoding encoding)
{
    return encoding.decode(encoding.encode(text));
}
