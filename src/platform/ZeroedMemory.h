// Zeroed memory for large arrays, straight from the system: the pages come
// zeroed and cost nothing until they are first used. Where the system offers
// huge pages, a large block asks for them, so filling a table of many
// megabytes takes a few page faults rather than thousands.
#pragma once

#include <cstddef>

namespace kestrin {

// Throws std::bad_alloc when the memory cannot be had.
void* AllocateZeroed(size_t bytes);
// `bytes` is the count AllocateZeroed was given.
void FreeZeroed(void* memory, size_t bytes) noexcept;

}  // namespace kestrin
