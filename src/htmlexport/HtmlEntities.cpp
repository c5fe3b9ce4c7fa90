/*
 * Turns text into HTML entities and back, driven by the rows of one character table. The
 * constructor sorts the rows into an array for ASCII, a map for other single characters and two
 * maps for whole strings. encode reads the first two through lookup, entityOf and decode use one
 * string map each, and replaceSpecialChars applies encode to styled text.
 */
#include "src/htmlexport/HtmlText.h"

#include "src/shared/SharedTables.h"

#include "platform/text/StyledText.h"

namespace HtmlExport {

EntityTable::EntityTable(const QList<HTMLSpecialCharClass> &rows)
{
    // Row 0 is never read. When two rows hold the same string the first one counts, because the
    // later row is skipped whole.
    for (int i = 1; i < rows.size(); ++i) {
        const HTMLSpecialCharClass &row = rows[i];
        if (row.macChar.isEmpty() || byString_.contains(row.macChar))
            continue;
        byString_.insert(row.macChar, row.HTMLChar);
        // Only a replacement shaped like "&...;" can be decoded, and the first string mapped to it
        // wins. The length counts both ends, so "&amp;" gives 5.
        if (!reverse_.contains(row.HTMLChar) && row.HTMLChar.startsWith(u'&') && row.HTMLChar.endsWith(u';')) {
            reverse_.insert(row.HTMLChar, row.macChar);
            longestEntity_ = std::max(longestEntity_, int(row.HTMLChar.size()));
        }
        // encode looks at one QChar at a time, so a longer string is reached only through entityOf
        // and decode.
        if (row.macChar.size() != 1)
            continue;
        const QChar c = row.macChar[0];
        if (c.unicode() < 128) {
            ascii_[c.unicode()] = row.HTMLChar;
            hasAscii_[c.unicode()] = true;
        } else {
            other_.insert(c, row.HTMLChar);
        }
    }
}

EntityTable EntityTable::current() { return EntityTable(GlobalsModule::gHTMLSpecialCharTable); }

// The pointer leads into this table and must not outlive it; null means that the character has no
// entity.
const QString *EntityTable::lookup(QChar c) const
{
    if (c.unicode() < 128)
        return hasAscii_[c.unicode()] ? &ascii_[c.unicode()] : nullptr;
    if (other_.isEmpty())
        return nullptr;
    auto it = other_.constFind(c);
    return it == other_.constEnd() ? nullptr : &*it;
}

QString EntityTable::entityOf(const QString &s) const
{
    auto it = byString_.constFind(s);
    return it == byString_.constEnd() ? s : *it;
}

QString EntityTable::encode(const QString &text) const
{
    // Stretches without an entity go across whole; a text without any is handed back shared.
    const QChar *d = text.constData();
    const qsizetype n = text.size();
    QString out;
    qsizetype plain = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QString *e = lookup(d[i]);
        if (!e)
            continue;
        if (out.isNull())
            out.reserve(n + n / 8);
        out.append(QStringView(d + plain, i - plain));
        out += *e;
        plain = i + 1;
    }
    // Any replacement sets plain to at least 1, so 0 means that none was made.
    if (plain == 0)
        return text;
    out.append(QStringView(d + plain, n - plain));
    return out;
}

QString EntityTable::decode(const QString &text) const
{
    if (reverse_.isEmpty() || !text.contains(u'&'))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype amp = text.indexOf(u'&', i);
        if (amp < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        out += QStringView(text).mid(i, amp - i);
        const qsizetype semi = text.indexOf(u';', amp);
        if (semi > amp && semi - amp < longestEntity_) {
            auto it = reverse_.constFind(text.mid(amp, semi - amp + 1));
            if (it != reverse_.constEnd()) {
                out += *it;
                i = semi + 1;
                continue;
            }
        }
        // An "&" that starts no known entity is copied alone and the scan resumes right behind it,
        // so in "&&lt;" the second one can still be decoded.
        out += u'&';
        i = amp + 1;
    }
    return out;
}

StyledText replaceSpecialChars(const StyledText &text, const EntityTable &table)
{
    StyledText out;
    for (int i = 0; i < text.StyleRunCount(); ++i) {
        StyleRun run = text.StyleRun(i);
        run.Text = table.encode(run.Text);
        out.AppendStyleRun(run);
    }
    return out;
}

} // namespace HtmlExport
