// Reversing the bytes of a range in place, eight at a time from both ends.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kestrin {

inline void ReverseBytes(char* first, char* last) {
  while (last - first >= 16) {
    uint64_t front, back;
    std::memcpy(&front, first, 8);
    std::memcpy(&back, last - 8, 8);
    front = __builtin_bswap64(front);
    back = __builtin_bswap64(back);
    std::memcpy(first, &back, 8);
    std::memcpy(last - 8, &front, 8);
    first += 8;
    last -= 8;
  }
  std::reverse(first, last);
}

}  // namespace kestrin
