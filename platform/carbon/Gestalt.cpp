/*
 * Answers system queries from a process-wide override table first, then from two built-in values.
 * Setting, looking up and storing all go through key(), so spelling variants meet in one entry.
 */
#include "platform/carbon/Gestalt.h"

#include <QHash>

namespace Carbon {

namespace {

QString key(const QString &selector)
{
    QString k = selector;
    // Only A to Z are folded, by adding 32: "SYSV" becomes "sysv".
    for (QChar &c : k)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + 32);
    return k;
}

QHash<QString, std::optional<qint32>> &overrides()
{
    static QHash<QString, std::optional<qint32>> table;
    return table;
}

} // namespace

bool Gestalt(const QString &selector, qint32 &response)
{
    const QString k = key(selector);
    std::optional<qint32> answer;
    const auto it = overrides().constFind(k);
    // An entry holding nullopt still counts as found, so it hides the built-in answer and the
    // query returns false.
    if (it != overrides().constEnd())
        answer = *it;
    else if (k == QLatin1String("sysv"))
        answer = 0x1099;
    else if (k == QLatin1String("apvr"))
        answer = 0x0114;
    if (!answer)
        return false;
    response = *answer;
    return true;
}

void setGestaltAnswer(const QString &selector, std::optional<qint32> response)
{
    overrides().insert(key(selector), response);
}

void resetGestaltAnswers()
{
    overrides().clear();
}

} // namespace Carbon
