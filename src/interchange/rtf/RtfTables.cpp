#include "src/interchange/rtf/RtfTables.h"

#include "src/interchange/rtf/RtfParser.h"
#include "src/interchange/rtf/RtfState.h"

#include "platform/core/TextEncoding.h"
#include "platform/graphics/InstalledFonts.h"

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
            c.push_back(RGB(red, green, blue));
            return true;
        } else if (b == ';') {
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
    if (index >= 1 && index <= count())
        return c[index];
    return Color(0, 0, 0);
}

int RtfColor::getid(Color color) const
{
    for (int i = 1; i <= count(); ++i)
        if (c[i] == color)
            return i;
    return 0;
}

QString RtfColor::getstring() const
{
    QString s = QStringLiteral("{\\colortbl;");
    for (int i = 1; i <= count(); ++i)
        s += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c[i].Red).arg(c[i].Green).arg(c[i].Blue);
    return s + u'}';
}

namespace {

// The encoding of a font entry's escaped bytes: its own \fcharset, else the document's.
TextEncoding entryEncoding(int charset, int documentEncoding)
{
    const int code = charset >= 0 ? RtfState::codeForCharset(charset) : -1;
    if (const auto enc = RtfState::textEncodingFor(code >= 0 ? code : documentEncoding))
        return *enc;
    return Encodings::WindowsLatin1;
}

} // namespace

bool RtfFont::parse(RtfInput &input, int documentEncoding)
{
    // An entry's name is its text at the entry's own level, up to its ";": nested groups
    // ({\*\falt ...}, {\*\panose ...}) are dropped whole and never replace it. Escaped bytes
    // are collected and decoded in the entry's charset so double-byte names come out whole.
    int depth = 1;
    int current = 0;
    bool nameDone = false;
    QByteArray bytes;
    QString word;
    int parameter = 0;
    bool hasNumber = false;
    int unicodeSkip = 1;
    auto flush = [&] {
        if (!bytes.isEmpty()) {
            name[current] += entryEncoding(charset[current], documentEncoding).decode(bytes);
            bytes.clear();
        }
    };
    auto finishName = [&] {
        flush();
        name[current] = name[current].trimmed();
        nameDone = true;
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
                depth = 2;
            }
        } else if (b == '}') {
            if (!nameDone && current > 0)
                finishName();
            if (--depth == 0)
                return true;
        } else if (b == '\\') {
            RtfParseCommand(input, word, parameter, &hasNumber);
            if (word == u"f") {
                if (!nameDone && current > 0)
                    finishName();
                resolved_.clear();
                id.push_back(parameter);
                charset.push_back(-1);
                family.append(QString());
                name.append(QString());
                current = count();
                nameDone = false;
            } else if (word == u"fcharset") {
                flush();
                charset[current] = parameter;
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
                flush();
                name[current] += RtfState::DecodeUnicode(parameter);
                // The fallback: unicodeSkip bytes or escapes, never past the name's end.
                for (int n = 0; n < unicodeSkip && !input.atEnd(); ++n) {
                    const int f = input.read();
                    if (f == ';' || f == '{' || f == '}') {
                        input.back();
                        break;
                    }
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
    for (int i = 1; i <= count(); ++i)
        if (id[i] == number)
            return i;
    return -1;
}

namespace {

bool installed(const QString &fontName)
{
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
    return QStringLiteral("Geneva");
}

} // namespace

QString RtfFont::getfont(int number) const
{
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
    return i < 0 ? 0 : charset[i];
}

int RtfFont::getid(const QString &fontName) const
{
    for (int i = 1; i <= count(); ++i)
        if (name[i].compare(fontName, Qt::CaseInsensitive) == 0)
            return id[i];
    return 0;
}

void RtfFont::addfont(const QString &fontName)
{
    resolved_.clear();
    id.push_back(count() + 1);
    name.append(fontName);
    charset.push_back(0);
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
        if (charset[i] > 0)
            s += QStringLiteral("\\fcharset") + QString::number(charset[i]);
        if (!family[i].isEmpty())
            s += u'\\' + family[i];
        s += u' ' + name[i] + QStringLiteral(";}");
    }
    return s + u'}';
}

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
                RtfIgnoreGroup(input);
                --depth;
            } else if (word == u"'") {
                labelBytes += char(parameter);
            } else if (word.size() == 1 && !RtfIsAlpha(word[0].unicode())) {
                // \{ \} \\ are part of the name; other symbols carry no text here.
                if (word == u"{" || word == u"}" || word == u"\\")
                    labelBytes += word.toLatin1();
            } else {
                commands.append(word);
                parameters.push_back(parameter);
            }
        } else if (b != ' ' && b != '\r' && b != '\n') {
            input.back();
            labelBytes += RtfParseLabel(input);
        }
    }
    label = Encodings::WindowsLatin1.decode(labelBytes);
}

bool RtfStylesheet::isFormattingWord(const QString &word)
{
    static const QStringList words = {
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
    return words.contains(word, Qt::CaseInsensitive);
}

void RtfStylesheet::Apply(RtfParser &parser) const
{
    for (qsizetype i = 0; i < commands.size(); ++i)
        if (isFormattingWord(commands[i]))
            parser.DoCommand(commands[i], parameters[i]);
}
