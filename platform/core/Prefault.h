#pragma once

#include <cstddef>

// Has the system back the pages of [data, data + bytes) with memory now, writable, so that the
// first writes into a large block set aside ahead cost no page faults where they happen. Pages
// not wholly inside the block are left alone; where the system cannot, nothing happens.
void prefaultPages(void *data, std::size_t bytes);
