// Any bytes as the circulating-capital line list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/LineList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const kestrin::CirculatingCapitalList list(bytes);
  // Every line's own code is found again.
  kestrin::ForEachLineListEntry(bytes, [&](const kestrin::LineListEntry& entry) {
    if (!list.Find(entry.code).has_value()) __builtin_trap();
  });
  list.Find(std::string(bytes.substr(0, 8)));
  return 0;
}
