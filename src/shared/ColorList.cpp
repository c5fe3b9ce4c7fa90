/*
 * Holds the named colours in two tables, one looked up by name and one by value, and converts
 * colours to and from text. buildColorList empties and refills both together, and the lookups,
 * menu indexes and saved list all read from them. Positions in the tables serve as menu indexes,
 * so the order of insertion matters.
 */
#include "src/shared/ColorList.h"

#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/ResourceText.h"

#include "platform/core/Strings.h"
#include "platform/ui/dialogs/SelectColor.h"

namespace GlobalsModule {

namespace {

const QString customColor = QStringLiteral("Custom Color");

// Base 16 value of the text, 0 when it is not one.
int hexValue(const QString &s)
{
    bool ok = false;
    const int v = s.toInt(&ok, 16);
    return ok ? v : 0;
}

Color pickColor(const Color &current)
{
    // Preset so that a cancelled picker gives back the colour the caller started with.
    gReturnColor = current;
    Color picked = current;
    if (SelectColor(picked, QStringLiteral("Please select a color.")))
        return picked;
    return gReturnColor;
}

} // namespace

void buildColorList(const QString &list)
{
    const QString text = list.isEmpty() ? ResourceText::text(1005) : list;
    gColorByName.Clear();
    gColorByValue.Clear();
    // Goes in before the list is read, which puts "Black" at index 0 of both tables.
    gColorByName.setValue(QStringLiteral("Black"), Color());
    gColorByValue.setValue(Color(), QStringLiteral("Black"));
    const QStringList entries = text.split(QLatin1Char('\t'));
    for (const QString &raw : entries) {
        // The resource file may end with a line end; it is no part of the last entry.
        QString entry = raw;
        entry.remove(QLatin1Char('\r'));
        entry.remove(QLatin1Char('\n'));
        // "Red#FF0000" gives the name "Red" and the colour text "FF0000"; "Red" alone or "A#B#C"
        // is skipped.
        const QStringList parts = entry.split(QLatin1Char('#'));
        if (entry.isEmpty() || parts.size() != 2)
            continue;
        const Color c = convertColorString(parts.at(1));
        gColorByName.setValue(parts.at(0), c);
        gColorByValue.setValue(c, parts.at(0));
    }
}

Color returnColor(const QString &name)
{
    return gColorByName.Lookup(name, Color());
}

QString returnColorName(const Color &c)
{
    return gColorByValue.Lookup(c, customColor);
}

QString returnColorName(int index)
{
    if (index < 0 || index >= gColorByValue.Count())
        return customColor;
    return gColorByValue.ValueAt(index);
}

int returnColorMenuItem(const Color &c)
{
    for (int i = 0; i < gColorByValue.Count(); ++i)
        if (gColorByValue.Key(i) == c)
            return i;
    // One past the last named entry, the index that chooseColor(int) answers with the picker.
    return gColorByName.Count();
}

Color chooseColor(const QString &name, const Color &current)
{
    // Any other name is only looked up, so an unknown one gives black and opens no picker.
    if (!SameText(name, customColor))
        return returnColor(name);
    return pickColor(current);
}

Color chooseColor(int index, const Color &current)
{
    // Comes before the range check, which would turn this index into black when both tables have
    // the same length.
    if (index == gColorByName.Count())
        return pickColor(current);
    if (index < 0 || index >= gColorByValue.Count())
        return Color();
    return gColorByValue.Key(index);
}

Color stringToColor(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 3)
        return Color();
    return RGB(int(Val(parts.at(0))), int(Val(parts.at(1))), int(Val(parts.at(2))));
}

Color hexToColor(const QString &text)
{
    if (text.size() != 6)
        return Color();
    // "FF8000" gives 255, 128, 0. A pair that is not hexadecimal counts as 0 and leaves the others
    // intact, so "GG8000" gives 0, 128, 0.
    return Color(hexValue(text.mid(0, 2)), hexValue(text.mid(2, 2)), hexValue(text.mid(4, 2)));
}

QString colorToHex(const Color &c)
{
    // Pads to two digits, as hexToColor accepts exactly six characters: 10 becomes "0A".
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); };
    return two(c.Red) + two(c.Green) + two(c.Blue);
}

Color convertColorString(const QString &text)
{
    // The comma alone decides the form, so text without one must be six characters long or it
    // becomes black.
    if (text.contains(QLatin1Char(',')))
        return stringToColor(text);
    return hexToColor(text);
}

QString colorListText()
{
    QStringList entries;
    // Starts at 1 because buildColorList adds "Black" itself.
    for (int i = 1; i < gColorByName.Count(); ++i)
        entries << gColorByName.Key(i) + QLatin1Char('#') + colorToHex(gColorByName.Value(i));
    return entries.join(QLatin1Char('\t'));
}

} // namespace GlobalsModule
