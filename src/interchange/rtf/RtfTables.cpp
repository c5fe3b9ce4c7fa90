/*
 * Reads the colour, font, style and list tables of an RTF file and answers look-ups by the numbers
 * that the body text uses. The parsers start inside a group whose opening brace is already read
 * and consume through its closing brace, so nested groups they drop must be taken whole to keep
 * the depth right. Font entries live in parallel lists that grow together and are searched from
 * slot 1. List levels are decoded with the font table, so fonts have to be read before lists;
 * nextLabel in turn needs both the list table and the overrides. It also keeps running counters,
 * which makes its results depend on the order of calls.
 */
#include "src/interchange/rtf/RtfTables.h"

#include "src/interchange/rtf/RtfState.h"

#include "platform/core/TextEncoding.h"
#include "platform/graphics/InstalledFonts.h"

#include <QSet>

using namespace RtfModule;

bool RtfColor::parse(RtfInput &input)
{
    c.clear();
    int red = 0, green = 0, blue = 0;
    QString word;
    int parameter = 0;
    while (!input.atEnd()) {
        const int b = input.read();
        if (b == '{') {
            RtfIgnoreGroup(input);
        } else if (b == '}') {
            // The closing brace stores the current components too, so a last colour without its
            // semicolon is kept.
            c.push_back(RGB(red, green, blue));
            return true;
        } else if (b == ';') {
            // The semicolon that opens a usual table fills slot 0, so the first real colour lands
            // in slot 1, the number \cf1 asks for.
            c.push_back(RGB(red, green, blue));
        } else if (b == '\\') {
            RtfParseCommand(input, word, parameter);
            if (word == u"red")
                red = parameter;
            else if (word == u"green")
                green = parameter;
            else if (word == u"blue")
                blue = parameter;
        }
    }
    return true;
}

Color RtfColor::getcolor(int index) const
{
    // Slot 0 and numbers outside the table give black.
    if (index >= 1 && index <= count())
        return c[index];
    return Color(0, 0, 0);
}

int RtfColor::getid(Color color) const
{
    // With duplicate colours the lowest number wins; 0 means the colour is not in the table.
    for (int i = 1; i <= count(); ++i)
        if (c[i] == color)
            return i;
    return 0;
}

QString RtfColor::getstring() const
{
    // The semicolon straight after the word is the empty slot 0; without it a reader would number
    // the colours one too low.
    QString s = QStringLiteral("{\\colortbl;");
    for (int i = 1; i <= count(); ++i)
        s += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c[i].Red).arg(c[i].Green).arg(c[i].Blue);
    return s + u'}';
}

namespace {

// The encoding of a font entry's escaped bytes: its own \cpg or \fcharset, else the document's.
TextEncoding entryEncoding(int charset, int codePage, int documentEncoding)
{
    // \cpg goes before \fcharset. A code page without a text-encoding code gives -1 and falls
    // through to the charset, then to the document's encoding.
    int code = codePage >= 0 ? RtfState::codeForCodePage(codePage) : -1;
    if (code < 0 && charset >= 0)
        code = RtfState::codeForCharset(charset);
    // A code that this system cannot convert ends in Windows Latin 1, so a name always has some
    // decoder.
    if (const auto enc = RtfState::textEncodingFor(code >= 0 ? code : documentEncoding))
        return *enc;
    return Encodings::WindowsLatin1;
}

} // namespace

// Accepts entries in their own braces, "{\f0 Times;}", as well as bare ones directly in the table,
// since \f opens an entry at either depth. A name is finished by its semicolon, by the closing
// brace or by the next \f, whichever comes first. False means the input ended before the table's
// closing brace.
bool RtfFont::parse(RtfInput &input, int documentEncoding)
{
    // An entry's name is its text at the entry's own level, up to its ";": nested groups
    // ({\*\falt ...}, {\*\panose ...}) are dropped whole and never replace it. Escaped bytes
    // are collected and decoded in the entry's charset so double-byte names come out whole.
    int depth = 1;
    // Slot 0 takes whatever comes before the first \f; the checks for current > 0 keep it from
    // being finished as a name.
    int current = 0;
    bool nameDone = false;
    QByteArray bytes;
    QString word;
    int parameter = 0;
    bool hasNumber = false;
    int unicodeSkip = 1;
    auto flush = [&] {
        // Decodes with the charset known at this moment, so it has to run before the charset, the
        // code page or the current entry changes.
        if (!bytes.isEmpty()) {
            name[current] += entryEncoding(charset[current], codepage[current], documentEncoding).decode(bytes);
            bytes.clear();
        }
    };
    auto finishName = [&] {
        flush();
        name[current] = name[current].trimmed();
        nameDone = true;
        // A new name can change what getfont answers, so cached answers go.
        resolved_.clear();
    };
    while (true) {
        if (input.atEnd()) {
            flush();
            return false;
        }
        const int b = input.read();
        if (b == '{') {
            if (++depth > 2) {
                RtfIgnoreGroup(input);
                // RtfIgnoreGroup has already consumed the closing brace, so the depth returns to
                // the entry's.
                depth = 2;
            }
        } else if (b == '}') {
            // Covers an entry that closes without a semicolon.
            if (!nameDone && current > 0)
                finishName();
            if (--depth == 0)
                return true;
        } else if (b == '\\') {
            RtfParseCommand(input, word, parameter, &hasNumber);
            if (word == u"f") {
                if (!nameDone && current > 0)
                    finishName();
                // The five lists below must grow together, as one index serves them all.
                resolved_.clear();
                id.push_back(parameter);
                // -1 means not given, which encodingFor treats differently from an explicit
                // charset 0.
                charset.push_back(-1);
                codepage.push_back(-1);
                family.append(QString());
                name.append(QString());
                current = count();
                nameDone = false;
            } else if (word == u"fcharset") {
                flush();
                charset[current] = parameter;
            } else if (word == u"cpg") {
                flush();
                codepage[current] = parameter;
            } else if (word == u"froman" || word == u"fswiss" || word == u"fmodern"
                       || word == u"fscript" || word == u"fdecor" || word == u"ftech"
                       || word == u"fnil") {
                family[current] = word;
            } else if (word == u"uc") {
                unicodeSkip = std::max(0, parameter);
            } else if (nameDone) {
                // Words after the ";" of an entry carry no name.
            } else if (word == u"'") {
                bytes += char(parameter);
            } else if (word == u"u" && hasNumber) {
                // Bytes collected so far stand before this character, so they are decoded first to
                // keep the order.
                flush();
                name[current] += RtfState::DecodeUnicode(parameter);
                // The fallback: unicodeSkip bytes or escapes, never past the name's end.
                for (int n = 0; n < unicodeSkip && !input.atEnd(); ++n) {
                    const int f = input.read();
                    if (f == ';' || f == '{' || f == '}') {
                        // The delimiter is put back for the main loop, which needs it to end the
                        // name or count the depth.
                        input.back();
                        break;
                    }
                    // A whole escape such as \'e9 counts as one fallback unit.
                    if (f == '\\')
                        RtfParseCommand(input, word, parameter);
                }
            } else if (word == u"{" || word == u"}" || word == u"\\") {
                bytes += word.toLatin1();
            }
        } else if (b != '\r' && b != '\n') {
            if (nameDone)
                continue;
            if (b == ';') {
                finishName();
                continue;
            }
            bytes += char(b);
        }
    }
}

int RtfFont::entryFor(int number) const
{
    // If a number is defined twice, the first entry answers.
    for (int i = 1; i <= count(); ++i)
        if (id[i] == number)
            return i;
    return -1;
}

namespace {

bool installed(const QString &fontName)
{
    // Walks the whole list of installed fonts, which is why getfont caches its answers.
    const int n = InstalledFonts::FontCount();
    for (int i = 0; i < n; ++i)
        if (InstalledFonts::Font(i).compare(fontName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString substituteFor(const QString &family)
{
    if (family == u"froman")
        return QStringLiteral("Times");
    if (family == u"fswiss")
        return QStringLiteral("Helvetica");
    if (family == u"fmodern")
        return QStringLiteral("Courier");
    if (family == u"fscript")
        return QStringLiteral("Script");
    if (family == u"fdecor")
        return QStringLiteral("Zapf Chancery");
    if (family == u"ftech")
        return QStringLiteral("Symbol");
    // Takes \fnil, an entry without a family word and anything unknown.
    return QStringLiteral("Geneva");
}

} // namespace

QString RtfFont::getfont(int number) const
{
    // Resolved once per font number. Code that changes a name or adds an entry has to clear
    // resolved_, as parse and addfont do, or stale fonts stay in use.
    auto it = resolved_.constFind(number);
    if (it == resolved_.constEnd())
        it = resolved_.insert(number, resolve(number));
    return *it;
}

QString RtfFont::resolve(int number) const
{
    const int i = entryFor(number);
    if (i < 0)
        return QStringLiteral("System");
    if (installed(name[i]))
        return name[i];
    const QString substitute = substituteFor(family[i]);
    return installed(substitute) ? substitute : QStringLiteral("System");
}

int RtfFont::getcharset(int number) const
{
    const int i = entryFor(number);
    // 0 for an unknown number, but -1 for a known entry that gave no \fcharset.
    return i < 0 ? 0 : charset[i];
}

int RtfFont::encodingFor(int number, int documentEncoding) const
{
    const int i = entryFor(number);
    if (i < 0)
        return documentEncoding;
    // Same precedence as for the names: a usable code page beats the charset.
    if (codepage[i] >= 0) {
        const int code = RtfState::codeForCodePage(codepage[i]);
        if (code >= 0)
            return code;
    }
    if (charset[i] < 0)
        return documentEncoding;
    // In a Mac Roman document, charset 0 does not switch the font's bytes to a Windows code page.
    if (charset[i] == 0 && documentEncoding == 0)
        return 0;
    // Can be -1 for an unknown charset; the caller then keeps the encoding it has, as
    // decodedInFont does.
    return RtfState::codeForCharset(charset[i]);
}

RtfSymbols RtfFont::symbolsNamed(const QString &fontName)
{
    // A prefix match, so a numbered variant such as "Wingdings 2" uses the same table, while
    // Symbol has to match in full.
    if (fontName.startsWith(u"Wingdings", Qt::CaseInsensitive))
        return RtfSymbols::Wingdings;
    if (fontName.compare(u"Symbol", Qt::CaseInsensitive) == 0)
        return RtfSymbols::Symbol;
    return RtfSymbols::None;
}

RtfSymbols RtfFont::symbolsOf(int number) const
{
    const int i = entryFor(number);
    if (i < 0)
        return RtfSymbols::None;
    // The name goes before the charset: a Wingdings font usually carries \fcharset2 as well and
    // would otherwise be read through the Symbol table.
    const RtfSymbols named = symbolsNamed(name[i]);
    if (named != RtfSymbols::None)
        return named;
    return charset[i] == 2 ? RtfSymbols::Symbol : RtfSymbols::None;
}

QString RtfFont::symbolText(RtfSymbols symbols, QByteArrayView codes, bool unknownAsBullet)
{
    struct Shown {
        unsigned char code;
        char16_t character;
    };
    static constexpr Shown kSymbol[] = {{0xB7, 0x2022}, {0xA7, 0x2663}, {0xA8, 0x2666}, {0xA9, 0x2665},
                                        {0xAA, 0x2660}, {0xAE, 0x2192}, {0xD8, 0x00AC}, {0xE0, 0x25CA}};
    static constexpr Shown kWingdings[] = {
        {0x4A, 0x263A}, {0x4B, 0x2610}, {0x4C, 0x2639}, {0x6C, 0x25CF}, {0x6D, 0x274D}, {0x6E, 0x25A0},
        {0x6F, 0x25A1}, {0x70, 0x25FB}, {0x71, 0x2751}, {0x72, 0x2752}, {0x73, 0x2B27}, {0x74, 0x29EB},
        {0x75, 0x25C6}, {0x76, 0x2756}, {0x77, 0x2B25}, {0x9E, 0x00B7}, {0x9F, 0x2022}, {0xA1, 0x25CB},
        {0xA7, 0x25AA}, {0xA8, 0x25FB}, {0xD8, 0x27A2}, {0xE0, 0x2192}, {0xE8, 0x2794}, {0xFB, 0x2717},
        {0xFC, 0x2713}, {0xFD, 0x2612}, {0xFE, 0x2611}};
    QString out;
    out.reserve(codes.size());
    for (const char b : codes) {
        const auto code = static_cast<unsigned char>(b);
        // 0 marks a code without an entry; no table maps to 0.
        char16_t shown = 0;
        auto look = [&](const auto &table) {
            for (const Shown &entry : table)
                if (entry.code == code)
                    shown = entry.character;
        };
        if (symbols == RtfSymbols::Wingdings)
            look(kWingdings);
        else if (symbols == RtfSymbols::Symbol)
            look(kSymbol);
        if (shown)
            out += QChar(shown);
        else if (unknownAsBullet && symbols != RtfSymbols::None)
            out += QChar(0x2022);
        else
            out += Encodings::WindowsLatin1.decode(QByteArray(1, b));
    }
    return out;
}

int RtfFont::getid(const QString &fontName) const
{
    // Gives the \f number, not the slot. 0 means not found, a number addfont does not hand out
    // because it counts from 1.
    for (int i = 1; i <= count(); ++i)
        if (name[i].compare(fontName, Qt::CaseInsensitive) == 0)
            return id[i];
    return 0;
}

void RtfFont::addfont(const QString &fontName)
{
    resolved_.clear();
    // count() is read before the list grows, so the new entry's number equals its slot.
    id.push_back(count() + 1);
    name.append(fontName);
    // Charset 0 makes getstring leave out \fcharset.
    charset.push_back(0);
    codepage.push_back(-1);
    QString f = QStringLiteral("fnil");
    if (fontName.compare(u"Times", Qt::CaseInsensitive) == 0)
        f = QStringLiteral("froman");
    else if (fontName.compare(u"Helvetica", Qt::CaseInsensitive) == 0)
        f = QStringLiteral("fswiss");
    else if (fontName.compare(u"Courier", Qt::CaseInsensitive) == 0)
        f = QStringLiteral("fmodern");
    family.append(f);
}

QString RtfFont::getstring() const
{
    QString s = QStringLiteral("{\\fonttbl");
    for (int i = 1; i <= count(); ++i) {
        s += QStringLiteral("{\\f") + QString::number(id[i]);
        // Leaves out both 0 and the -1 of an entry that gave none. After addfont("Times") on an
        // empty table the result is {\fonttbl{\f1\froman Times;}}.
        if (charset[i] > 0)
            s += QStringLiteral("\\fcharset") + QString::number(charset[i]);
        if (!family[i].isEmpty())
            s += u'\\' + family[i];
        s += u' ' + name[i] + QStringLiteral(";}");
    }
    return s + u'}';
}

// Reads one style entry through its closing brace. Words that are not handled by name go into
// commands, with their numbers at the same index in parameters; formatting lists the indexes of
// those that change the look. "\s1\b\fs28" gives id 1, commands b and fs, parameters whose second
// value is 28, and formatting 0 and 1.
void RtfStylesheet::Parse(RtfInput &input)
{
    int depth = 1;
    QString word;
    int parameter = 0;
    QByteArray labelBytes;
    while (!input.atEnd() && depth > 0) {
        const int b = input.read();
        if (b == '{') {
            ++depth;
        } else if (b == '}') {
            --depth;
        } else if (b == '\\') {
            RtfParseCommand(input, word, parameter);
            if (word == u"s") {
                id = parameter;
            } else if (word == u"sbasedon") {
                sbasedon = parameter;
            } else if (word == u"snext") {
                snext = parameter;
            } else if (word == u"*") {
                // A character style's entry opens with "\*\cs N"; any other marked group is skipped.
                const int next = input.read();
                if (next == '\\') {
                    RtfParseCommand(input, word, parameter);
                    // Accepted at the entry's own level alone; a marked group nested deeper is
                    // skipped even if it opens with \cs.
                    if (depth == 1 && word == u"cs") {
                        cs = parameter;
                        continue;
                    }
                } else if (next >= 0) {
                    // The character may be a brace, which RtfIgnoreGroup has to see to find the
                    // group's end.
                    input.back();
                }
                RtfIgnoreGroup(input);
                // The skipped group's closing brace is consumed, so its level is closed here; at
                // depth 1 this ends the entry.
                --depth;
            } else if (word == u"'") {
                labelBytes += char(parameter);
            } else if (word.size() == 1 && !RtfIsAlpha(word[0].unicode())) {
                // \{ \} \\ are part of the name; other symbols carry no text here.
                if (word == u"{" || word == u"}" || word == u"\\")
                    labelBytes += word.toLatin1();
            } else {
                // The index is taken before the append, so it is the position the word is about to
                // get.
                if (isFormattingWord(word))
                    formatting.push_back(int(commands.size()));
                commands.append(word);
                parameters.push_back(parameter);
            }
        } else if (b != ' ' && b != '\r' && b != '\n') {
            // The first character belongs to the label, so it is put back for RtfParseLabel.
            input.back();
            labelBytes += RtfParseLabel(input);
        }
    }
    // The name's parts arrive as plain text, \' escapes and escaped braces; as bytes they keep
    // their order and are decoded together.
    label = Encodings::WindowsLatin1.decode(labelBytes);
}

bool RtfStylesheet::isFormattingWord(const QString &word)
{
    // Every paragraph of a styled file applies its style's words: looked up, not compared in turn.
    static const QSet<QString> words = {
        QStringLiteral("plain"), QStringLiteral("b"), QStringLiteral("i"), QStringLiteral("ul"),
        QStringLiteral("uld"), QStringLiteral("uldb"), QStringLiteral("ulw"),
        QStringLiteral("ulnone"), QStringLiteral("outl"), QStringLiteral("shad"),
        QStringLiteral("caps"), QStringLiteral("smcaps"), QStringLiteral("scaps"),
        QStringLiteral("fs"), QStringLiteral("expnd"), QStringLiteral("f"), QStringLiteral("cf"),
        QStringLiteral("cb"), QStringLiteral("pard"), QStringLiteral("ql"), QStringLiteral("qc"),
        QStringLiteral("qr"), QStringLiteral("qj"), QStringLiteral("dbch"), QStringLiteral("loch"),
        QStringLiteral("hich"), QStringLiteral("ab"), QStringLiteral("ai"), QStringLiteral("afs"),
        QStringLiteral("af"),
    };
    // The set is all lower case; the first look-up spares the usual word a lower-case copy.
    return words.contains(word) || words.contains(word.toLower());
}

namespace {

// Bytes of a level's text wait as U+F000 + byte until the level's font is known (its \f may come
// after the text); a symbol font's bytes arrive as those code points through \u as well.
constexpr char16_t kLevelByte = 0xF000;

// One {\leveltext ...} group after its opening brace, through its closing brace: its first unit
// is the length, the rest the text, ended by ";".
QString readLevelText(RtfInput &input)
{
    // In the result, units below 9 are level numbers that nextLabel replaces with counters; other
    // escaped bytes are held as U+F000 plus the byte. "\'02\'00.;" drops the length 2 and gives
    // U+0000 followed by ".", which prints as "3." when level 0 stands at 3.
    QString text;
    QByteArray bytes;
    bool lengthRead = false;
    int unicodeSkip = 1;
    QString word;
    int parameter = 0;
    bool hasNumber = false;
    auto flush = [&] {
        if (bytes.isEmpty())
            return;
        for (char b : std::as_const(bytes)) {
            const unsigned char u = static_cast<unsigned char>(b);
            text += QChar(char16_t(u < 9 ? u : kLevelByte + u));
        }
        bytes.clear();
    };
    auto unit = [&](QChar c) {
        // Whatever form the first unit takes, it is the length and not text. Its value goes
        // unused, because the semicolon ends the text.
        if (!lengthRead) {
            lengthRead = true;
            return;
        }
        text += c;
    };
    int depth = 1;
    bool ended = false;
    while (!input.atEnd()) {
        const int c = input.read();
        if (c == '{') {
            RtfIgnoreGroup(input);
        } else if (c == '}') {
            if (--depth == 0)
                break;
        } else if (ended || c == '\r' || c == '\n') {
            continue;
        } else if (c == ';') {
            ended = true;
        } else if (c == '\\') {
            RtfParseCommand(input, word, parameter, &hasNumber);
            if (word == u"'") {
                if (!lengthRead)
                    lengthRead = true;
                else
                    bytes += char(parameter);
            } else if (word == u"u" && hasNumber) {
                flush();
                // Numbers above 32767 are written as negatives: -3913 + 65536 = 61623 = U+F0B7,
                // the same form a held byte 0xB7 has.
                unit(QChar(char16_t(parameter < 0 ? parameter + 65536 : parameter)));
                for (int n = 0; n < unicodeSkip && !input.atEnd(); ++n) {
                    const int f = input.read();
                    if (f == ';' || f == '{' || f == '}') {
                        input.back();
                        break;
                    }
                    if (f == '\\')
                        RtfParseCommand(input, word, parameter);
                }
            } else if (word == u"uc") {
                unicodeSkip = std::max(0, parameter);
            } else if (isBinaryWord(word)) {
                // Raw data may contain brace bytes that would upset the depth.
                input.skip(parameter);
            }
        } else {
            flush();
            unit(QChar(char16_t(c)));
        }
        if (c != '\\')
            flush();
    }
    flush();
    return text;
}

} // namespace

QString decodedInFont(const QString &text, const RtfFont *fonts, int font, int documentEncoding)
{
    // Without a font table or a font number the bytes are read in the document's encoding.
    const RtfSymbols symbols = fonts && font >= 0 ? fonts->symbolsOf(font) : RtfSymbols::None;
    const int code = fonts && font >= 0 ? fonts->encodingFor(font, documentEncoding) : documentEncoding;
    const TextEncoding encoding =
        RtfState::textEncodingFor(code >= 0 ? code : documentEncoding).value_or(Encodings::WindowsLatin1);
    QString out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Outside the held range are real characters and the level numbers below 9; both pass
        // unchanged, so nextLabel still finds its placeholders.
        if (u < kLevelByte || u > kLevelByte + 0xFF)
            out += c;
        else if (symbols != RtfSymbols::None)
            out += RtfFont::symbolText(symbols, QByteArray(1, char(u - kLevelByte)), true);
        else
            out += encoding.decode(QByteArray(1, char(u - kLevelByte)));
    }
    return out;
}

namespace {

QString roman(int n, bool upper)
{
    static const struct {
        int value;
        const char *digits;
    } table[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
                 {40, "xl"}, {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"}};
    QString out;
    // Takes the largest value that still fits, over and over; the pairs such as 9 and 4 are
    // entries of their own, so 14 gives x then iv. Zero and negative numbers give an empty string.
    for (const auto &entry : table)
        for (; n >= entry.value; n -= entry.value)
            out += QLatin1StringView(entry.digits);
    return upper ? out.toUpper() : out;
}

QString letters(int n, bool upper)
{
    // a .. z, then aa .. zz, as word processors count on.
    if (n < 1)
        return QString();
    // 28 gives (28 - 1) % 26 = 1, the letter b, repeated 27 / 26 + 1 = 2 times: "bb".
    const QChar letter(char16_t((upper ? 'A' : 'a') + (n - 1) % 26));
    return QString((n - 1) / 26 + 1, letter);
}

} // namespace

QString numberText(int format, int n)
{
    switch (format) {
    case 1: return roman(n, true);
    case 2: return roman(n, false);
    case 3: return letters(n, true);
    case 4: return letters(n, false);
    // Pads to two digits: 7 becomes 07, 12 stays 12.
    case 22: return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
    case 23:
    // No number is printed, so a level in these formats shows just its literal text.
    case 255: return QString();
    default: return QString::number(n);
    }
}

void RtfLists::parseTable(RtfInput &input, const RtfFont *fonts, int documentEncoding)
{
    // Depth 1: the table's group; 2: a list's; 3: a level's.
    int depth = 1;
    std::vector<Level> levels;
    Level level;
    int levelFont = -1;
    int listId = 0;
    QString word;
    int parameter = 0;
    while (!input.atEnd()) {
        const int c = input.read();
        if (c == '{') {
            if (input.atEnd())
                break;
            const int next = input.read();
            if (next != '\\') {
                // Put back because it may be a brace that RtfIgnoreGroup must count.
                input.back();
                RtfIgnoreGroup(input);
                continue;
            }
            RtfParseCommand(input, word, parameter);
            // Depth grows just for the groups recognised at their proper place; others are
            // swallowed whole, so a closing brace seen by this loop belongs to a table, list or
            // level.
            if (depth == 1 && word == u"list") {
                depth = 2;
                levels.clear();
                listId = 0;
            } else if (depth == 2 && word == u"listlevel") {
                depth = 3;
                level = Level();
                levelFont = -1;
            } else if (depth == 3 && word == u"leveltext") {
                // Consumes the group's closing brace as well, so the depth stays at 3.
                level.text = readLevelText(input);
            } else {
                RtfIgnoreGroup(input);
            }
        } else if (c == '}') {
            if (depth == 3) {
                // Decoded as the level closes, when its \f has been seen wherever it stood.
                level.text = decodedInFont(level.text, fonts, levelFont, documentEncoding);
                levels.push_back(level);
            } else if (depth == 2) {
                // Stored at the list's end because \listid may follow the levels; a repeated id
                // replaces the earlier list.
                lists_[listId] = levels;
            }
            if (--depth == 0)
                return;
        } else if (c == '\\') {
            RtfParseCommand(input, word, parameter);
            if (isBinaryWord(word))
                input.skip(parameter);
            else if (depth == 2 && word == u"listid")
                listId = parameter;
            else if (depth == 3 && (word == u"levelnfc" || word == u"levelnfcn"))
                level.format = parameter;
            else if (depth == 3 && word == u"levelstartat")
                level.startAt = parameter;
            else if (depth == 3 && word == u"levelfollow")
                level.follow = parameter;
            else if (depth == 3 && word == u"f")
                levelFont = parameter;
        }
    }
}

void RtfLists::parseOverrides(RtfInput &input)
{
    // Depth 2 is one override entry, linking its \ls number to a \listid. Groups nested inside an
    // entry are dropped, so level-specific overrides have no effect.
    int depth = 1;
    int listId = 0;
    int ls = -1;
    QString word;
    int parameter = 0;
    while (!input.atEnd()) {
        const int c = input.read();
        if (c == '{') {
            if (++depth > 2) {
                RtfIgnoreGroup(input);
                --depth;
            } else {
                // Cleared per entry so that none inherits its neighbour's numbers; an entry
                // without \ls keeps -1 and is not stored.
                listId = 0;
                ls = -1;
            }
        } else if (c == '}') {
            if (depth == 2 && ls >= 0)
                overrides_[ls] = listId;
            if (--depth == 0)
                return;
        } else if (c == '\\') {
            RtfParseCommand(input, word, parameter);
            if (isBinaryWord(word))
                input.skip(parameter);
            else if (depth == 2 && word == u"listid")
                listId = parameter;
            else if (depth == 2 && word == u"ls")
                ls = parameter;
        }
    }
}

// Gives the label of the next paragraph and advances the counters, so it has to be called once per
// numbered paragraph, in document order. With decimal levels starting at 1 and texts "level 0."
// and "level 0.level 1", calls at levels 0, 0, 1, 0, 1 give 1., 2., 2.1, 3. and 3.1, before the
// character that follows.
QString RtfLists::nextLabel(int ls, int level)
{
    const auto over = overrides_.find(ls);
    if (over == overrides_.end())
        return QString();
    const auto list = lists_.find(over->second);
    if (list == lists_.end() || list->second.empty())
        return QString();
    const std::vector<Level> &levels = list->second;
    // The counters have nine slots, so a level outside 0 to 8 would index past them.
    level = std::clamp(level, 0, 8);
    if (level >= int(levels.size())) {
        // A level the list does not describe: the bullets word processors give a list's levels.
        static const char16_t bullets[] = {0x2022, 0x25E6, 0x25AA};
        return QString(QChar(bullets[level % 3])) + u'\t';
    }
    // Counters belong to the override, not the list: two \ls numbers that share a list count
    // separately.
    std::array<int, 9> &counts = counts_.try_emplace(ls, std::array<int, 9>{}).first->second;
    // A count of 0 means the level has not started, so it takes its start value; otherwise it
    // moves on by one.
    counts[level] = counts[level] > 0 ? counts[level] + 1 : std::max(levels[level].startAt, 0);
    // A paragraph at this level makes the deeper ones start over.
    for (int deeper = level + 1; deeper < 9; ++deeper)
        counts[deeper] = 0;
    QString label;
    for (QChar c : levels[level].text) {
        const int n = c.unicode();
        // A parent level that has had no paragraph shows its start value without being counted: a
        // list opening at level 1 can print 1.1, and the first level 0 paragraph after it is still
        // 1. Placeholders for levels that the list lacks print nothing.
        if (n < 9 && n < int(levels.size()))
            label += numberText(levels[n].format, counts[n] > 0 ? counts[n] : levels[n].startAt);
        else if (n >= 9)
            label += c;
    }
    // A level without visible text gets no space or tab either.
    if (label.isEmpty())
        return label;
    switch (levels[level].follow) {
    case 1: return label + u' ';
    case 2: return label;
    default: return label + u'\t';
    }
}
