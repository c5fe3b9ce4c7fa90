#pragma once

#include <QString>
#include <QStringView>

namespace HtmlExport {

// The first match of needle at or after from, letter case ignored; -1 when none. The needle's
// first character must not be a letter: it is found exactly, which is much quicker over long
// pages than a search that folds the case of every character.
inline qsizetype findCI(QStringView text, const QString &needle, qsizetype from = 0)
{
    if (needle.isEmpty())
        return from <= text.size() ? from : -1;
    const QChar first = needle[0];
    for (qsizetype p = text.indexOf(first, from); p >= 0 && p + needle.size() <= text.size();
         p = text.indexOf(first, p + 1)) {
        if (text.mid(p, needle.size()).compare(needle, Qt::CaseInsensitive) == 0)
            return p;
    }
    return -1;
}

} // namespace HtmlExport
