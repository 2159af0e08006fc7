// Any bytes as the watchlist file: what is read holds only well-formed
// codes, none twice, at most the limit, and writes back to the same list.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "data/Watchlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kestrin::Watchlist::ReadReport report;
  kestrin::Watchlist list = kestrin::Watchlist::FromText(bytes, &report);
  const auto& codes = list.Codes();
  if (codes.size() > kestrin::Watchlist::kMaxStocks) __builtin_trap();
  if (std::set<std::string>(codes.begin(), codes.end()).size() != codes.size()) __builtin_trap();
  for (const std::string& code : codes) {
    if (!kestrin::IsWellFormedCode(code)) __builtin_trap();
  }
  // The list's own text reads back whole, with nothing it would drop.
  kestrin::Watchlist::ReadReport again;
  if (kestrin::Watchlist::FromText(list.Text(), &again).Codes() != codes) __builtin_trap();
  if (again.dropped != 0 || again.skipped != 0) __builtin_trap();
  if (!codes.empty()) {
    list.Move(static_cast<size_t>(size) % codes.size(), size % 2 ? 1 : -1);
    list.Remove(codes.front());
  }
  return 0;
}
