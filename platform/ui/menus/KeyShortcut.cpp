/*
 * Brings shortcut text and Qt key events into one normal form, so that a written shortcut and a
 * pressed key can be compared field by field. Both routes fold characters through the same helper,
 * which ignores case and turns a shifted symbol into its base key plus Shift. The key as written
 * is kept beside the folded one for display and takes no part in comparison.
 */
#include "platform/ui/menus/KeyShortcut.h"

#include "platform/ui/KeyNames.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace {

// US layout: the shifted symbol at each position, over its base key.
constexpr char16_t kShifted[] = u"~!@#$%^&*()_+{}|:\"<>?";
// Must keep the order and length of kShifted, since one index serves both: "?" at index 20 there
// is "/" at index 20 here.
constexpr char16_t kBase[] = u"`1234567890-=[]\\;',./";

// Folds a key character to its base key, reporting whether it was a shifted symbol.
int baseKey(QChar c, bool &wasShifted)
{
    wasShifted = false;
    for (int i = 0; kShifted[i]; ++i) {
        if (c.unicode() == kShifted[i]) {
            wasShifted = true;
            return kBase[i];
        }
    }
    // A capital letter does not count as shifted, so "Cmd+N" and "Cmd+n" are equal; Shift with a
    // letter has to come from a modifier.
    if (c.isLetter())
        return c.toUpper().unicode();
    return c.unicode();
}

bool isNamedKey(int qtKey)
{
    // These codes lie above the 16-bit character range and must not go through baseKey.
    return qtKey >= Qt::Key_Escape && qtKey <= Qt::Key_Direction_R;
}

} // namespace

KeyShortcut KeyShortcut::parse(const QString &text)
{
    KeyShortcut s;
    QString rest = text.trimmed();
    if (rest.isEmpty())
        return s;
    bool anyModifier = false;
    // Each round takes one modifier word off the front: "Cmd+Shift+O" sets two flags and leaves
    // "O". An unknown word ends the loop and stays in the key text.
    for (;;) {
        const int plus = rest.indexOf(QLatin1Char('+'));
        // A "+" in the last place, or alone, is the key itself ("Cmd++").
        if (plus <= 0 || plus == rest.size() - 1)
            break;
        const QString word = rest.left(plus).trimmed();
        if (word.compare(QLatin1String("Cmd"), Qt::CaseInsensitive) == 0
            || word.compare(QLatin1String("Command"), Qt::CaseInsensitive) == 0)
            s.command_ = true;
        else if (word.compare(QLatin1String("Shift"), Qt::CaseInsensitive) == 0)
            s.shift_ = true;
        else if (word.compare(QLatin1String("Option"), Qt::CaseInsensitive) == 0
                 || word.compare(QLatin1String("Alt"), Qt::CaseInsensitive) == 0)
            s.option_ = true;
        else if (word.compare(QLatin1String("Control"), Qt::CaseInsensitive) == 0
                 || word.compare(QLatin1String("Ctrl"), Qt::CaseInsensitive) == 0)
            s.control_ = true;
        else
            break;
        anyModifier = true;
        rest = rest.mid(plus + 1);
    }
    s.written_ = rest;
    // toInt gives 0 for text that is not a number, so "F12" passes while "Find" does not. A lone
    // "F" is too short and remains a letter, which gets Cmd.
    const bool functionKey = rest.size() > 1 && (rest.at(0) == QLatin1Char('F') || rest.at(0) == QLatin1Char('f'))
        && rest.mid(1).toInt() >= 1 && rest.mid(1).toInt() <= 35;
    if (!anyModifier && !functionKey)
        s.command_ = true;
    if (rest.size() == 1) {
        bool shifted = false;
        s.key_ = baseKey(rest.at(0), shifted);
        if (shifted)
            s.shift_ = true;
    } else {
        // Longer names such as "Tab" are left to QKeySequence. Unless it finds exactly one key,
        // key_ stays 0 and the shortcut is invalid.
        const QKeySequence seq(rest);
        if (seq.count() == 1)
            s.key_ = seq[0].key();
    }
    return s;
}

KeyShortcut KeyShortcut::fromKeyEvent(const QKeyEvent &event)
{
    KeyShortcut s;
    const int key = event.key();
    switch (key) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_unknown:
    case 0:
        return s;
    default:
        break;
    }
    const Qt::KeyboardModifiers mods = event.modifiers();
    s.command_ = mods & Qt::ControlModifier;
    s.shift_ = mods & Qt::ShiftModifier;
    s.option_ = mods & Qt::AltModifier;
    s.control_ = mods & Qt::MetaModifier;
    if (isNamedKey(key)) {
        s.key_ = key;
        // Qt reports Shift+Tab as a key of its own; folding it back lets it match a text such as
        // "Cmd+Shift+Tab".
        if (key == Qt::Key_Backtab) {
            s.key_ = Qt::Key_Tab;
            s.shift_ = true;
        }
        return s;
    }
    // Ctrl+Shift+/ arrives as "?" and becomes "/" with Shift. Larger codes do not fit a QChar and
    // are kept as they are.
    if (key <= 0xffff) {
        bool shifted = false;
        s.key_ = baseKey(QChar(key), shifted);
        if (shifted)
            s.shift_ = true;
    } else {
        s.key_ = key;
    }
    return s;
}

QString KeyShortcut::displayText() const
{
    if (!isValid())
        return {};
    QString out;
    if (control_)
        out += KeyNames::name(KeyNames::Modifier::Control) + QLatin1Char('+');
    if (command_)
        out += KeyNames::name(KeyNames::Modifier::Command) + QLatin1Char('+');
    // A shifted symbol shows as itself, its Shift implied.
    const bool symbolCarriesShift = written_.size() == 1 && key_ != written_.at(0).toUpper().unicode();
    // "Cmd+?" has "?" written and "/" as its key; they differ, so Shift is left out. "Cmd+Shift+/"
    // has "/" for both and names Shift. Letters are compared in upper case so that "n" is not
    // taken for a symbol.
    if (shift_ && !symbolCarriesShift)
        out += KeyNames::name(KeyNames::Modifier::Shift) + QLatin1Char('+');
    if (option_)
        out += KeyNames::name(KeyNames::Modifier::Option) + QLatin1Char('+');
    // Only parse fills written_; a shortcut made from a key event is spelled from its key code.
    if (written_.size() == 1)
        out += written_.at(0).toUpper();
    else if (!written_.isEmpty())
        out += written_;
    else
        out += QKeySequence(key_).toString(QKeySequence::PortableText);
    return out;
}
