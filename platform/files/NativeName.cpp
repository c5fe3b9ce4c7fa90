/*
 * Converts file names between the system's bytes and QString without losing any byte, and builds
 * listing, resolving and display on that. decode turns a byte b outside valid UTF-8 into the code
 * unit 0xDC00 + b, and encode turns it back, so a name read from a folder can be handed to the
 * system again unchanged. fromShown works the other way from display and lossy: it compares a
 * shown name with the shown forms of the entries really in the folder.
 */
#include "platform/files/NativeName.h"

#include <cstdlib>
#include <cstring>

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

namespace NativeName {

namespace {

// Bytes below 0x80 are valid UTF-8 by themselves, so escapes start at 0x80.
constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

bool isEscape(char16_t c) { return c >= kFirstEscape && c <= kLastEscape; }

// The length of the valid UTF-8 sequence at bytes[at], and its code point; 0 when the byte there
// starts none (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF, cut short).
int sequenceAt(const QByteArray &bytes, qsizetype at, char32_t *point)
{
    const auto byte = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t value = 0;
    // The smallest code point that needs this many bytes; a smaller result is an overlong form. E0
    // 80 80 gives 0, below 0x800, and is refused.
    char32_t least = 0;
    if (lead < 0x80) {
        *point = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    // Tested before the following bytes are read, so a sequence cut off by the end of the name is
    // never read past it.
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *point = value;
    return length;
}

} // namespace

QByteArray encode(const QString &name)
{
    bool escaped = false;
    for (const QChar c : name)
        escaped = escaped || isEscape(c.unicode());
    // Low halves of ordinary pairs can fall in the escape range too; such names take the longer
    // way below and come out the same.
    if (!escaped)
        return name.toUtf8();
    QByteArray bytes;
    bytes.reserve(name.size() * 3);
    qsizetype start = 0;
    // Runs one step past the end so that the text after the last escape is written as well.
    for (qsizetype i = 0; i <= name.size(); ++i) {
        // A low surrogate after a high one is half of a pair, not an escaped byte.
        const bool escape = i < name.size() && isEscape(name[i].unicode()) && (i == 0 || !name[i - 1].isHighSurrogate());
        if (i < name.size() && !escape)
            continue;
        bytes += QStringView(name).mid(start, i - start).toUtf8();
        if (i < name.size())
            bytes += char(name[i].unicode() - 0xDC00);
        start = i + 1;
    }
    return bytes;
}

QString decode(const QByteArray &bytes)
{
    QString name;
    name.reserve(bytes.size());
    // Start of the valid bytes not yet copied; they are converted as one run when an invalid byte
    // or the end is reached.
    qsizetype start = 0;
    qsizetype at = 0;
    while (at < bytes.size()) {
        char32_t point = 0;
        const int length = sequenceAt(bytes, at, &point);
        if (length > 0) {
            at += length;
            continue;
        }
        name += QString::fromUtf8(bytes.constData() + start, at - start);
        // Only one byte is escaped before decoding tries again. In "caf", E9, ".ovx" the E9
        // announces three bytes but "." cannot follow it, so E9 becomes U+DCE9 and ".ovx" stays
        // text.
        name += QChar(char16_t(0xDC00 + static_cast<unsigned char>(bytes[at])));
        start = ++at;
    }
    // An escape would have moved start to at least 1, so the whole name is valid.
    if (start == 0)
        return QString::fromUtf8(bytes);
    name += QString::fromUtf8(bytes.constData() + start, at - start);
    return name;
}

QString decode(const char *bytes)
{
    return decode(QByteArray(bytes));
}

QStringList namesIn(const QString &folder)
{
    QStringList names;
    DIR *dir = ::opendir(encode(folder).constData());
    if (!dir)
        return names;
    while (const struct dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.append(decode(entry->d_name));
    }
    ::closedir(dir);
    return names;
}

QString canonical(const QString &path)
{
    if (path.isEmpty())
        return QString();
    char *resolved = ::realpath(encode(path).constData(), nullptr);
    if (!resolved)
        return QString();
    const QString result = decode(resolved);
    // realpath allocated this buffer with malloc, so it is released with free once decoded.
    std::free(resolved);
    return result;
}

QString display(const QString &name)
{
    QString shown;
    shown.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // An escaped byte is at least 0x80, so its number has two hexadecimal digits without
        // padding.
        if (isEscape(c) && (i == 0 || !name[i - 1].isHighSurrogate()))
            shown += QStringLiteral("\\x") + QString::number(c - 0xDC00, 16).toUpper();
        else
            shown += name[i];
    }
    return shown;
}

QString lossy(const QString &name)
{
    return QFile::decodeName(encode(name));
}

namespace {

// lstat does not follow links, so a link whose target is missing still counts as a name that
// exists.
bool exists(const QString &path)
{
    struct stat st {};
    return ::lstat(encode(path).constData(), &st) == 0;
}

// The one name among names that shows as part, else the one Qt's conversion gives as part; empty
// when none or several do.
QString shownAs(const QString &part, const QStringList &names)
{
    // The lossy form is tried only when no name matches by display. Several matches end the search
    // at once, since picking one could name the wrong file.
    for (QString (*form)(const QString &) : {&display, &lossy}) {
        QString found;
        int count = 0;
        for (const QString &name : names) {
            // A name listed twice in a row among the matches, as one equal to the last found, is
            // not counted as a second candidate.
            if (form(name) == part && name != found) {
                found = name;
                ++count;
            }
        }
        if (count == 1)
            return found;
        if (count > 1)
            return QString();
    }
    return QString();
}

} // namespace

QString fromShown(const QString &path, const QString &proposal)
{
    if (!path.startsWith(QLatin1Char('/')))
        return path;
    const QStringList parts = path.split(QLatin1Char('/'));
    QString resolved;
    // The path starts with "/", so part 0 is empty and is skipped.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString &part = parts[i];
        const QString folder = resolved.isEmpty() ? QStringLiteral("/") : resolved;
        QString name = part;
        // Only a part holding what a byte that is not UTF-8 shows as can stand for another name.
        const bool mayStandForAnother = part.contains(QChar(QChar::ReplacementCharacter)) || part.contains(QStringLiteral("\\x"));
        // A part that exists exactly as written is kept, even if another entry would be shown the
        // same way.
        if (mayStandForAnother && !exists(resolved + QLatin1Char('/') + part)) {
            QStringList names = namesIn(folder);
            // The proposed name may belong to a file not made yet, so it joins the candidates, but
            // only for the last part.
            if (i == parts.size() - 1 && !proposal.isEmpty() && !names.contains(proposal))
                names.append(proposal);
            if (const QString found = shownAs(part, names); !found.isEmpty())
                name = found;
        }
        // Later parts are looked up under the name found here, not the one shown, or their folder
        // could not be opened.
        resolved += QLatin1Char('/') + name;
    }
    return resolved;
}

} // namespace NativeName
