#include "analysis/StockRows.h"

#include <algorithm>

#include "data/DataFile.h"
#include "data/LineSplit.h"
#include "data/TextUtil.h"
#include "data/Watchlist.h"

namespace kestrin {

namespace {

bool IsBreak(char c) {
  return c == '\r' || c == '\n' || c == '\0';
}

// The second line of a restored text, as SplitLines finds it; false when
// the text is only the start of a record and stops before that line ends.
bool SecondLine(std::string_view text, bool whole, std::string& code) {
  code.clear();
  const auto first = std::find_if(text.begin(), text.end(), IsBreak);
  if (first == text.end()) return whole;
  if (*first == '\0') return true;  // the text ends within its first line
  auto start = first + 1;
  if (*first == '\r' && start != text.end() && *start == '\n') ++start;
  const auto end = std::find_if(start, text.end(), IsBreak);
  if (end == text.end() && !whole) return false;
  code = std::string(TrimView(
      text.substr(static_cast<size_t>(start - text.begin()), static_cast<size_t>(end - start))));
  return true;
}

// A record's code (its second line), restored from the record's last bytes
// when they hold it, else from the whole record.
std::string CodeOf(std::string_view stored) {
  constexpr size_t kTail = 64;
  std::string code;
  if (stored.size() > kTail &&
      SecondLine(ReverseText(stored.substr(stored.size() - kTail)), false, code)) {
    return code;
  }
  SecondLine(ReverseText(stored), true, code);
  return code;
}

std::string DamagedNotice(const layout::TableFile& source) {
  return std::string(source.what) + "数据 " + std::string(source.name) + " 已损坏。";
}

}  // namespace

std::optional<StockRows> ReadStockRowsNoting(ProgramFolder& folder, const layout::TableFile& source,
                                             const std::set<std::string>& codes,
                                             std::vector<std::string>& notices) {
  const std::string what(source.what), file(source.name);
  try {
    auto rows = ReadStockRows(folder, source.name, source.header_rows, codes);
    if (!rows) notices.push_back("缺少" + what + "数据 " + file + "。");
    return rows;
  } catch (const DataFileError&) {
    notices.push_back(DamagedNotice(source));
    return std::nullopt;
  }
}

std::optional<StockRows> ReadPriceRows(ProgramFolder& folder, const std::set<std::string>& codes,
                                       std::vector<std::string>& notices) {
  const layout::TableFile& source = layout::kPriceFile;
  try {
    return ReadStockRows(folder, source.name, source.header_rows, codes);
  } catch (const DataFileError&) {
    notices.push_back(DamagedNotice(source));
    return std::nullopt;
  }
}

std::string StockCodeAt(const StringGrid& grid, int row) {
  if (row < grid.FixedRows() || row >= grid.RowCount() || grid.ColCount() < 2) return "";
  std::string code(TrimView(grid.Cell(1, row)));
  return IsWellFormedCode(code) ? code : "";
}

std::string CellAt(const RowCells* row, size_t col) {
  if (!row || col >= row->size()) return "";
  return std::string(TrimView((*row)[col]));
}

std::string JoinNotices(const std::vector<std::string>& notices) {
  std::string line;
  for (const std::string& notice : notices) line += (line.empty() ? "" : " ") + notice;
  return line;
}

int CodeListRow(const StringGrid& codes, std::string_view code) {
  for (int r = 1; r < codes.RowCount(); ++r) {
    if (TrimView(codes.Cell(0, r)) == code) return r;
  }
  return -1;
}

RowCells SplitRecord(std::string_view text, int cols) {
  RowCells cells;
  SplitLines(text, [&](std::string_view line) {
    cells.emplace_back(line.empty() ? std::string_view(" ") : line);
    return static_cast<int>(cells.size()) < cols;
  });
  return cells;
}

std::optional<StockRows> ReadStockRows(ProgramFolder& folder, std::string_view file_name,
                                       int header_rows, const std::set<std::string>& codes) {
  const auto bytes = ReadProgramFileShared(folder, file_name);
  if (!bytes) return std::nullopt;
  const TableFileLayout layout = ParseTableFile(*bytes, file_name);
  StockRows found;
  found.cols = layout.cols;
  const size_t first =
      std::min(static_cast<size_t>(std::max(header_rows, 0)), layout.records.size());
  for (size_t r = 0; r < first; ++r) {
    found.headers.push_back(SplitRecord(ReverseText(layout.records[r]), layout.cols));
  }
  for (size_t r = first; r < layout.records.size(); ++r) {
    if (found.rows.size() == codes.size()) break;
    const std::string_view stored = layout.records[r];
    const std::string code = CodeOf(stored);
    if (code.empty() || !codes.contains(code) || found.rows.contains(code)) continue;
    found.rows.emplace(code, SplitRecord(ReverseText(stored), layout.cols));
  }
  return found;
}

}  // namespace kestrin
