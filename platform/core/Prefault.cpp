/*
 * Rounds a block inward to whole pages and asks the system, through madvise, to populate them for
 * writing.
 */
#include "platform/core/Prefault.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

void prefaultPages(void *data, std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    if (!data || page == 0)
        return;
    // With 4096-byte pages, 10000 bytes at address 5000 give 8192 to 12288, one page.
    const std::uintptr_t from = (std::uintptr_t(data) + page - 1) / page * page;
    const std::uintptr_t to = (std::uintptr_t(data) + bytes) / page * page;
    if (to > from)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE); // a hint: failure costs nothing
#else
    (void)data;
    (void)bytes;
#endif
}
