// An allocator for large arrays of plain values whose all-zero bytes are
// their empty value: the memory comes zeroed from the system, and an element
// made without a value is left as it came. A new table's cells are so written
// once, not twice, and pages no cell ever uses are never touched.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/ZeroedMemory.h"

namespace kestrin {

template <class T>
struct ZeroedAllocator {
  static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_copyable_v<T>);
  using value_type = T;

  ZeroedAllocator() = default;
  template <class U>
  ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}

  T* allocate(size_t n) {
    if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateZeroed(n * sizeof(T)));
  }
  void deallocate(T* memory, size_t n) noexcept { FreeZeroed(memory, n * sizeof(T)); }

  // Made without a value: the zero bytes allocate gave stay.
  template <class U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }

  friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
};

}  // namespace kestrin
