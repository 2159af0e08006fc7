#include "data/DataWriter.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "platform/FileBytes.h"

namespace kestrin {

namespace {
void AppendInt32(std::string& out, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xff));
}
}  // namespace

std::string JoinRecord(const std::vector<std::string>& cells) {
  size_t used = cells.size();
  while (used > 0 && cells[used - 1].empty()) --used;
  std::string text;
  for (size_t c = 0; c < used; ++c) {
    if (c > 0) text += "\r\n";
    text += cells[c];
  }
  return text;
}

std::string FrameTableFile(int rows, int cols, const std::vector<std::string>& records) {
  std::string out;
  AppendInt32(out, rows);
  AppendInt32(out, cols);
  for (const std::string& record : records) {
    AppendInt32(out, static_cast<int32_t>(record.size()));
    out += record;
  }
  return out;
}

std::string EncodeTableFile(std::string_view file_name, const TextTable& rows, int cols) {
  const StorageVariant variant = layout::StorageOf(file_name);
  std::vector<std::string> records;
  records.reserve(rows.size());
  for (const auto& row : rows) {
    std::string text;
    if (variant == StorageVariant::kReversedCells) {
      std::vector<std::string> cells = row;
      for (size_t c = 0; c < cells.size() && c < 8; ++c) {
        std::reverse(cells[c].begin(), cells[c].end());
      }
      text = JoinRecord(cells);
    } else {
      text = JoinRecord(row);
      if (variant == StorageVariant::kReversedRecords) std::reverse(text.begin(), text.end());
    }
    records.push_back(std::move(text));
  }
  return FrameTableFile(static_cast<int>(rows.size()), cols, records);
}

std::string EncodeLineList(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out.append(line.rbegin(), line.rend());
    out += "\r\n";
  }
  return out;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  if (!ReplaceWholeFile(path, bytes)) throw std::runtime_error("cannot write " + path);
}

}  // namespace kestrin
