/*
 * Builds the spelling rows of a contextual menu and carries out the chosen one. The two steps
 * share no variables: the item's name tells which action to take, its title carries the word or
 * suggestion, and the field's selection, set while the menu is built, marks the text to look up or
 * replace.
 */
#include "src/spelling_core/SpellingMenu.h"

#include "src/spelling_core/spellingModule.h"

#include "platform/system/Desktop.h"
#include "platform/ui/EditField.h"
#include "platform/ui/menus/MenuItem.h"

#include <memory>

namespace SpellingMenu {

namespace {

void append(MenuItem &base, const QString &name, const QString &text, bool enabled = true)
{
    auto item = std::make_shared<MenuItem>(name, text);
    item->setEnabled(enabled);
    base.Append(item);
}

// The text between the first ‘ and the last ’ of an item's title.
QString quotedWord(const QString &title)
{
    // The last ’ is taken because the word may hold one itself: in Learn ‘don’t’ the marks are at
    // 6 and 12, so five characters from 7 give don’t.
    const qsizetype open = title.indexOf(QChar(0x2018));
    const qsizetype close = title.lastIndexOf(QChar(0x2019));
    if (open < 0 || close <= open)
        return QString();
    return title.mid(open + 1, close - open - 1);
}

} // namespace

bool addSpellingItems(EditField &field, MenuItem &base)
{
    field.setSelLength(0);
    int start = field.SelStart();
    // grabWord also moves start to the word's first character: in "see teh cat" with the caret at
    // 6 it returns "teh" and sets start to 4.
    const QString word = spellingModule::grabWord(field.Text(), start);
    if (word.isEmpty())
        return false;
    field.setSelStart(start);
    field.setSelLength(int(word.size()));
    // The first use may load the dictionaries here. If that fails, the word stays selected
    // although no rows are added.
    if (!spellingModule::ensureLoaded())
        return false;
    // Both skip options are off, so words in capitals and capitalised names are checked as well.
    if (spellingModule::checkWord(word, false, false)) {
        append(base, QStringLiteral("lookup"), QStringLiteral("Lookup in Dictionary"));
    } else {
        for (const QString &guess : spellingModule::returnSuggestions(word))
            append(base, QStringLiteral("guess"), guess, guess != spellingModule::noSuggestions);
        append(base, QStringLiteral("Separator"), QStringLiteral("-"));
        append(base, QStringLiteral("learn"), QStringLiteral("Learn \u2018") + word + QStringLiteral("\u2019"));
        append(base, QStringLiteral("ignore"), QStringLiteral("Ignore \u2018") + word + QStringLiteral("\u2019"));
    }
    append(base, QStringLiteral("Separator"), QStringLiteral("-"));
    return true;
}

bool handleSpellingItem(EditField &field, const MenuItem &hitItem)
{
    const QString &name = hitItem.Name();
    if (name == QLatin1String("learn") || name == QLatin1String("ignore")) {
        const QString word = quotedWord(hitItem.Text());
        if (!word.isEmpty())
            spellingModule::addWord(word, name == QLatin1String("learn"));
        // Answers true even when no word was found in the title, so the item does not go on to the
        // window's handler.
        return true;
    }
    if (name == QLatin1String("lookup")) {
        LookUpInDictionary(field.SelText());
        return true;
    }
    if (name == QLatin1String("guess")) {
        if (hitItem.Text() != spellingModule::noSuggestions)
            field.setSelText(hitItem.Text());
        return true;
    }
    return false;
}

} // namespace SpellingMenu
