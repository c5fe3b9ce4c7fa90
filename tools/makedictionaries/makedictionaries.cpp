// Makes the spelling checker's two shipped dictionaries from a word list of one word per line
// (Debian's wamerican list at build time), with the checker's own phonetic key:
//   <out>/EnglishUS.txt     word TAB key, one per line, in the list's order
//   <out>/EnglishUSdx.txt   key TAB the words of that key joined by "|", keys in order of first use;
//                           the words of a key that the list of common words holds come first
// Words with a straight apostrophe are listed a second time with the typographic one (don’t), so
// text typed with smart quotes checks the same. Blank lines and repeats are dropped. The list of
// common words (Debian's wamerican-small) orders the suggestions of equal closeness.
//
//   makedictionaries <word list> <output folder> [<list of common words>]
#include "src/spelling_core/PhoneticKey.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <cstdio>
#include <utility>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "makedictionaries: %s\n", qPrintable(message));
    return 1;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(bytes);
    return out.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 && args.size() != 4)
        return fail(QStringLiteral("usage: makedictionaries <word list> <output folder> [<list of common words>]"));
    QFile in(args.at(1));
    if (!in.open(QIODevice::ReadOnly))
        return fail(args.at(1) + QStringLiteral(": cannot read"));
    const QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    QSet<QString> common;
    if (args.size() == 4) {
        QFile commonList(args.at(3));
        if (!commonList.open(QIODevice::ReadOnly))
            return fail(args.at(3) + QStringLiteral(": cannot read"));
        for (QString line : QString::fromUtf8(commonList.readAll()).split(QLatin1Char('\n'))) {
            line = line.trimmed();
            common.insert(line);
            if (line.contains(QLatin1Char('\'')))
                common.insert(QString(line).replace(QLatin1Char('\''), QChar(0x2019)));
        }
    }

    QStringList words;
    QSet<QString> seen;
    auto add = [&](const QString &w) {
        if (!w.isEmpty() && !seen.contains(w)) {
            seen.insert(w);
            words.append(w);
        }
    };
    for (QString line : lines) {
        line = line.trimmed();
        add(line);
        if (line.contains(QLatin1Char('\'')))
            add(QString(line).replace(QLatin1Char('\''), QChar(0x2019)));
    }
    if (words.isEmpty())
        return fail(args.at(1) + QStringLiteral(": no words"));

    QByteArray list;
    QList<QString> keyOrder;
    // A key's common words and its other words, each in the list's order.
    QHash<QString, std::pair<QStringList, QStringList>> byKey;
    for (const QString &w : words) {
        const QString key = spellingModule::soundexRedefined(w);
        list += w.toUtf8() + '\t' + key.toUtf8() + '\n';
        auto it = byKey.find(key);
        if (it == byKey.end()) {
            keyOrder.append(key);
            it = byKey.insert(key, {});
        }
        (common.contains(w) ? it->first : it->second).append(w);
    }
    QByteArray index;
    for (const QString &key : keyOrder) {
        const auto &[first, rest] = byKey[key];
        index += key.toUtf8() + '\t' + (first + rest).join(QLatin1Char('|')).toUtf8() + '\n';
    }
    list.chop(1); // no final line end: it would add the empty word
    index.chop(1);

    const QString folder = QDir(args.at(2)).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(folder + QStringLiteral(": cannot make the folder"));
    if (!writeFile(folder + QStringLiteral("/EnglishUS.txt"), list)
        || !writeFile(folder + QStringLiteral("/EnglishUSdx.txt"), index))
        return fail(folder + QStringLiteral(": cannot write"));
    std::printf("makedictionaries: %lld words, %lld keys\n", qlonglong(words.size()), qlonglong(keyOrder.size()));
    return 0;
}
