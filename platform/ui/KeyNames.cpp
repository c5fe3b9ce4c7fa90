/*
 * Translates between the classic names of modifier keys and those on the keyboard, with every rule
 * driven by kTable. text() fills braced placeholders, while fromClassic() rewrites free prose by
 * patterns, one table row after another, so the order of the replacements within a row matters.
 */
#include "platform/ui/KeyNames.h"

#include <QRegularExpression>

#include <array>

namespace KeyNames {
namespace {

// No name here is another row's classic word, so a later row does not rewrite what an earlier one
// put in.
constexpr std::array<Entry, 4> kTable{{
    {Modifier::Command, "Command", u'\u2318', "Ctrl"},
    {Modifier::Option, "Option", u'\u2325', "Alt"},
    {Modifier::Shift, "Shift", u'\u21E7', "Shift"},
    {Modifier::Control, "Control", u'\u2303', "Meta"},
}};

} // namespace

std::span<const Entry> table() { return kTable; }

QString name(Modifier key)
{
    for (const Entry &e : kTable)
        if (e.key == key)
            return QString::fromLatin1(e.name);
    return {};
}

QString optionClick() { return QStringLiteral("Shift+click"); }

QString text(const QString &withPlaceholders)
{
    QString out = withPlaceholders;
    out.replace(QLatin1String("{OptionClick}"), optionClick());
    for (const Entry &e : kTable)
        out.replace(QLatin1Char('{') + QLatin1String(e.classicWord) + QLatin1Char('}'), QLatin1String(e.name));
    return out;
}

QString fromClassic(const QString &classicText)
{
    QString out = classicText;
    // The period rule comes before the general one, which would turn "Command-period" into
    // "Ctrl+period". Glyphs are replaced row by row: "⌥⌘T" becomes "⌥Ctrl+T" and then
    // "Alt+Ctrl+T".
    for (const Entry &e : kTable) {
        const QString word = QLatin1String(e.classicWord);
        const QString name = QLatin1String(e.name);
        // "Command-period" is the classic name of Ctrl+.
        out.replace(QRegularExpression(QStringLiteral("\\b%1-period\\b").arg(word), QRegularExpression::CaseInsensitiveOption),
                    name + QStringLiteral("+."));
        // "Command-T", "Option-click", "Option-doubleclick": the word joined to a key or a click.
        out.replace(QRegularExpression(QStringLiteral("\\b%1-(?=\\S)").arg(word), QRegularExpression::CaseInsensitiveOption),
                    name + QLatin1Char('+'));
        // "Control + 1", "Shift or Command": the word standing alone as a key's name.
        if (word != name) {
            out.replace(QRegularExpression(QStringLiteral("\\b%1(?= \\+ )").arg(word)), name);
            // A lone word is replaced only in these settings, so ordinary prose such as "the
            // Command menu" stays as it is.
            out.replace(QRegularExpression(QStringLiteral("(?:(?<=Shift or )|(?<=Shift and ))%1\\b").arg(word)), name);
        }
        // "⌘1", "⌥⌘T": the glyph before a key.
        out.replace(QChar(e.glyph), name + QLatin1Char('+'));
    }
    // Runs after the joined words: "Option-doubleclick" is "Alt+doubleclick" by now and ends as
    // "Alt+double-click". The first letter keeps its case.
    out.replace(QRegularExpression(QStringLiteral("\\b([Dd])oubleclick")), QStringLiteral("\\1ouble-click"));
    return out;
}

} // namespace KeyNames
