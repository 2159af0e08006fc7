#include "service/CsvReader.h"

#include <cstring>

#include "data/NumberText.h"
#include "data/TextUtil.h"

namespace kestrin::service {

namespace {

constexpr size_t kChunk = size_t{1} << 20;

}  // namespace

CsvReader::CsvReader(const std::filesystem::path& file) : name_(file.filename().string()) {
  file_ = std::fopen(file.c_str(), "rb");
  if (!file_) throw InputError(name_ + ": cannot be read");
  buffer_.resize(2 * kChunk);
  if (!ReadLine()) {
    line_ = 1;
    FailLine("no header row");
  }
  // A UTF-8 byte order mark is not part of the first name.
  if (row_.starts_with("\xEF\xBB\xBF")) row_.erase(0, 3);
  Split();
  for (std::string_view field : fields_) header_.emplace_back(TrimView(field));
}

CsvReader::~CsvReader() {
  if (file_) std::fclose(file_);
}

size_t CsvReader::Column(std::string_view name) const {
  for (size_t k = 0; k < header_.size(); ++k) {
    if (header_[k] == name) return k;
  }
  throw InputError(name_ + ":1: no column \"" + std::string(name) + "\"");
}

bool CsvReader::ReadLine() {
  row_.clear();
  bool quoted = false;  // inside a quoted field, where a line break is text
  for (;;) {
    if (begin_ == end_) {
      if (eof_) break;
      const size_t got = std::fread(buffer_.data(), 1, buffer_.size(), file_);
      begin_ = 0;
      end_ = got;
      if (got == 0) {
        eof_ = true;
        break;
      }
    }
    const char* start = buffer_.data() + begin_;
    const size_t left = end_ - begin_;
    const auto* newline = static_cast<const char*>(std::memchr(start, '\n', left));
    const size_t take = newline ? static_cast<size_t>(newline - start) + 1 : left;
    const std::string_view piece(start, take);
    row_.append(piece);
    begin_ += take;
    for (char c : piece) quoted ^= c == '"';
    if (newline) {
      ++next_line_;
      if (!quoted) break;
    }
  }
  if (row_.empty()) return false;
  while (!row_.empty() && (row_.back() == '\n' || row_.back() == '\r')) row_.pop_back();
  return true;
}

void CsvReader::Split() {
  fields_.clear();
  if (row_.find('"') == std::string::npos) {
    size_t from = 0;
    for (;;) {
      const size_t comma = row_.find(',', from);
      fields_.emplace_back(std::string_view(row_).substr(from, comma - from));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    return;
  }
  // Quoted fields are unquoted into storage that does not move meanwhile.
  unquoted_.clear();
  unquoted_.reserve(row_.size());
  size_t at = 0;
  for (;;) {
    const size_t start = unquoted_.size();
    if (at < row_.size() && row_[at] == '"') {
      ++at;
      for (; at < row_.size(); ++at) {
        if (row_[at] != '"') {
          unquoted_.push_back(row_[at]);
        } else if (at + 1 < row_.size() && row_[at + 1] == '"') {
          unquoted_.push_back('"');
          ++at;
        } else {
          ++at;
          break;
        }
      }
      // What follows the closing quote up to the comma belongs to the field.
      while (at < row_.size() && row_[at] != ',') unquoted_.push_back(row_[at++]);
    } else {
      while (at < row_.size() && row_[at] != ',') unquoted_.push_back(row_[at++]);
    }
    fields_.emplace_back(std::string_view(unquoted_).substr(start, unquoted_.size() - start));
    if (at >= row_.size()) break;
    ++at;  // the comma
  }
}

bool CsvReader::Next() {
  for (;;) {
    line_ = next_line_;
    if (!ReadLine()) return false;
    if (TrimView(row_).empty()) continue;
    Split();
    if (fields_.size() < header_.size()) {
      Fail(fields_.size(), "missing");
    }
    return true;
  }
}

double CsvReader::Number(size_t column) const {
  const std::string_view text = TrimView(fields_[column]);
  double value = 0;
  if (text.empty() || !ParseNumberTo(text, value)) Fail(column, "not a number");
  return value;
}

void CsvReader::Fail(size_t column, std::string_view why) const {
  std::string where = name_ + ":" + std::to_string(line_) + ": ";
  if (column < header_.size()) where += header_[column] + ": ";
  where += std::string(why);
  if (column < fields_.size()) where += " (\"" + std::string(fields_[column]) + "\")";
  throw InputError(where);
}

void CsvReader::FailLine(std::string_view why) const {
  throw InputError(name_ + ":" + std::to_string(line_) + ": " + std::string(why));
}

}  // namespace kestrin::service
