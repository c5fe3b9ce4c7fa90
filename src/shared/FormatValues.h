#pragma once

#include "src/shared/ColorList.h"
#include "src/shared/prefsModule.h"

#include "platform/core/Color.h"
#include "platform/core/Strings.h"

#include <QString>
#include <QStringList>

#include <climits>
#include <cmath>

// How the XML document formats write and read their plain values (the storage folder and the
// format classes built on its XML format).
namespace FormatValues {

inline const QString kTab = QStringLiteral("\t");

// The decimal number at the start of text, as a 32-bit integer: 0 when there is none, the
// fraction dropped, values beyond the 32-bit range held at its ends.
inline int number(const QString &text)
{
    const double v = Val(text);
    if (std::isnan(v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

// True for "T" in either letter case.
inline bool flag(const QString &text)
{
    return text.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
}

inline QString bstr(bool value) { return prefsModule::bstr(value); }

// Field n (1-based) of a TAB-separated text; empty past the last.
inline QString field(const QStringList &fields, int n)
{
    return n >= 1 && n <= fields.size() ? fields.at(n - 1) : QString();
}

inline QString hex(const Color &c) { return GlobalsModule::colorToHex(c); }
inline Color color(const QString &text) { return GlobalsModule::convertColorString(text); }

// "r,g,b" in decimal.
inline QString decimalColor(const Color &c)
{
    return QString::number(c.Red) + QLatin1Char(',') + QString::number(c.Green) + QLatin1Char(',')
        + QString::number(c.Blue);
}

inline bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace FormatValues
