#include <windows.h>

#include <cstdlib>
#include <new>

#include "platform/ZeroedMemory.h"

namespace kestrin {

namespace {
// From this size on a block is its own region of committed pages.
constexpr size_t kOwnRegion = size_t{2} << 20;
}  // namespace

void* AllocateZeroed(size_t bytes) {
  void* memory = bytes < kOwnRegion
                     ? std::calloc(bytes, 1)
                     : VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (!memory) throw std::bad_alloc();
  return memory;
}

void FreeZeroed(void* memory, size_t bytes) noexcept {
  if (!memory) return;
  if (bytes < kOwnRegion) {
    std::free(memory);
  } else {
    VirtualFree(memory, 0, MEM_RELEASE);
  }
}

}  // namespace kestrin
