/*
 * Holds the formatting in force at one point of an RTF text, along with the encoding its bytes are
 * read in. Encoding words and font charsets are reduced to one internal code, which then decides
 * how bytes decode and which of them start a double-byte pair. A character's script decides which
 * of the state's fonts and associated properties it is shown with, and the comparisons at the end
 * tell whether two states would show text alike. No method here touches anything outside its own
 * state, so a copy of a state is independent.
 */
#include "src/interchange/rtf/RtfState.h"

namespace {

struct CodePageCode {
    int codePage;
    int code;
};

// Searched in both directions, and the first match wins. Code 0x0420 stands for both 932 and
// 10001, so 932 has to come first for that code to decode as 932.
constexpr CodePageCode kCodePages[] = {
    {437, 0x0400},  {737, 0x0405},  {775, 0x0406},  {850, 0x0410},  {852, 0x0412},
    {855, 0x0413},  {857, 0x0414},  {860, 0x0415},  {861, 0x0416},  {862, 0x0417},
    {863, 0x0418},  {864, 0x0419},  {865, 0x041A},  {866, 0x041B},  {869, 0x041C},
    {874, 0x041D},  {932, 0x0420},  {936, 0x0421},  {949, 0x0422},  {950, 0x0423},
    {1250, 0x0501}, {1251, 0x0502}, {1252, 0x0500}, {1253, 0x0503}, {1254, 0x0504},
    {1255, 0x0505}, {1256, 0x0506}, {1257, 0x0507}, {1258, 0x0508}, {1361, 0x0510},
    {10000, 0x0000},
    // Mac Japanese: its double-byte part is Shift JIS.
    {10001, 0x0420},
};

// Kept out of the table: charset 136 gives this code, while code page 950 gives 0x0423. Both count
// as double-byte and share one lead byte range.
constexpr int kBig5 = 0x0A03;

} // namespace

RtfState::RtfState()
{
    font = QStringLiteral("System");
    textsize = 12;
    SetPlain();
    foregroundcolor = Color(0, 0, 0);
    alignment = 1;
    nativeencoding = 0;
}

// Font, size, colour, alignment and encoding stay as they are, so a caller that wants those reset
// too must do it itself.
void RtfState::SetPlain()
{
    bold = italic = underline = outline = shadow = capitals = smallcapitals = false;
    expanded = 0;
    doublebyte = highbyte = false;
    assocbold.reset();
    associtalic.reset();
    assocsize.reset();
    hichfont.clear();
    dbchfont.clear();
    charstyle.clear();
}

// Takes a whole code point: half of a surrogate pair lies in none of the ranges and would count as
// HighByte. U+00E9 is HighByte, U+4E2D is DoubleByte.
RtfState::Script RtfState::scriptOf(char32_t c)
{
    if (c < 0x80)
        return Script::Ascii;
    // Hangul Jamo; the CJK radicals, symbols and punctuation, kana, Bopomofo, Hangul
    // compatibility letters, enclosed and compatibility forms and ideographs; Yi; Hangul; the
    // compatibility ideographs and forms, the half- and full-width forms; the supplementary
    // ideographs.
    const bool doubleByte = (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF)
        || (c >= 0xA000 && c <= 0xA4CF) || (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7FF)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF)
        || (c >= 0x20000 && c <= 0x3FFFF);
    return doubleByte ? Script::DoubleByte : Script::HighByte;
}

// ASCII gets the state back unchanged. The associated values count only while doublebyte is set:
// with textsize 12 and assocsize 16, an ideograph is shown at 16 with the flag and at 12 without
// it.
RtfState RtfState::shownFor(Script script) const
{
    RtfState s = *this;
    if (script == Script::HighByte && !hichfont.isEmpty()) {
        s.font = hichfont;
    } else if (script == Script::DoubleByte) {
        if (!dbchfont.isEmpty())
            s.font = dbchfont;
        if (doublebyte) {
            s.bold = assocbold.value_or(bold);
            s.italic = associtalic.value_or(italic);
            s.textsize = assocsize.value_or(textsize);
        }
    }
    return s;
}

// True means shownFor gives the same look for every script. An associated value counts by being
// present, even if it equals the plain one; that false answer only costs sameFormat its longer
// comparison.
bool RtfState::oneFont() const
{
    const bool associated = doublebyte && (assocbold || associtalic || assocsize);
    return !associated && (hichfont.isEmpty() || hichfont == font) && (dbchfont.isEmpty() || dbchfont == font);
}

int RtfState::codeForCodePage(int codePage)
{
    for (const auto &entry : kCodePages)
        if (entry.codePage == codePage)
            return entry.code;
    return -1;
}

int RtfState::codeForCharset(int charset)
{
    switch (charset) {
    case 0: return 0x0500;        // ANSI
    case 77: return 0x0000;       // Mac
    case 78: return 0x0420;       // Mac Japanese: Shift JIS
    case 128: return 0x0420;      // Shift JIS
    case 129: return 0x0422;      // Hangul
    case 130: return 0x0510;      // Johab
    case 134: return 0x0421;      // GB 2312
    case 136: return kBig5;       // Big5
    case 161: return 0x0503;      // Greek
    case 162: return 0x0504;      // Turkish
    case 163: return 0x0508;      // Vietnamese
    case 177: return 0x0505;      // Hebrew
    case 178: return 0x0506;      // Arabic
    case 186: return 0x0507;      // Baltic
    case 204: return 0x0502;      // Russian
    case 222: return 0x041D;      // Thai
    case 238: return 0x0501;      // Eastern European
    default: return -1;           // default, symbol, OEM and the rest: the encoding stays
    }
}

// A word or value with no known code leaves the encoding alone: ansicpg 1251 sets 0x0502, fcharset
// 2 changes nothing.
void RtfState::SetEncoding(const QString &word, int value)
{
    const QString w = word.toLower();
    int code = -1;
    if (w == u"mac")
        code = 0;
    else if (w == u"ansi")
        code = 0x0500;
    else if (w == u"pc")
        code = codeForCodePage(437);
    else if (w == u"pca")
        code = codeForCodePage(850);
    else if (w == u"ansicp" || w == u"ansicpg")
        code = codeForCodePage(value);
    else if (w == u"fcharset")
        code = codeForCharset(value);
    // Zero is a real code (Mac), so only negative values mean "not found".
    if (code >= 0)
        encoding = code;
}

bool RtfState::isDoubleByte(int code)
{
    return (code >= 0x0420 && code <= 0x0423) || code == 0x0510 || code == kBig5;
}

// Must cover the same codes as isDoubleByte. For Shift JIS the gap from 0xA0 to 0xDF matters: 0xB1
// is a complete half-width katakana there, and taking it as a lead would swallow the next byte.
bool RtfState::isLeadByte(int code, unsigned char byte)
{
    switch (code) {
    case 0x0420: return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); // Shift JIS
    case 0x0510: return (byte >= 0x84 && byte <= 0xD3) || (byte >= 0xD8 && byte <= 0xF9); // Johab
    case 0x0421:
    case 0x0422:
    case 0x0423:
    case kBig5: return byte >= 0x81 && byte <= 0xFE;
    default: return false;
    }
}

std::optional<TextEncoding> RtfState::textEncodingFor(int code)
{
    // Comes before the table search, so negative codes also read as Mac Roman.
    if (code <= 0)
        return Encodings::MacRoman;
    if (code == 0x0500)
        return Encodings::WindowsLatin1;
    if (code == kBig5)
        return TextEncoding::big5();
    for (const auto &entry : kCodePages)
        if (entry.code == code)
            return TextEncoding::fromCodePage(entry.codePage);
    return std::nullopt;
}

// Decodes a single byte, so it cannot produce a character that needs a double-byte pair. Bits
// above the low eight are dropped, and a code without an encoding gives an empty string.
QString RtfState::Decode(int code) const
{
    const auto enc = textEncodingFor(encoding);
    if (!enc)
        return {};
    return enc->decode(QByteArray(1, char(code & 0xFF)));
}

QString RtfState::DecodeUnicode(int code)
{
    if (code < 0)
        code += 65536;
    if (code < 0 || code > 0xFFFF)
        return QString(QChar(0xFFFD));
    return QString(QChar(char16_t(code)));
}

// Compares looks, not stored fields: an empty hichfont equals one that names the state's own font.
// The encoding is not compared.
bool RtfState::sameFormat(const RtfState &other) const
{
    if (!sameShownFormat(other))
        return false;
    // Most text shows in one font: its states compare as they are.
    if (oneFont() && other.oneFont())
        return true;
    // The fonts and properties of the other kinds of text, compared in place: this runs at every
    // group's end, where copies of two states would cost more than the comparison.
    auto high = [](const RtfState &s) -> const QString & { return s.hichfont.isEmpty() ? s.font : s.hichfont; };
    // These helpers repeat the fallbacks of shownFor, so a change to either must be made in both.
    auto wide = [](const RtfState &s) -> const QString & { return s.dbchfont.isEmpty() ? s.font : s.dbchfont; };
    auto wideBold = [](const RtfState &s) { return s.doublebyte ? s.assocbold.value_or(s.bold) : s.bold; };
    auto wideItalic = [](const RtfState &s) { return s.doublebyte ? s.associtalic.value_or(s.italic) : s.italic; };
    auto wideSize = [](const RtfState &s) { return s.doublebyte ? s.assocsize.value_or(s.textsize) : s.textsize; };
    return high(*this) == high(other) && wide(*this) == wide(other) && wideBold(*this) == wideBold(other)
        && wideItalic(*this) == wideItalic(other) && wideSize(*this) == wideSize(other);
}

// Looks at the plain values alone, which is enough for ASCII text. A new formatting field has to
// be added here, or a change in it would go unnoticed by both comparisons.
bool RtfState::sameShownFormat(const RtfState &o) const
{
    return bold == o.bold && italic == o.italic && underline == o.underline && font == o.font
        && textsize == o.textsize && outline == o.outline && shadow == o.shadow
        && foregroundcolor == o.foregroundcolor && expanded == o.expanded
        && capitals == o.capitals && smallcapitals == o.smallcapitals && alignment == o.alignment
        && charstyle == o.charstyle;
}
