/*
 * Adds runs to the parallel lists and moves the nine header or footer values in and out of a
 * record. copyHeadFootValues joins the other two steps: one reads the source into a plain set of
 * values, the other writes that set into the target.
 */
#include "src/document/records/pSnippetClass.h"

namespace {

template <typename T>
void setElementZero(QList<T> &list, const T &value)
{
    if (list.isEmpty())
        list.append(value);
    else
        list[0] = value;
}

} // namespace

void pSnippetClass::appendRun(const StyleRun &run)
{
    // Element 0 already exists in a new record, so its first run lands at index 1 and runCount()
    // becomes 1.
    fontBold.append(run.Bold);
    fontColor.append(run.TextColor);
    fontItalic.append(run.Italic);
    fontName.append(run.Font);
    fontSize.append(run.Size);
    fontUnderline.append(run.Underline);
    s.append(run.Text);
}

AppPrefs::HeadFootPrefs headFootPrefsOf(const pSnippetClass &record)
{
    AppPrefs::HeadFootPrefs values;
    // value(0) gives a default value for an empty list, where [0] would be out of range.
    values.fontBold = record.fontBold.value(0);
    values.fontColor = record.fontColor.value(0);
    values.fontItalic = record.fontItalic.value(0);
    values.fontName = record.fontName.value(0);
    values.fontSize = record.fontSize.value(0);
    values.fontUnderline = record.fontUnderline.value(0);
    values.s = record.s.value(0);
    values.line = record.line;
    values.lineWeight = record.lineWeight;
    return values;
}

void setHeadFootPrefs(pSnippetClass &record, const AppPrefs::HeadFootPrefs &values)
{
    setElementZero(record.fontBold, values.fontBold);
    setElementZero(record.fontColor, values.fontColor);
    setElementZero(record.fontItalic, values.fontItalic);
    setElementZero(record.fontName, values.fontName);
    setElementZero(record.fontSize, values.fontSize);
    setElementZero(record.fontUnderline, values.fontUnderline);
    setElementZero(record.s, values.s);
    record.line = values.line;
    record.lineWeight = values.lineWeight;
}

void copyHeadFootValues(pSnippetClass &target, const pSnippetClass &source)
{
    // The source is read in full before anything is written, so both arguments may be the same
    // record.
    setHeadFootPrefs(target, headFootPrefsOf(source));
}
