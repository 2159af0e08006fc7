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

void AppendCsvRow(std::string& out, const StringGrid& grid, int row) {
  for (int c = 0; c < grid.ColCount(); ++c) {
    if (c > 0) out.push_back(',');
    const std::string_view cell = grid.Cell(c, row);
    AppendCsvField(out, IsAscii(cell) ? cell : std::string_view(GbkToUtf8(cell)));
  }
  out.push_back('\n');
}

}  // namespace

void AppendCsvRows(std::string& out, const StringGrid& grid) {
  for (int r = 0; r < grid.RowCount(); ++r) AppendCsvRow(out, grid, r);
}

void WriteCsvRows(const StringGrid& grid, const std::function<void(std::string_view)>& write) {
  constexpr size_t kPiece = size_t{1} << 20;
  std::string out;
  out.reserve(kPiece + 4096);
  for (int r = 0; r < grid.RowCount(); ++r) {
    AppendCsvRow(out, grid, r);
    if (out.size() >= kPiece) {
      write(out);
      out.clear();
    }
  }
  if (!out.empty()) write(out);
}

}  // namespace kestrin
