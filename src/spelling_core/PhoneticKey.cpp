/*
 * Reduces a word to a short key that different spellings can share: cleanString supplies bare
 * capitals, and soundexRedefined keeps the first and encodes the rest.
 */
#include "src/spelling_core/PhoneticKey.h"

namespace spellingModule {

namespace {

constexpr char mapping[] = "01360240043788015936020505";

} // namespace

QString cleanString(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            out.append(c);
        else if (u >= u'a' && u <= u'z')
            out.append(QChar(char16_t(u - u'a' + u'A')));
    }
    return out;
}

QString soundexRedefined(const QString &word)
{
    const QString letters = cleanString(word);
    if (letters.isEmpty())
        return QString();
    QString key(letters.at(0));
    char previous = '?'; // no letter has this code
    for (qsizetype i = 1; i < letters.size(); ++i) {
        // cleanString leaves only A to Z, which keeps this index within 0 to 25.
        const char code = mapping[letters.at(i).unicode() - u'A'];
        if (code == previous)
            continue;
        if (code != '0')
            key.append(QLatin1Char(code));
        // Recorded for 0 too, so a letter coded 0 separates equal codes: banana gives B88, not B8.
        previous = code;
    }
    return key;
}

} // namespace spellingModule
