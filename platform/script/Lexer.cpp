/*
 * Cuts source text into tokens in one left-to-right pass, choosing a reader by the character at
 * pos. A reader starts on its first character and leaves pos just behind what it consumed; those
 * for numbers, strings, words and punctuation note tokenLine first, and push() stamps it on the
 * token. Line ends become Newline tokens. An error leaves as a thrown CompileError carrying the
 * current line, and no tokens are returned.
 */
#include "platform/script/Lexer.h"

#include <cmath>

namespace Script {

namespace {

bool isWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
bool isLineEnd(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

class Lexer {
public:
    explicit Lexer(const QString &s) : src(s) {}

    std::vector<Token> run()
    {
        while (pos < src.size()) {
            const QChar c = src[pos];
            if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0xA0)) {
                ++pos;
            } else if (isLineEnd(c)) {
                newline();
            } else if (c == QLatin1Char('\'') || (c == QLatin1Char('/') && peek(1) == QLatin1Char('/'))) {
                skipToLineEnd();
            } else if (c.isDigit() || (c == QLatin1Char('.') && peek(1).isDigit())) {
                // A dot starts a number only when a digit follows, so ".5" is a number while the
                // dot in "a.b" is punctuation.
                number();
            } else if (c == QLatin1Char('"')) {
                string();
            } else if (c == QLatin1Char('&')) {
                ampersand();
            } else if (isWordStart(c)) {
                word();
            } else {
                punct();
            }
        }
        newline();
        Token end;
        end.type = TokenType::End;
        end.line = line;
        tokens.push_back(end);
        return std::move(tokens);
    }

private:
    // Past the end a null character comes back, which matches none of the characters tested for,
    // so callers need no length check.
    QChar peek(int ahead) const
    {
        const qsizetype p = pos + ahead;
        return p < src.size() ? src[p] : QChar();
    }

    [[noreturn]] void fail(int number, const QString &message) { throw CompileError{number, line, message}; }

    void push(Token t)
    {
        t.line = tokenLine;
        tokens.push_back(std::move(t));
    }

    void newline()
    {
        if (pos < src.size()) {
            // A carriage return with a line feed is one line end; without this step each such pair
            // would count as two lines.
            if (src[pos] == QLatin1Char('\r') && peek(1) == QLatin1Char('\n'))
                ++pos;
            ++pos;
        }
        // Blank and comment-only lines add no token, so there is no Newline at the start and never
        // two in a row.
        if (!tokens.empty() && tokens.back().type != TokenType::Newline) {
            Token t;
            t.type = TokenType::Newline;
            t.line = line;
            tokens.push_back(t);
        }
        ++line;
    }

    void skipToLineEnd()
    {
        while (pos < src.size() && !isLineEnd(src[pos]))
            ++pos;
    }

    void number()
    {
        tokenLine = line;
        const qsizetype start = pos;
        bool real = false;
        while (pos < src.size() && src[pos].isDigit())
            ++pos;
        if (pos < src.size() && src[pos] == QLatin1Char('.') && peek(1).isDigit()) {
            real = true;
            ++pos;
            while (pos < src.size() && src[pos].isDigit())
                ++pos;
        }
        // The exponent is explored through p and accepted only if it has a digit. In "2e+" pos
        // stays on the "e", and the check for a word start below rejects the number.
        if (pos < src.size() && (src[pos] == QLatin1Char('e') || src[pos] == QLatin1Char('E'))) {
            qsizetype p = pos + 1;
            if (p < src.size() && (src[p] == QLatin1Char('+') || src[p] == QLatin1Char('-')))
                ++p;
            if (p < src.size() && src[p].isDigit()) {
                real = true;
                pos = p;
                while (pos < src.size() && src[pos].isDigit())
                    ++pos;
            }
        }
        if (pos < src.size() && isWordStart(src[pos]))
            fail(InvalidNumber, QStringLiteral("Invalid number \"%1\"").arg(src.mid(start, pos - start + 1)));
        const QString text = src.mid(start, pos - start);
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            fail(InvalidNumber, QStringLiteral("Invalid number \"%1\"").arg(text));
        Token t;
        t.text = text;
        // Whole literals up to 2147483647 are Integer; 2147483648 is a Double, and so is "1.0". A
        // minus sign is a token of its own, so the value here is never negative.
        if (!real && v <= 2147483647.0) {
            t.type = TokenType::Integer;
            t.integer = qint32(v);
        } else {
            t.type = TokenType::Double;
            t.real = v;
        }
        push(t);
    }

    void string()
    {
        tokenLine = line;
        ++pos;
        QString text;
        for (;;) {
            if (pos >= src.size() || isLineEnd(src[pos]))
                fail(UnterminatedString, QStringLiteral("Text without closing quote"));
            if (src[pos] == QLatin1Char('"')) {
                // Two quotes in a row stand for one inside the text and do not end it: the literal
                // "a""b" yields a"b.
                if (peek(1) == QLatin1Char('"')) {
                    text += QLatin1Char('"');
                    pos += 2;
                    continue;
                }
                ++pos;
                break;
            }
            text += src[pos++];
        }
        Token t;
        t.type = TokenType::String;
        t.text = text;
        push(t);
    }

    // &hFF (hexadecimal), &b101 (binary), &o17 (octal), &cRRGGBB (colour).
    void ampersand()
    {
        tokenLine = line;
        const QChar kind = peek(1).toLower();
        // -1 marks a colour, whose digits are read in base 16 as for &h but whose number of digits
        // is checked as well; 0 marks an unknown letter.
        const int base = kind == QLatin1Char('h') ? 16 : kind == QLatin1Char('b') ? 2
            : kind == QLatin1Char('o') ? 8 : kind == QLatin1Char('c') ? -1 : 0;
        if (base == 0)
            fail(InvalidCharacter, QStringLiteral("Invalid character \"&\""));
        pos += 2;
        const qsizetype start = pos;
        quint64 value = 0;
        while (pos < src.size()) {
            const int d = hexDigit(src[pos]);
            if (d < 0 || d >= (base < 0 ? 16 : base))
                break;
            value = (value * quint64(base < 0 ? 16 : base) + quint64(d)) & 0xFFFFFFFFFFull;
            ++pos;
        }
        const qsizetype digits = pos - start;
        // A digit too high for the base ends the loop and is caught here: &b102 stops at the 2 and
        // fails instead of yielding two tokens.
        if (digits == 0 || (pos < src.size() && isWordChar(src[pos])))
            fail(InvalidNumber, QStringLiteral("Invalid number \"%1\"").arg(src.mid(start - 2, pos - start + 3)));
        Token t;
        t.text = src.mid(start - 2, pos - start + 2);
        if (base < 0) {
            if (digits != 6 && digits != 8)
                fail(InvalidNumber, QStringLiteral("A colour needs six hexadecimal digits: \"%1\"").arg(t.text));
            t.type = TokenType::Color;
            // With eight digits the last two are dropped: &c11223344 gives 0x112233.
            t.integer = qint32(digits == 8 ? (value >> 8) & 0xFFFFFF : value & 0xFFFFFF);
        } else {
            if (value > 0xFFFFFFFFull)
                fail(InvalidNumber, QStringLiteral("Number too large: \"%1\"").arg(t.text));
            t.type = TokenType::Integer;
            // Goes through the unsigned type so that all 32 bits can be written: &hFFFFFFFF
            // becomes -1.
            t.integer = qint32(quint32(value));
        }
        push(t);
    }

    void word()
    {
        tokenLine = line;
        const qsizetype start = pos;
        while (pos < src.size() && isWordChar(src[pos]))
            ++pos;
        const QString text = src.mid(start, pos - start);
        const QString lower = text.toLower();
        if (lower == QLatin1String("rem")) {
            skipToLineEnd();
            return;
        }
        // Only an underscore standing alone counts. In "a_" the loop above has already taken it as
        // part of the name.
        if (text == QLatin1String("_")) {
            // A continuation when only blanks or a comment follow on this line.
            qsizetype p = pos;
            while (p < src.size() && (src[p] == QLatin1Char(' ') || src[p] == QLatin1Char('\t')))
                ++p;
            const bool comment = p < src.size()
                && (src[p] == QLatin1Char('\'') || (src[p] == QLatin1Char('/') && p + 1 < src.size() && src[p + 1] == QLatin1Char('/')));
            if (p >= src.size() || isLineEnd(src[p]) || comment) {
                pos = p;
                skipToLineEnd();
                if (pos < src.size()) {
                    if (src[pos] == QLatin1Char('\r') && peek(1) == QLatin1Char('\n'))
                        ++pos;
                    ++pos;
                }
                // The line is counted but no Newline is pushed, so the statement goes on while
                // later tokens keep their true line numbers.
                ++line;
                return;
            }
        }
        Token t;
        t.type = TokenType::Word;
        t.text = text;
        t.lower = lower;
        push(t);
    }

    void punct()
    {
        tokenLine = line;
        // Tried before the single characters, or "<=" would come out as "<" and "=".
        static const char *const two[] = {"<>", "<=", ">="};
        for (const char *p : two) {
            if (src[pos] == QLatin1Char(p[0]) && peek(1) == QLatin1Char(p[1])) {
                Token t;
                t.type = TokenType::Punct;
                t.text = QString::fromLatin1(p);
                pos += 2;
                push(t);
                return;
            }
        }
        const QChar c = src[pos];
        if (QStringLiteral("()=<>+-*/\\^,.:").contains(c)) {
            Token t;
            t.type = TokenType::Punct;
            t.text = c;
            ++pos;
            push(t);
            return;
        }
        fail(InvalidCharacter, QStringLiteral("Invalid character \"%1\"").arg(c));
    }

    // A reference, so the source string must outlive the Lexer.
    const QString &src;
    qsizetype pos = 0;
    int line = 0;
    int tokenLine = 0;
    std::vector<Token> tokens;
};

} // namespace

std::vector<Token> tokenize(const QString &source) { return Lexer(source).run(); }

} // namespace Script
