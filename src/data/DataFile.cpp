#include "data/DataFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "data/ProgramFolder.h"
#include "data/ReverseBytes.h"

namespace kestrin {

namespace {

// Each record needs at least its 4-byte length, so a file can back no more
// rows than (size - 8) / 4. Columns cost no bytes (a short record leaves
// cells empty), so the cell count is bounded instead: a base that covers any
// real table, plus a margin that grows with the file.
constexpr long long kBaseCells = 1LL << 20;
constexpr long long kCellsPerByte = 2;

int32_t ReadInt32(const char* p) {
  uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(p[k]);
  return static_cast<int32_t>(v);
}

[[noreturn]] void Damaged(std::string_view file_name, const std::string& what) {
  throw DataFileError("数据文件 " + std::string(file_name) + " 已损坏：" + what +
                      "，未读入任何数据。");
}

// Replaces the grid's cells by new ones, restoring the code list's
// reversed cells.
void Adopt(StringGrid& grid, StringGrid::NewCells&& cells, StorageVariant variant) {
  grid.Replace(std::move(cells));
  if (variant == StorageVariant::kReversedCells) {
    const int cols = std::min(grid.ColCount(), 8);
    for (int r = 0; r < grid.RowCount(); ++r) {
      for (int c = 0; c < cols; ++c) grid.ReverseCell(c, r);
    }
  }
}

// The bytes of a table file, taken in order.
struct MemorySource {
  std::string_view bytes;
  size_t pos = 0;
  bool Take(size_t n, std::string_view& out) {
    if (bytes.size() - pos < n) return false;
    out = bytes.substr(pos, n);
    pos += n;
    return true;
  }
};

// The counts of a table file's header, checked against the file's `size`;
// `header` is what the file holds of its first 8 bytes.
std::pair<int, int> CheckedCounts(std::string_view header, size_t size,
                                  std::string_view file_name) {
  if (size < 8 || header.size() < 8) Damaged(file_name, "文件短于 8 字节的表头");
  const int32_t rows = ReadInt32(header.data());
  const int32_t cols = ReadInt32(header.data() + 4);
  const int row_count = std::max<int32_t>(rows, 1);
  const int col_count = std::max<int32_t>(cols, 1);
  if (static_cast<long long>(row_count) > static_cast<long long>((size - 8) / 4)) {
    Damaged(file_name, "表头声明 " + std::to_string(rows) + " 行，文件容纳不下");
  }
  if (static_cast<long long>(row_count) * col_count > MaxCellsForFileSize(size)) {
    Damaged(file_name, "表头声明 " + std::to_string(rows) + " 行 " + std::to_string(cols) +
                           " 列，超出文件大小所能容纳的范围");
  }
  return {row_count, col_count};
}

// Walks a table file of `size` bytes: its counts, checked against the size,
// go to on_header; then each record as stored goes to on_record with its
// index. Throws DataFileError (naming the file) at the first thing the bytes
// cannot back; nothing is called for a file whose header is damaged.
template <class OnHeader, class OnRecord>
void WalkTableFile(MemorySource& source, size_t size, std::string_view file_name,
                   OnHeader&& on_header, OnRecord&& on_record) {
  std::string_view header;
  if (size >= 8) source.Take(8, header);
  const auto [row_count, col_count] = CheckedCounts(header, size, file_name);
  on_header(row_count, col_count);
  for (int r = 0; r < row_count; ++r) {
    std::string_view field;
    if (!source.Take(4, field)) {
      Damaged(file_name, "第 " + std::to_string(r + 1) + " 条记录的长度超出文件末尾");
    }
    const int32_t length = ReadInt32(field.data());
    if (length < 0) {
      Damaged(file_name, "第 " + std::to_string(r + 1) + " 条记录的长度为负数");
    }
    std::string_view record;
    if (!source.Take(static_cast<size_t>(length), record)) {
      Damaged(file_name, "第 " + std::to_string(r + 1) + " 条记录超出文件末尾");
    }
    on_record(r, record);
  }
}

}  // namespace

std::string ReverseText(std::string_view text) {
  return std::string(text.rbegin(), text.rend());
}

void FillRow(StringGrid& grid, int row, std::string_view text) {
  grid.SetRowLines(row, text);
}

namespace {

// Opens a file of the program folder; false when there is none. `size` is
// the size the folder reports.
bool OpenProgramFile(const ProgramFolder& folder, std::string_view file_name, std::ifstream& in,
                     size_t& size) {
  const std::filesystem::path path = folder.File(file_name);
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) return false;
  if (!std::filesystem::is_directory(status)) in.open(path, std::ios::binary);
  if (!in) throw DataFileError("无法打开数据文件 " + std::string(file_name) + "。");
  const auto reported = std::filesystem::file_size(path, ec);
  size = ec ? 0 : static_cast<size_t>(reported);
  return true;
}

bool ReadFromDisk(const ProgramFolder& folder, std::string_view file_name, std::string& bytes) {
  std::ifstream in;
  size_t size = 0;
  if (!OpenProgramFile(folder, file_name, in, size)) return false;
  // Read to the end, whatever size the folder reported: the operation sees
  // the file as it is when it starts.
  bytes.resize(size);
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  const size_t got = static_cast<size_t>(in.gcount());
  bytes.resize(got);
  if (got == size && in.peek() != std::char_traits<char>::eof()) {
    // The file grew since it was measured: read on.
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
      bytes.append(chunk, static_cast<size_t>(in.gcount()));
    }
  }
  if (in.bad()) throw DataFileError("无法读取数据文件 " + std::string(file_name) + "。");
  return true;
}

}  // namespace

std::shared_ptr<const std::string> ReadProgramFileShared(ProgramFolder& folder,
                                                         std::string_view file_name) {
  auto read = [&]() -> std::shared_ptr<const std::string> {
    auto bytes = std::make_shared<std::string>();
    if (!ReadFromDisk(folder, file_name, *bytes)) return nullptr;
    return bytes;
  };
  FileSnapshot* snapshot = folder.Snapshot();
  return snapshot ? snapshot->File(std::string(file_name), read) : read();
}

long long MaxCellsForFileSize(size_t size) {
  return kBaseCells + kCellsPerByte * static_cast<long long>(size);
}

std::optional<TableFileHead> ReadTableHead(ProgramFolder& folder, std::string_view file_name,
                                           int count) {
  if (folder.Snapshot()) {
    // Within an operation that reads the whole file anyway: its bytes.
    const auto shared = ReadProgramFileShared(folder, file_name);
    if (!shared) return std::nullopt;
    const TableFileLayout layout = ParseTableFile(*shared, file_name);
    TableFileHead head{layout.rows, layout.cols, {}};
    for (int r = 0; r < std::min(count, static_cast<int>(layout.records.size())); ++r) {
      head.records.emplace_back(layout.records[static_cast<size_t>(r)]);
    }
    return head;
  }
  std::ifstream in;
  size_t size = 0;
  if (!OpenProgramFile(folder, file_name, in, size)) return std::nullopt;
  char header[8] = {};
  if (size >= 8) in.read(header, 8);
  const auto [rows, cols] =
      CheckedCounts(std::string_view(header, static_cast<size_t>(in.gcount())), size, file_name);
  TableFileHead head{rows, cols, {}};
  size_t left = size - 8;
  for (int r = 0; r < std::min(count, rows); ++r) {
    char field[4] = {};
    if (left < 4 || !in.read(field, 4)) {
      Damaged(file_name, "第 " + std::to_string(r + 1) + " 条记录的长度超出文件末尾");
    }
    left -= 4;
    const int32_t length = ReadInt32(field);
    if (length < 0) Damaged(file_name, "第 " + std::to_string(r + 1) + " 条记录的长度为负数");
    std::string record(static_cast<size_t>(length), '\0');
    if (static_cast<size_t>(length) > left ||
        !in.read(record.data(), static_cast<std::streamsize>(length))) {
      Damaged(file_name, "第 " + std::to_string(r + 1) + " 条记录超出文件末尾");
    }
    left -= static_cast<size_t>(length);
    head.records.push_back(std::move(record));
  }
  return head;
}

TableFileLayout ParseTableFile(std::string_view bytes, std::string_view file_name) {
  TableFileLayout layout;
  MemorySource source{bytes};
  WalkTableFile(
      source, bytes.size(), file_name,
      [&](int rows, int cols) {
        layout.rows = rows;
        layout.cols = cols;
        layout.records.reserve(static_cast<size_t>(rows));
      },
      [&](int, std::string_view record) { layout.records.push_back(record); });
  return layout;
}

void FillTable(StringGrid& grid, const TableFileLayout& layout, StorageVariant variant) {
  StringGrid::NewCells cells(layout.rows, layout.cols);
  size_t bytes = 0;
  for (std::string_view record : layout.records) bytes += record.size();
  cells.Reserve(bytes);
  for (std::string_view record : layout.records)
    cells.AddRecord(record, variant == StorageVariant::kReversedRecords);
  Adopt(grid, std::move(cells), variant);
}

ReadResult LoadTable(ProgramFolder& folder, std::string_view file_name, StringGrid& grid) {
  const StorageVariant variant = layout::StorageOf(file_name);
  if (folder.Snapshot()) {
    // The bytes are shared with the rest of the operation.
    const auto shared = ReadProgramFileShared(folder, file_name);
    if (!shared) return ReadResult::kAbsent;
    FillTable(grid, ParseTableFile(*shared, file_name), variant);
    return ReadResult::kRead;
  }
  // The file's bytes become the table's block: each record is restored in
  // place, and the table takes the block only when the whole file has been
  // read and found sound.
  std::ifstream in;
  size_t size = 0;
  if (!OpenProgramFile(folder, file_name, in, size)) return ReadResult::kAbsent;
  // A damaged header is refused before the rest is read.
  char header[8] = {};
  if (size >= 8) in.read(header, 8);
  const size_t header_size = static_cast<size_t>(in.gcount());
  CheckedCounts(std::string_view(header, header_size), size, file_name);
  StringGrid::CheckBlockSize(size);
  StringGrid::Block block(size);
  std::memcpy(block.data(), header, 8);
  in.read(block.data() + 8, static_cast<std::streamsize>(size - 8));
  // No length past the size the folder reported is believed.
  MemorySource source{
      std::string_view(block.data(), header_size + static_cast<size_t>(in.gcount()))};
  std::optional<StringGrid::NewCells> cells;
  WalkTableFile(
      source, size, file_name, [&](int rows, int cols) { cells.emplace(rows, cols); },
      [&](int, std::string_view record) {
        char* at = block.data() + (record.data() - source.bytes.data());
        if (variant == StorageVariant::kReversedRecords) ReverseBytes(at, at + record.size());
        cells->AddRecordAt(static_cast<size_t>(at - block.data()), record.size());
      });
  if (in.bad()) throw DataFileError("无法读取数据文件 " + std::string(file_name) + "。");
  cells->TakeBlock(std::move(block));
  Adopt(grid, std::move(*cells), variant);
  return ReadResult::kRead;
}

}  // namespace kestrin
