// A libFuzzer target over the reader of the command and error table resources: any text gives a
// table, one entry a distinct key, each line's second field under its key unless a later line
// has the same key.
#include "src/scripting/scriptModule.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const auto lines = scriptModule::tableLines(text);
    const auto commands = scriptModule::commandTable(text);
    const auto errors = scriptModule::errorTable(text);
    if (lines.isEmpty() || commands.Count() > lines.size() || errors.Count() > lines.size())
        std::abort();
    const auto &[key, value] = lines.last();
    if (commands.Lookup(key, QStringLiteral("\x01")) != value)
        std::abort();
    if (errors.Lookup(scriptModule::leadingNumber(key), QStringLiteral("\x01")) != value)
        std::abort();
    for (const auto &line : lines)
        if (line.first.contains(QLatin1Char('\t')) || line.second.contains(QLatin1Char('\t')))
            std::abort();
    return 0;
}
