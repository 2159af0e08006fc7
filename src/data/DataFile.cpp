#include "data/DataFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>

#include "data/FileSnapshot.h"
#include "data/LineSplit.h"
#include "data/ProgramFolder.h"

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

// Loads restored records into the grid: `block` holds their text at
// `spans`.
void LoadRestored(StringGrid& grid, std::string block, const std::vector<StringGrid::Span>& spans,
                  const TableFileLayout& layout, StorageVariant variant) {
  grid.LoadLines(layout.rows, layout.cols, std::move(block), spans);
  if (variant == StorageVariant::kReversedCells) {
    const int cols = std::min(grid.ColCount(), 8);
    for (int r = 0; r < grid.RowCount(); ++r) {
      for (int c = 0; c < cols; ++c) grid.ReverseCell(c, r);
    }
  }
}

}  // namespace

std::string ReverseText(std::string_view text) {
  return std::string(text.rbegin(), text.rend());
}

void ReverseInPlace(char* data, size_t size) {
  std::reverse(data, data + size);
}

void FillRow(StringGrid& grid, int row, std::string_view text) {
  grid.SetRowLines(row, text);
}

namespace {

bool ReadFromDisk(std::string_view file_name, std::string& bytes) {
  const std::filesystem::path path = ProgramFile(file_name);
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) return false;
  std::ifstream in;
  if (!std::filesystem::is_directory(status)) in.open(path, std::ios::binary);
  if (!in) throw DataFileError("无法打开数据文件 " + std::string(file_name) + "。");
  // Read to the end, whatever size the folder reported: the operation sees
  // the file as it is when it starts.
  const auto reported = std::filesystem::file_size(path, ec);
  const size_t size = ec ? 0 : static_cast<size_t>(reported);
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

std::shared_ptr<const std::string> ReadProgramFileShared(std::string_view file_name) {
  auto read = [&]() -> std::shared_ptr<const std::string> {
    auto bytes = std::make_shared<std::string>();
    if (!ReadFromDisk(file_name, *bytes)) return nullptr;
    return bytes;
  };
  FileSnapshot* snapshot = FileSnapshot::Active();
  return snapshot ? snapshot->File(std::string(file_name), read) : read();
}

long long MaxCellsForFileSize(size_t size) {
  return kBaseCells + kCellsPerByte * static_cast<long long>(size);
}

TableFileLayout ParseTableFile(std::string_view bytes, std::string_view file_name) {
  const size_t size = bytes.size();
  if (size < 8) Damaged(file_name, "文件短于 8 字节的表头");
  TableFileLayout layout;
  const int32_t rows = ReadInt32(bytes.data());
  const int32_t cols = ReadInt32(bytes.data() + 4);
  layout.rows = std::max<int32_t>(rows, 1);
  layout.cols = std::max<int32_t>(cols, 1);
  if (static_cast<long long>(layout.rows) > static_cast<long long>((size - 8) / 4)) {
    Damaged(file_name, "表头声明 " + std::to_string(rows) + " 行，文件容纳不下");
  }
  if (static_cast<long long>(layout.rows) * layout.cols > MaxCellsForFileSize(size)) {
    Damaged(file_name, "表头声明 " + std::to_string(rows) + " 行 " + std::to_string(cols) +
                           " 列，超出文件大小所能容纳的范围");
  }
  layout.records.reserve(static_cast<size_t>(layout.rows));
  size_t pos = 8;
  for (int r = 0; r < layout.rows; ++r) {
    if (size - pos < 4) {
      Damaged(file_name, "第 " + std::to_string(r + 1) + " 条记录的长度超出文件末尾");
    }
    const int32_t length = ReadInt32(bytes.data() + pos);
    pos += 4;
    if (length < 0) {
      Damaged(file_name, "第 " + std::to_string(r + 1) + " 条记录的长度为负数");
    }
    if (static_cast<size_t>(length) > size - pos) {
      Damaged(file_name, "第 " + std::to_string(r + 1) + " 条记录超出文件末尾");
    }
    layout.records.push_back(bytes.substr(pos, static_cast<size_t>(length)));
    pos += static_cast<size_t>(length);
  }
  return layout;
}

void FillTable(StringGrid& grid, const TableFileLayout& layout, StorageVariant variant) {
  std::string block;
  size_t total = 0;
  for (std::string_view record : layout.records) total += record.size();
  block.reserve(total);
  std::vector<StringGrid::Span> spans;
  spans.reserve(layout.records.size());
  for (std::string_view record : layout.records) {
    spans.push_back({block.size(), record.size()});
    if (variant == StorageVariant::kReversedRecords) {
      block.append(record.rbegin(), record.rend());
    } else {
      block.append(record);
    }
  }
  LoadRestored(grid, std::move(block), spans, layout, variant);
}

ReadResult LoadTable(std::string_view file_name, StringGrid& grid, StorageVariant variant) {
  if (FileSnapshot::Active()) {
    // The bytes are shared with the rest of the operation: the table copies.
    const auto shared = ReadProgramFileShared(file_name);
    if (!shared) return ReadResult::kAbsent;
    FillTable(grid, ParseTableFile(*shared, file_name), variant);
    return ReadResult::kRead;
  }
  // The bytes read become the table's text: each record is restored where
  // it lies.
  std::string bytes;
  if (!ReadFromDisk(file_name, bytes)) return ReadResult::kAbsent;
  const TableFileLayout layout = ParseTableFile(bytes, file_name);
  std::vector<StringGrid::Span> spans;
  spans.reserve(layout.records.size());
  for (std::string_view record : layout.records) {
    const size_t offset = static_cast<size_t>(record.data() - bytes.data());
    if (variant == StorageVariant::kReversedRecords) {
      ReverseInPlace(bytes.data() + offset, record.size());
    }
    spans.push_back({offset, record.size()});
  }
  LoadRestored(grid, std::move(bytes), spans, layout, variant);
  return ReadResult::kRead;
}

ReadResult ForEachRecord(std::string_view file_name, const HeaderHandler& header,
                         const RecordHandler& record) {
  const auto bytes = ReadProgramFileShared(file_name);
  if (!bytes) return ReadResult::kAbsent;
  const TableFileLayout layout = ParseTableFile(*bytes, file_name);
  header(layout.rows, layout.cols);
  std::string scratch;
  for (int r = 0; r < layout.rows; ++r) {
    std::string_view text = layout.records[static_cast<size_t>(r)];
    scratch.assign(text.rbegin(), text.rend());
    record(r, scratch);
  }
  return ReadResult::kRead;
}

}  // namespace kestrin
