#include "src/scripting/scriptModule.h"

#include "platform/core/Strings.h"

#include <climits>

// The reading of the two table resources, apart from the module so it builds on its own (the
// fuzz target takes this file alone).
namespace scriptModule {

QList<std::pair<QString, QString>> tableLines(const QString &text)
{
    QList<std::pair<QString, QString>> lines;
    const QStringList rows = ReplaceLineEndings(text, EndOfLine).split(EndOfLine);
    lines.reserve(rows.size());
    for (const QString &row : rows) {
        const qsizetype tab = row.indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            lines.append({row, QString()});
            continue;
        }
        const qsizetype next = row.indexOf(QLatin1Char('\t'), tab + 1);
        lines.append({row.left(tab), row.mid(tab + 1, next < 0 ? -1 : next - tab - 1)});
    }
    return lines;
}

int leadingNumber(const QString &field)
{
    // Decimal digits after an optional sign; saturates rather than overflowing.
    qsizetype i = 0;
    const bool negative = field.startsWith(QLatin1Char('-'));
    if (negative || field.startsWith(QLatin1Char('+')))
        i = 1;
    qint64 value = 0;
    for (; i < field.size() && field[i].isDigit() && field[i].unicode() < 128; ++i)
        value = std::min<qint64>(value * 10 + (field[i].unicode() - '0'), qint64(INT_MAX));
    return int(negative ? -value : value);
}

CaseInsensitiveDictionary<QString> commandTable(const QString &text)
{
    CaseInsensitiveDictionary<QString> table;
    for (const auto &[key, value] : tableLines(text))
        table.setValue(key, value);
    return table;
}

Dictionary<int, QString> errorTable(const QString &text)
{
    Dictionary<int, QString> table;
    for (const auto &[key, value] : tableLines(text))
        table.setValue(leadingNumber(key), value);
    return table;
}

} // namespace scriptModule
