#pragma once

#include <QByteArray>
#include <QString>

// The bytes of an RTF file being read, one byte at a time. Reading past the end is harmless:
// read() gives -1 and the position stays at the end.
class RtfInput {
public:
    explicit RtfInput(QByteArray bytes) : bytes_(std::move(bytes)) {}

    bool atEnd() const { return pos_ >= bytes_.size(); }
    int read() { return atEnd() ? -1 : static_cast<unsigned char>(bytes_[pos_++]); }
    // Gives the byte just read back.
    void back() { if (pos_ > 0) --pos_; }
    // Moves forward by n bytes, never backwards and never past the end.
    void skip(qint64 n) { if (n > 0) pos_ = std::min<qint64>(bytes_.size(), pos_ + n); }
    qint64 position() const { return pos_; }
    qint64 size() const { return bytes_.size(); }
    const QByteArray &bytes() const { return bytes_; }

private:
    QByteArray bytes_;
    qint64 pos_ = 0;
};

// The symbol fonts whose codes show characters of their own: Symbol (and any other font of the
// symbol character set), Wingdings.
enum class RtfSymbols { None, Symbol, Wingdings };

// The lexer: functions without state, shared by the reader and its table readers.
namespace RtfModule {

// Called just after a backslash: reads a control word (letters, an optional signed number, a
// space delimiter consumed) or a control symbol. A word without a number gives 1; a symbol
// other than "'" leaves `parameter` as it was; "'" gives the value of the two hex digits.
// The number is an optional leading minus and digits (a minus alone is 0), clamped to the
// 32-bit range; a minus after digits is not part of it. An escape cut off by the end of the
// input (a lone "\\", "\\'" with fewer than two digits) gives an empty word. `hasNumber`, when
// given, tells whether the word carried digits.
void RtfParseCommand(RtfInput &input, QString &word, int &parameter, bool *hasNumber = nullptr);
bool RtfIsAlpha(int c);
bool RtfIsNumeric(int c);
// "\bin" in any case: binary data of the word's number of bytes follows.
bool isBinaryWord(const QString &word);
// A name up to its ";" (consumed) or up to a "\", "{" or "}" (left), as raw bytes, untrimmed.
QByteArray RtfParseLabel(RtfInput &input);
// Reads and drops the rest of the open group through its closing brace; \bin data and escaped
// braces never count.
void RtfIgnoreGroup(RtfInput &input);
// Reads the rest of the open group through its closing brace as text, nested groups included:
// ASCII as it stands, other bytes (raw or escaped as \'hh) as U+F000 plus the byte, to be
// decoded in the font they are written in, \uN as its character (its fallback of one unit
// dropped), \{ \} \\ as the braces and the backslash; other words and \bin data are dropped.
QString RtfGroupText(RtfInput &input);
QString Hex2(int n);

} // namespace RtfModule
