// A libFuzzer target over the RTF reader: any bytes, read into the styled-text target. The
// reader must end, within bounded memory, without a fault; the text it gives must be as long as
// its runs say.
#include "src/interchange/rtf/RtfParser.h"
#include "src/interchange/rtf/RtfStyledTarget.h"

#include "platform/graphics/InstalledFonts.h"

#include <cstdint>
#include <cstdlib>

// A fixed font list: no font database (and no GUI application) is needed.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    InstalledFonts::setTestFonts(QStringList{QStringLiteral("Times"), QStringLiteral("Geneva")});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RtfParser parser;
    RtfStyledTarget target;
    RtfInput input(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    parser.Parse(input, target);
    int length = 0;
    for (int i = 0; i < target.styledText().StyleRunCount(); ++i)
        length += static_cast<int>(target.styledText().StyleRun(i).Text.size());
    if (length != target.text().size())
        std::abort();
    return 0;
}
