#include "src/shared/StringUtils.h"

#include "platform/core/Strings.h"

namespace StringUtils {

QString Reverse(const QString &text)
{
    if (text.size() < 2)
        return text;
    QString out(text.size(), Qt::Uninitialized);
    qsizetype write = text.size();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size()
                          && text.at(i + 1).isLowSurrogate();
        const qsizetype n = pair ? 2 : 1;
        write -= n;
        for (qsizetype k = 0; k < n; ++k)
            out[write + k] = text.at(i + k);
        i += n - 1;
    }
    return out;
}

int InStrReverse(int start, const QString &source, const QString &find)
{
    const int n = int(source.size());
    if (start == -1)
        start = n;
    if (find.isEmpty() || start > n || start < 1)
        return 0;
    const int from = n - start + 1;
    const int p = InStr(from, Reverse(source), Reverse(find));
    if (p == 0)
        return 0;
    return n - p - int(find.size()) + 2;
}

QString firstFreeName(const QString &name, const std::function<bool(const QString &)> &taken)
{
    QString candidate = name;
    for (int count = 1; taken(candidate); ++count)
        candidate = name + QLatin1Char(' ') + QString::number(count);
    return candidate;
}

} // namespace StringUtils
