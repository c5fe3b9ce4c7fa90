// A libFuzzer target over the spelling checker: the input is a main word list, a phonetic index
// and a text, separated by NUL bytes. They are loaded as dictionary files; every word of the
// text is checked with each skip option, its suggestions are taken, it is ignored, and the word
// at several caret positions is grabbed.
#include "src/spelling_core/spellingModule.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QList>

#include <cstddef>
#include <cstdint>

namespace {

QString folder()
{
    static const QString path = [] {
        const QString p = QDir::tempPath() + QStringLiteral("/spelling-fuzz-%1").arg(QCoreApplication::applicationPid());
        QDir().mkpath(p);
        return p;
    }();
    return path;
}

FolderItem fileWith(const QString &name, const QByteArray &bytes)
{
    const QString path = folder() + QLatin1Char('/') + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return GetFolderItem(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\0');
    using namespace spellingModule;
    reset();
    const FolderItem list = fileWith(QStringLiteral("EnglishUS.txt"), parts.value(0));
    const FolderItem index = fileWith(QStringLiteral("EnglishUSdx.txt"), parts.value(1));
    const FolderItem user = fileWith(QStringLiteral("userdictionary.txt"), parts.value(3));
    if (!loadDictionaries(list, index, user))
        return 0;
    stopCharset = wordDelimiters();
    const QString text = QString::fromUtf8(parts.value(2));
    for (const QString &word : text.split(QRegularExpression(QStringLiteral("[ \\r\\n.,;]")), Qt::SkipEmptyParts)) {
        for (int options = 0; options < 4; ++options)
            checkWord(word, options & 1, options & 2);
        if (returnSuggestions(word).isEmpty())
            __builtin_trap();
        addWord(word, false);
        if (!checkWord(word, false, false))
            __builtin_trap(); // an ignored word is known in the form given
    }
    const int n = int(text.size());
    for (int p : {-1, 0, 1, n / 2, n - 1, n, n + 1}) {
        int position = p;
        const QString word = grabWord(text, position);
        if (word.size() > n || position < 0 || position > n)
            __builtin_trap();
    }
    return 0;
}
