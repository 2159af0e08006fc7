#include "RawTableFile.h"

#include <cstdint>

namespace kestrin {

namespace {
void AppendInt32(std::string& out, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xff));
}
}  // namespace

std::string EncodeRawTableFile(int rows, int cols, const std::vector<std::string>& records) {
  std::string out;
  AppendInt32(out, rows);
  AppendInt32(out, cols);
  for (const std::string& record : records) {
    AppendInt32(out, static_cast<int32_t>(record.size()));
    out += record;
  }
  return out;
}

}  // namespace kestrin
