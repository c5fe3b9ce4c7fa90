// Arbitrary bytes as each Mac file carrier, and the fork of any carrier that parses (and the
// bytes themselves) as a resource fork; every resource is then listed and read.
#include "platform/files/MacCarriers.h"
#include "platform/files/ResourceFork.h"

#include <cstddef>
#include <cstdint>

namespace {

void readFork(const QByteArray &bytes)
{
    const auto fork = ResourceFork::fromBytes(bytes);
    if (!fork)
        return;
    for (const char *type : {"TEXT", "styl", "STLS", "PRINTING", "WPOS"}) {
        const int n = fork->ResourceCount(QString::fromLatin1(type));
        for (int i = 0; i <= n; ++i)
            (void)fork->GetNamedResource(QString::fromLatin1(type), fork->ResourceName(QString::fromLatin1(type), i));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    readFork(bytes);
    for (auto parse : {MacCarriers::parseAppleDouble, MacCarriers::parseAppleSingle, MacCarriers::parseMacBinary}) {
        if (const auto carrier = parse(bytes))
            readFork(carrier->resourceFork);
    }
    return 0;
}
