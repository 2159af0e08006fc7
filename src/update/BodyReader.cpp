#include "update/BodyReader.h"

#include <vector>

namespace kestrin {

BodyEnd ReadBody(HttpTransfer& http, uint64_t& position, uint64_t limit, size_t block,
                 const BlockWriter& write, const std::function<bool(uint64_t position)>& more) {
  std::vector<char> bytes(block);
  for (;;) {
    size_t got = 0;
    if (!http.Read(bytes.data(), bytes.size(), got)) {
      return http.Stalled() ? BodyEnd::kStalled : BodyEnd::kBroken;
    }
    if (got == 0) return BodyEnd::kEnded;
    if (position > limit || got > limit - position) return BodyEnd::kOverLimit;
    if (!write(position, bytes.data(), got)) return BodyEnd::kUnwritten;
    position += got;
    if (more && !more(position)) return BodyEnd::kStopped;
  }
}

}  // namespace kestrin
