/*
 * Translates type names to MIME names and back, and reads and writes QMimeData by type name. The
 * has, get and put functions all go through mimeTypesFor, so they agree on the names, while
 * typesIn goes the other way through macTypeFor.
 */
#include "platform/ui/clipboard/DataTypes.h"

#include <QMimeData>
#include <QUrl>

namespace DataTypes {
namespace {

const QString kPrivatePrefix = QStringLiteral("application/x-orvella-");

bool keptAsIs(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
        || c == '-' || c == '_';
}

} // namespace

QStringList mimeTypesFor(const QString &macType)
{
    if (macType == QLatin1String("TEXT"))
        return {QStringLiteral("text/plain")};
    if (macType == QLatin1String("RTF "))
        return {QStringLiteral("text/rtf"), QStringLiteral("application/rtf")};
    const QByteArray bytes = macType.toUtf8();
    QString encoded;
    // Works on UTF-8 bytes, so one character may give several escapes: "é" becomes %C3%A9. A "%"
    // in the name becomes %25, which keeps decoding unambiguous.
    for (char c : bytes) {
        if (keptAsIs(c))
            encoded += QLatin1Char(c);
        else
            encoded += QLatin1Char('%')
                + QStringLiteral("%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0')).toUpper();
    }
    return {kPrivatePrefix + encoded};
}

QString macTypeFor(const QString &mimeType)
{
    if (mimeType == QLatin1String("text/plain"))
        return QStringLiteral("TEXT");
    if (mimeType == QLatin1String("text/rtf") || mimeType == QLatin1String("application/rtf"))
        return QStringLiteral("RTF ");
    // Foreign formats give an empty type, which typesIn leaves out.
    if (!mimeType.startsWith(kPrivatePrefix))
        return {};
    return QUrl::fromPercentEncoding(mimeType.mid(kPrivatePrefix.size()).toLatin1());
}

bool has(const QMimeData &mime, const QString &macType)
{
    for (const QString &m : mimeTypesFor(macType))
        if (mime.hasFormat(m))
            return true;
    return false;
}

QByteArray get(const QMimeData &mime, const QString &macType)
{
    // The first format present wins, so text/rtf is preferred to application/rtf.
    for (const QString &m : mimeTypesFor(macType))
        if (mime.hasFormat(m))
            return mime.data(m);
    return {};
}

void put(QMimeData &mime, const QString &macType, const QByteArray &data)
{
    // Stores the same bytes under each name, so RTF goes in twice.
    for (const QString &m : mimeTypesFor(macType))
        mime.setData(m, data);
}

QStringList typesIn(const QMimeData &mime)
{
    QStringList out;
    for (const QString &format : mime.formats()) {
        const QString type = macTypeFor(format);
        // Both RTF formats map to "RTF ", which is listed once.
        if (!type.isEmpty() && !out.contains(type))
            out << type;
    }
    return out;
}

} // namespace DataTypes
