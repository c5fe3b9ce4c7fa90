// Arbitrary bytes as the 'styl' scrap of a fixed text; the runs must cover the text exactly.
#include "platform/text/StyleScrap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString text = QStringLiteral("A fixed section text\rwith two lines\tand a tab, 48 chars.");
    const QByteArray scrap(reinterpret_cast<const char *>(data), qsizetype(size));
    const StyledText styled = StyleScrap::read(text, scrap);
    QString joined;
    for (int i = 0; i < styled.StyleRunCount(); ++i)
        joined += styled.StyleRun(i).Text;
    if (joined != text)
        std::abort();
    return 0;
}
