#include "src/shared/ResourceText.h"

#include <QFile>
#include <QHash>

namespace ResourceText {

namespace {
QHash<int, QString> &cache()
{
    static QHash<int, QString> c;
    return c;
}
} // namespace

QString text(int number)
{
    auto &c = cache();
    if (auto it = c.constFind(number); it != c.constEnd())
        return *it;
    QFile f(QStringLiteral(":/text/%1.txt").arg(number));
    QString t;
    if (f.open(QIODevice::ReadOnly))
        t = QString::fromUtf8(f.readAll());
    c.insert(number, t);
    return t;
}

} // namespace ResourceText
