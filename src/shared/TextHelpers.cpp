#include "src/shared/TextHelpers.h"

#include "src/shared/PreferenceValues.h"
#include "src/shared/ResourceText.h"

#include "platform/core/Date.h"
#include "platform/core/Strings.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"

namespace GlobalsModule {

QString returnDateOrTime(int code)
{
    const Date now;
    switch (code) {
    case 0: return now.AbbreviatedDate();
    case 1: return now.LongDate();
    case 2: return now.ShortDate();
    case 3: return now.LongTime();
    case 4: return now.ShortTime();
    default: return QStringLiteral("[Glossary Error: Nested glossaries not allowed.]");
    }
}

QString returnSectionDivider(const QString &name)
{
    QString s = ReplaceAll(gSectionDividerText, QStringLiteral("<name>"), name);
    return ReplaceAll(s, QStringLiteral("<r>"), QStringLiteral("\r"));
}

QString nthFieldFast(QString &text, const QString &delimiter)
{
    const qsizetype at = delimiter.isEmpty() ? -1 : text.indexOf(delimiter);
    if (at < 0) {
        QString all = text;
        text.clear();
        return all;
    }
    QString field = text.left(at);
    text = text.mid(at + delimiter.size());
    return field;
}

QString spaces(int count)
{
    return count > 0 ? QString(count, QLatin1Char(' ')) : QString();
}

QString returnDefaultTemplate(const QString &name)
{
    if (SameText(name, QStringLiteral("TOC Template")))
        return ResourceText::text(1011);
    return ResourceText::text(1010);
}

QString getStyle(int style)
{
    QStringList letters;
    if (style & 1)
        letters << QStringLiteral("B");
    if (style & 2)
        letters << QStringLiteral("I");
    if (style & 4)
        letters << QStringLiteral("U");
    return letters.join(QLatin1Char(','));
}

QString grabWord(const QString &text, int &position)
{
    const int n = int(text.size());
    if (position < 1 || position > n)
        return QString();
    auto isBefore = [](QChar c) { return c == u' ' || c == u'\r' || c == u'>'; };
    auto isAfter = [](QChar c) { return c == u' ' || c == u'\r' || c == u'<'; };

    // 0-based index of the mark is position - 1.
    int i = position - 2; // the character just before the mark
    while (i >= 0 && !isBefore(text.at(i)))
        --i;
    const int stop = i; // -1 when the scan reached the start of the text
    const QString before = text.mid(stop + 1, position - 1 - (stop + 1));
    if (before.size() < 2)
        return QString();

    int j = position; // the character just after the mark
    while (j < n && !isAfter(text.at(j)))
        ++j;
    const QString fromMark = text.mid(position - 1, j - (position - 1));
    if (fromMark.size() < 2)
        return QString();

    position = stop + 1; // 1-based position of the stopping character, 0 at the start
    return before + fromMark;
}

QString extractSectionName(const QString &tag)
{
    const qsizetype blank = tag.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return QString();
    const qsizetype close = tag.indexOf(QLatin1Char('>'), blank + 1);
    if (close < 0)
        return tag.mid(blank + 1);
    return tag.mid(blank + 1, close - blank - 1);
}

std::shared_ptr<Picture> MakeGrayIcon(const std::shared_ptr<Picture> &picture)
{
    auto gray = NewPicture(16, 16, 8);
    if (!gray || !picture)
        return gray;
    gray->Graphics()->DrawPicture(picture.get(), 0, 0);
    // Every stored pixel, so that a picture of a HiDPI screen keeps its detail.
    gray->changePixels([](Color c) {
        if (c.Red > 200 && c.Green > 200 && c.Blue > 200)
            return c;
        // Sums above 255 are clamped by RGB.
        return RGB(c.Red + 85, c.Green + 85, c.Blue + 85);
    });
    return gray;
}

bool enoughRAM(int, int)
{
    return true;
}

} // namespace GlobalsModule
