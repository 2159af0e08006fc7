// Any bytes as the data service's date answer, and as a service address.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "update/ServiceAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto date = kestrin::FindServiceDate(bytes);
  // A date found is exactly what stands between the markers.
  if (date && bytes.find("stockdatas=" + *date + "=stockdatae") == std::string_view::npos) {
    __builtin_trap();
  }
  // Found once the answer holds it, found the same in any longer answer.
  if (date && kestrin::FindServiceDate(std::string(bytes) + "tail") != date) __builtin_trap();
  const auto address = kestrin::ParseServiceAddress(bytes.substr(0, 200));
  if (address && (address->host.empty() || address->port == 0)) __builtin_trap();
  return 0;
}
