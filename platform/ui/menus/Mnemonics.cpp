/*
 * Finds the letter that picks a menu item or button and writes it into the caption with the
 * toolkit's "&" marker. Sets of taken letters hold the form key gives, while the letter handed out
 * keeps its case from the text. Both assign and markedTogether fill one shared set in two rounds:
 * letters with a prior claim are reserved first, then choose serves the rest from what is left.
 */
#include "platform/ui/menus/Mnemonics.h"

#include "platform/ui/menus/MenuItem.h"

#include <QList>
#include <QSet>

#include <utility>

#include <vector>

namespace Mnemonics {

namespace {

bool wordStart(const QString &text, int i)
{
    return i == 0 || !text.at(i - 1).isLetterOrNumber();
}

bool eligible(const MenuItem &item)
{
    return item.Visible() && !item.isSeparator() && !item.displayText().trimmed().isEmpty();
}

} // namespace

QChar key(QChar c)
{
    return c.toLower();
}

QChar choose(const QString &text, const QSet<QChar> &taken)
{
    // The first pass takes word starts only, the second any letter or digit. With "s" taken, "Save
    // As" gives "A" from the second word, not the nearer "a"; with "a" taken too, it gives "v".
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c.isLetterOrNumber() && !taken.contains(key(c)) && (pass == 1 || wordStart(text, i)))
                return c;
        }
    }
    return QChar();
}

QChar standardLetter(const QString &caption)
{
    static const std::pair<const char *, char> kStandard[] = {
        {"OK", 'O'},   {"Cancel", 'C'}, {"Close", 'C'}, {"Save", 'S'}, {"Don't Save", 'D'},
        {"Done", 'D'}, {"Apply", 'A'},  {"Help", 'H'},  {"Yes", 'Y'},  {"No", 'N'},
    };
    for (const auto &[text, letter] : kStandard)
        if (caption == QLatin1String(text))
            return QLatin1Char(letter);
    return QChar();
}

QStringList markedTogether(const QStringList &captions)
{
    QList<QChar> letters(captions.size());
    QSet<QChar> used;
    // Two captions can share a usual letter, and the earlier one gets it: for Cancel and Close,
    // Cancel keeps "C" and the next loop gives Close "l".
    for (int i = 0; i < captions.size(); ++i) {
        const QChar standard = standardLetter(captions[i]);
        if (!standard.isNull() && !used.contains(key(standard))) {
            letters[i] = standard;
            used.insert(key(standard));
        }
    }
    for (int i = 0; i < captions.size(); ++i) {
        if (!letters[i].isNull())
            continue;
        letters[i] = choose(captions[i], used);
        if (!letters[i].isNull())
            used.insert(key(letters[i]));
    }
    QStringList shown;
    for (int i = 0; i < captions.size(); ++i)
        shown << marked(captions[i], letters[i]);
    return shown;
}

QString marked(const QString &text, QChar mnemonic)
{
    // A place of -1 equals no index, so no marker is written. "Save & Close" with "C" becomes
    // "Save && &Close".
    const int at = positionIn(text, mnemonic);
    QString t;
    t.reserve(text.size() + 2);
    for (int i = 0; i < text.size(); ++i) {
        if (i == at)
            t += QLatin1Char('&');
        if (text.at(i) == QLatin1Char('&'))
            t += QLatin1Char('&');
        t += text.at(i);
    }
    return t;
}

int positionIn(const QString &text, QChar mnemonic)
{
    if (mnemonic.isNull())
        return -1;
    int any = -1;
    for (int i = 0; i < text.size(); ++i) {
        if (key(text.at(i)) != key(mnemonic))
            continue;
        if (wordStart(text, i))
            return i;
        if (any < 0)
            any = i;
    }
    return any;
}

void assign(MenuItem &menu)
{
    QSet<QChar> used;
    std::vector<MenuItem *> open;
    for (const auto &child : menu.children()) {
        // Items skipped here neither reserve a letter nor lose the one they have.
        if (!eligible(*child))
            continue;
        const QChar given = child->Mnemonic();
        if (!given.isNull() && positionIn(child->displayText(), given) >= 0 && !used.contains(key(given))) {
            used.insert(key(given));
            continue;
        }
        // Cleared now because choose may find nothing free, and a refused letter must not stay
        // behind.
        child->setMnemonic(QChar());
        open.push_back(child.get());
    }
    for (MenuItem *item : open) {
        const QChar chosen = choose(item->displayText(), used);
        if (!chosen.isNull()) {
            used.insert(key(chosen));
            item->setMnemonic(chosen);
        }
    }
    // Each call starts with its own empty set, so letters may repeat between menus. Skipped
    // children are entered as well.
    for (const auto &child : menu.children())
        if (child->Count() > 0)
            assign(*child);
}

} // namespace Mnemonics
