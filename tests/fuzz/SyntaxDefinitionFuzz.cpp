// libFuzzer target: HighlightDefinition::loadFromXml on any text, then highlighting a few lines
// and writing the definition back. Corpus: resources/text/1008.txt.
#include "src/code_editor_engine/syntax/HighlightDefinition.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    HighlightDefinition d;
    if (!d.loadFromXml(text))
        return 0;
    std::vector<TextSegment> out;
    std::shared_ptr<HighlightContext> carried;
    for (const char32_t *line : {U"Dim x As Integer = 5 ' c\r\n", U"/* \"a\" */ End If\n", U"\u00e9\U0001F600 x"})
        carried = d.highlight(line, out, carried);
    d.ScanSymbols(U"Sub Go");
    d.isBlockStart(QStringLiteral("If x Then"));
    HighlightDefinition back;
    back.loadFromXml(d.toXml());
    return 0;
}
