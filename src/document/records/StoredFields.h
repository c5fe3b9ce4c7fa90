#pragma once

#include "src/shared/FormatValues.h"

#include "platform/core/Strings.h"

#include <QString>
#include <QStringList>

#include <cmath>

// The stored values of the classic and virtual-volume documents: text cut into fields at a
// separator, numbers read as the decimal number at a field's start (never by the locale), flags
// written "T" or "F". A field past the last one present reads as empty.
namespace StoredFields {

// The payload cut at every separator; field n (from 1) of it through at().
class Fields {
public:
    Fields(const QString &text, QChar separator) : fields_(text.split(separator)) {}
    QString text(int n) const { return FormatValues::field(fields_, n); }
    // The 32-bit integer the field begins with: 0 when none, the fraction dropped, held at the
    // ends of the range.
    int integer(int n) const { return FormatValues::number(text(n)); }
    // The number the field begins with, a sign and a decimal point allowed; 0 when none.
    double real(int n) const
    {
        const double v = Val(text(n));
        return std::isfinite(v) ? v : 0;
    }
    // True when the field is "T" in either letter case.
    bool flag(int n) const { return FormatValues::flag(text(n)); }
    int count() const { return int(fields_.size()); }

private:
    QStringList fields_;
};

} // namespace StoredFields
