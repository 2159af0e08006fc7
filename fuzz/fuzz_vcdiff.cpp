// Any bytes as a VCDIFF delta against a small source: the decoder makes at
// most the size it is allowed, or refuses with a reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "package/Vcdiff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static const std::string source = "0123456789abcdefghijklmnopqrstuvwxyz\r\n-0.0123\r\n";
  // The first byte sets the size allowed, up to 64 KB.
  const uint64_t max_size = size > 0 ? uint64_t{data[0]} << 8 : 0;
  std::string error, target;
  const bool made =
      kestrin::DecodeVcdiff(bytes.substr(size > 0 ? 1 : 0), source, max_size, target, error);
  if (made && target.size() > max_size) __builtin_trap();
  if (!made && error.empty()) __builtin_trap();
  return 0;
}
