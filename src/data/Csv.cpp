#include "data/Csv.h"

#include <array>

#include "platform/Gbk.h"

namespace kestrin {

namespace {

// What a byte asks of its field: quotes around it, or a conversion from GBK.
enum : unsigned char { kNeedsQuotes = 1, kWide = 2 };
constexpr std::array<unsigned char, 256> kByteNeeds = [] {
  std::array<unsigned char, 256> needs{};
  for (unsigned char c : {',', '"', '\r', '\n'}) needs[c] = kNeedsQuotes;
  for (size_t c = 0x80; c < needs.size(); ++c) needs[c] = kWide;
  return needs;
}();

// One pass over a field: no search per special byte.
unsigned char NeedsOf(std::string_view text) {
  unsigned char needs = 0;
  for (char c : text) needs |= kByteNeeds[static_cast<unsigned char>(c)];
  return needs;
}

void AppendQuoted(std::string& out, std::string_view text) {
  out.push_back('"');
  for (char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

void AppendCsvRow(std::string& out, const StringGrid& grid, int row) {
  bool first = true;
  grid.ForEachCellInRow(row, [&](std::string_view cell) {
    if (!first) out.push_back(',');
    first = false;
    const unsigned char needs = NeedsOf(cell);
    if (needs & kWide) {
      AppendCsvField(out, GbkToUtf8(cell));
    } else if (needs & kNeedsQuotes) {
      AppendQuoted(out, cell);
    } else {
      out.append(cell);
    }
  });
  out.push_back('\n');
}

}  // namespace

void AppendCsvField(std::string& out, std::string_view utf8) {
  if (NeedsOf(utf8) & kNeedsQuotes) {
    AppendQuoted(out, utf8);
  } else {
    out.append(utf8);
  }
}

void AppendCsvRows(std::string& out, const StringGrid& grid) {
  for (int r = 0; r < grid.RowCount(); ++r) AppendCsvRow(out, grid, r);
}

void WriteCsvRows(const StringGrid& grid, const std::function<void(std::string_view)>& write) {
  constexpr size_t kPiece = size_t{1} << 18;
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
