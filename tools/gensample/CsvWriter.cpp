#include "CsvWriter.h"

#include <charconv>
#include <stdexcept>

#include "data/Csv.h"

namespace kestrin {

namespace {
constexpr size_t kSpillAt = 1 << 20;
}

CsvWriter::CsvWriter(const std::filesystem::path& path)
    : path_(path), out_(path, std::ios::binary | std::ios::trunc) {
  if (!out_) throw std::runtime_error("cannot write " + path.string());
  buffer_.reserve(kSpillAt + 4096);
}

void CsvWriter::Separate() {
  if (!row_start_) buffer_ += ',';
  row_start_ = false;
}

CsvWriter& CsvWriter::Text(std::string_view text) {
  Separate();
  AppendCsvField(buffer_, text);
  return *this;
}

CsvWriter& CsvWriter::Whole(int64_t value) {
  Separate();
  char text[24];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  buffer_.append(text, end);
  return *this;
}

CsvWriter& CsvWriter::Cents(int64_t cents) {
  Separate();
  if (cents < 0) {
    buffer_ += '-';
    cents = -cents;
  }
  char text[24];
  const auto end = std::to_chars(text, text + sizeof text, cents / 100).ptr;
  buffer_.append(text, end);
  const int rest = static_cast<int>(cents % 100);
  buffer_ += '.';
  buffer_ += static_cast<char>('0' + rest / 10);
  buffer_ += static_cast<char>('0' + rest % 10);
  return *this;
}

void CsvWriter::EndRow() {
  buffer_ += '\n';
  row_start_ = true;
  if (buffer_.size() >= kSpillAt) Spill();
}

void CsvWriter::Spill() {
  out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  buffer_.clear();
  if (!out_) throw std::runtime_error("cannot write " + path_.string());
}

void CsvWriter::Close() {
  Spill();
  out_.close();
  if (!out_) throw std::runtime_error("cannot write " + path_.string());
}

}  // namespace kestrin
