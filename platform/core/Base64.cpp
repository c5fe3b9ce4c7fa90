#include "platform/core/Base64.h"

QString EncodeBase64(const QByteArray &bytes, int lineLength)
{
    const QByteArray encoded = bytes.toBase64();
    if (lineLength <= 0 || encoded.size() <= lineLength)
        return QString::fromLatin1(encoded);
    QString out;
    out.reserve(encoded.size() + encoded.size() / lineLength);
    for (qsizetype at = 0; at < encoded.size(); at += lineLength) {
        if (at > 0)
            out += QLatin1Char('\n');
        out += QLatin1StringView(encoded.constData() + at, qMin<qsizetype>(lineLength, encoded.size() - at));
    }
    return out;
}

QString EncodeBase64(const QString &text, int lineLength) { return EncodeBase64(text.toUtf8(), lineLength); }

namespace {

int sextet(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

} // namespace

QByteArray DecodeBase64(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() * 3 / 4);
    quint32 bits = 0;
    int count = 0;
    for (QChar ch : text) {
        if (ch == u'=')
            break;
        const int v = sextet(ch.unicode());
        if (v < 0)
            continue;
        bits = ((bits << 6) | quint32(v)) & 0xFFFFFF;
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += char((bits >> count) & 0xFF);
        }
    }
    return out;
}

QByteArray DecodeBase64(const QByteArray &text) { return DecodeBase64(QString::fromLatin1(text)); }
