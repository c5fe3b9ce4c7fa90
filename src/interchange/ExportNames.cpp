#include "src/interchange/ExportNames.h"

#include <QStringList>

namespace ExportNames {

QString documentBaseName(const QString &title)
{
    static const QStringList endings = {QStringLiteral(".ovx"), QStringLiteral(".ov"), QStringLiteral(".ovl"),
                                        QStringLiteral(".oart")};
    for (const QString &e : endings)
        if (title.size() > e.size() && title.endsWith(e, Qt::CaseInsensitive))
            return title.chopped(e.size());
    return title;
}

QString fileName(const QString &base, const QString &ending)
{
    QString b = base.trimmed();
    for (QChar &c : b) {
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32 || c.unicode() == 127)
            c = u'_';
    }
    if (b.isEmpty())
        b = QStringLiteral("Untitled");
    if (b.startsWith(u'.'))
        b[0] = u'_';
    const qsizetype room = kLongestFileName - ending.toUtf8().size();
    while (b.toUtf8().size() > room) {
        b.chop(1);
        if (!b.isEmpty() && b.back().isHighSurrogate())
            b.chop(1);
    }
    return b + ending;
}

QString withLineFeeds(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace ExportNames
