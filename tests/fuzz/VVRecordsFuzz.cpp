// The virtual-volume member readers over arbitrary bytes: string members, section records of
// both versions and style records. Lengths must be checked, never trusted.
#include "src/legacy_import/virtual_volume/VVRecords.h"

#include "src/document/records/TextClass.h"
#include "src/document/records/styleClass.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString text;
    VVRecords::readString(bytes, &text);
    for (bool withScroll : {false, true}) {
        TextClass section;
        VVRecords::readSection(bytes, withScroll, section);
        if (section.sText && section.sText->Text() != section.text)
            __builtin_trap();
    }
    styleClass style;
    VVRecords::readStyle(bytes, style);
    return 0;
}
