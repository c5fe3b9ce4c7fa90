#pragma once

#include "src/interchange/rtf/RtfModule.h"

#include "platform/core/Color.h"
#include "platform/core/TextEncoding.h"

#include <QString>

#include <optional>

// The character and paragraph formatting in force at one point of an RTF file, and the encoding
// its escaped bytes are read in. A plain value: the reader keeps one per open group, the target
// keeps the copies it receives.
//
// `encoding` holds a text-encoding code: 0 Mac Roman, 256 Unicode, 0x04xx DOS code pages,
// 0x0420..0x0423 the East Asian Windows code pages, 0x0500..0x0508 Windows 1250..1258, 0x0510
// Johab, 0x0A03 Big5. The decoders produce the application's own text (UTF-16), so every byte,
// escaped or not, and every fixed character ends up in the same encoding.
class RtfState {
public:
    RtfState();

    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString font;
    double textsize = 12; // points; odd half-points give fractions
    bool outline = false;
    bool shadow = false;
    Color foregroundcolor;
    Color backgroundcolor;
    double expanded = 0; // points of extra spacing; below 0 narrower
    int encoding = 0;
    // The font is a symbol font (\fcharset2, or named Symbol or Wingdings): its bytes are
    // pictures, not letters of any code page.
    RtfSymbols symbolfont = RtfSymbols::None;
    bool capitals = false;
    bool smallcapitals = false;
    int alignment = 1; // 1 left, 2 centred, 3 right, 4 justified
    QString charstyle; // the name of the character style in force (\cs), until \plain
    bool intable = false; // the paragraph is in a table cell (\intbl, until \pard)
    // The paragraph's list override (\ls; 0 none) and level (\ilvl), until \pard.
    int list = 0;
    int listlevel = 0;
    int nativeencoding = 0;
    // Fallback units that follow each \u (the \uc number); groups inherit it.
    int unicodeskip = 1;
    // Each character takes its font by what it is, as word processors show it: ASCII the font of
    // \f; other single-byte text (the high half of a code page: Latin, Greek, Cyrillic,
    // punctuation such as quotes, dashes and the euro sign) the \af given under \hich; CJK and
    // other double-byte text the \af given under \dbch. An empty name is \f's font. Under \dbch
    // (until \loch or \hich) double-byte text also takes the associated bold, italic and size
    // (\ab, \ai, \afs) where they were set.
    QString hichfont;
    QString dbchfont;
    bool doublebyte = false;
    bool highbyte = false;
    std::optional<bool> assocbold;
    std::optional<bool> associtalic;
    std::optional<double> assocsize;
    // The font kinds a character can take.
    enum class Script { Ascii, HighByte, DoubleByte };
    static Script scriptOf(char32_t c);
    // The formatting a character of that kind shows.
    RtfState shownFor(Script script) const;
    // Whether every kind of character shows in `font`, as most text does.
    bool oneFont() const;

    void SetPlain();
    RtfState Clone() const { return *this; }
    // Sets `encoding` from a character-set word ("mac", "ansi", "pc", "pca", "ansicp",
    // "ansicpg", "deflang", "fcharset"); a word or value it does not know changes nothing.
    void SetEncoding(const QString &word, int value);
    // One byte in the current encoding, on its own (the reader itself decodes byte runs so that
    // double-byte characters come out whole).
    QString Decode(int code) const;
    // One UTF-16 unit of a \u number; a negative number is taken as 65536 plus it.
    static QString DecodeUnicode(int code);

    // Same character formatting (what a target shows); the encoding and skip count are not part
    // of it.
    bool sameFormat(const RtfState &other) const;
    bool sameShownFormat(const RtfState &other) const;

    // The encoding of a text-encoding code; nothing for a code this system cannot convert.
    static std::optional<TextEncoding> textEncodingFor(int code);
    // The text-encoding code of a code page number (the \ansicpg number); -1 for none.
    static int codeForCodePage(int codePage);
    // The text-encoding code of an \fcharset number; -1 for none (the encoding stays).
    static int codeForCharset(int charset);
    // Whether the code is one of the double-byte code pages, and whether a byte starts a pair in it.
    static bool isDoubleByte(int code);
    static bool isLeadByte(int code, unsigned char byte);
};
