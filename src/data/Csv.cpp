#include "data/Csv.h"

#include "platform/Gbk.h"

namespace kestrin {

void AppendCsvField(std::string& out, std::string_view utf8) {
  if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.append(utf8);
    return;
  }
  out.push_back('"');
  for (char c : utf8) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

namespace {
bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}
}  // namespace

void AppendCsvRows(std::string& out, const StringGrid& grid) {
  for (int r = 0; r < grid.RowCount(); ++r) {
    for (int c = 0; c < grid.ColCount(); ++c) {
      if (c > 0) out.push_back(',');
      const std::string_view cell = grid.Cell(c, r);
      AppendCsvField(out, IsAscii(cell) ? std::string_view(cell) : GbkToUtf8(cell));
    }
    out.push_back('\n');
  }
}

}  // namespace kestrin
