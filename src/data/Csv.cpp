#include "data/Csv.h"

#include <array>

#include "data/NumberText.h"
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

// The one field writer: `text` is UTF-8, or GBK when `needs` says kWide.
void AppendField(std::string& out, std::string_view text, unsigned char needs, CsvFor reader) {
  if (needs & kWide) {
    AppendCsvField(out, GbkToUtf8(text), reader);
    return;
  }
  const bool mark = reader == CsvFor::kSpreadsheet && ReadsAsFormula(text);
  if (!(needs & kNeedsQuotes)) {
    if (mark) out.push_back('\'');
    out.append(text);
    return;
  }
  out.push_back('"');
  if (mark) out.push_back('\'');
  for (char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

void AppendCsvRow(std::string& out, const StringGrid& grid, int row, CsvFor reader) {
  bool first = true;
  grid.ForEachCellInRow(row, [&](std::string_view cell) {
    if (!first) out.push_back(',');
    first = false;
    AppendField(out, cell, NeedsOf(cell), reader);
  });
  out.push_back('\n');
}

}  // namespace

bool ReadsAsFormula(std::string_view cell) {
  if (cell.empty()) return false;
  switch (cell.front()) {
    case '=':
    case '@':
    case '\t':
    case '\r':
      return true;
    case '+':
    case '-':
      return !IsNumber(cell);
    default:
      return false;
  }
}

void AppendCsvField(std::string& out, std::string_view utf8, CsvFor reader) {
  AppendField(out, utf8, NeedsOf(utf8) & kNeedsQuotes, reader);
}

void AppendCsvRows(std::string& out, const StringGrid& grid, CsvFor reader) {
  for (int r = 0; r < grid.RowCount(); ++r) AppendCsvRow(out, grid, r, reader);
}

std::string SpreadsheetFile(const StringGrid& grid) {
  std::string bytes = "\xEF\xBB\xBF";
  AppendCsvRows(bytes, grid, CsvFor::kSpreadsheet);
  return bytes;
}

void WriteCsvRows(const StringGrid& grid, CsvFor reader,
                  const std::function<void(std::string_view)>& write) {
  constexpr size_t kPiece = size_t{1} << 18;
  std::string out;
  out.reserve(kPiece + 4096);
  for (int r = 0; r < grid.RowCount(); ++r) {
    AppendCsvRow(out, grid, r, reader);
    if (out.size() >= kPiece) {
      write(out);
      out.clear();
    }
  }
  if (!out.empty()) write(out);
}

}  // namespace kestrin
