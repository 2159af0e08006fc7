#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/ZeroedMemory.h"

namespace kestrin {

namespace {
// From this size on a block is its own mapping, in whole huge pages (the
// size of one on x86-64 and most ARM systems) on their boundaries. One huge
// page fault costs less than the 64 small ones of a quarter megabyte, at
// the price of up to a huge page of memory per block: the blocks are the
// few large tables of a process.
constexpr size_t kOwnMapping = size_t{256} << 10;
constexpr size_t kHugePage = size_t{2} << 20;

size_t MappedSize(size_t bytes) {
  return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}
}  // namespace

void* AllocateZeroed(size_t bytes) {
  if (bytes < kOwnMapping) {
    void* memory = std::calloc(bytes, 1);
    if (!memory) throw std::bad_alloc();
    return memory;
  }
  // Mapped one huge page larger, then trimmed to a boundary at both ends.
  const size_t size = MappedSize(bytes);
  if (size < bytes || size + kHugePage < size) throw std::bad_alloc();
  void* mapped =
      mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  char* const start = static_cast<char*>(mapped);
  const uintptr_t address = reinterpret_cast<uintptr_t>(start);
  char* const memory = start + ((kHugePage - address % kHugePage) % kHugePage);
  if (memory > start) munmap(start, static_cast<size_t>(memory - start));
  char* const end = start + size + kHugePage;
  if (memory + size < end) munmap(memory + size, static_cast<size_t>(end - (memory + size)));
#ifdef MADV_HUGEPAGE
  madvise(memory, size, MADV_HUGEPAGE);  // a hint; without it the block still works
#endif
  return memory;
}

void FreeZeroed(void* memory, size_t bytes) noexcept {
  if (!memory) return;
  if (bytes < kOwnMapping) {
    std::free(memory);
  } else {
    munmap(memory, MappedSize(bytes));
  }
}

}  // namespace kestrin
