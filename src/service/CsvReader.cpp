#include "service/CsvReader.h"

#include <algorithm>
#include <cmath>

#include "data/NumberText.h"
#include "data/TextUtil.h"

namespace kestrin::service {

namespace {

constexpr size_t kChunk = size_t{256} << 10;

// A field as an error message shows it: its first 60 bytes, control
// characters written as \xNN, so that a vendor's bytes never reach the
// operator's terminal as they are.
std::string Shown(std::string_view field) {
  constexpr size_t kShown = 60;
  std::string shown;
  for (const char c : field.substr(0, kShown)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    } else {
      shown += c;
    }
  }
  if (field.size() > kShown) shown += "...";
  return shown;
}

}  // namespace

CsvReader::CsvReader(const std::filesystem::path& file) : name_(file.filename().string()) {
  file_.reset(std::fopen(file.c_str(), "rb"));
  if (!file_) throw InputError(name_ + ": cannot be read");
  buffer_.reset(new char[kChunk]);
  text_.reserve(kLongestRecord);
  bool blank = false;
  if (!ReadRecord(blank)) {
    line_ = 1;
    FailLine("no header row");
  }
  for (size_t k = 0; k < fields_.size(); ++k) {
    std::string_view name = fields_[k];
    // A UTF-8 byte order mark is not part of the first name.
    if (k == 0 && name.starts_with("\xEF\xBB\xBF")) name.remove_prefix(3);
    header_.emplace_back(TrimView(name));
  }
}

size_t CsvReader::Column(std::string_view name) const {
  size_t found = header_.size();
  for (size_t k = 0; k < header_.size(); ++k) {
    if (header_[k] != name) continue;
    if (found != header_.size()) {
      throw InputError(name_ + ":1: the column \"" + std::string(name) + "\" twice");
    }
    found = k;
  }
  if (found == header_.size()) {
    throw InputError(name_ + ":1: no column \"" + std::string(name) + "\"");
  }
  return found;
}

bool CsvReader::Names(std::string_view name) const {
  return std::find(header_.begin(), header_.end(), name) != header_.end();
}

bool CsvReader::Refill() {
  if (!file_) return false;
  const size_t got = std::fread(buffer_.get(), 1, kChunk, file_.get());
  begin_ = 0;
  end_ = got;
  if (got > 0) return true;
  if (std::ferror(file_.get())) throw InputError(name_ + ": cannot be read to its end");
  file_.reset();
  return false;
}

void CsvReader::StartRecord() {
  text_.clear();
  ends_.clear();
  fields_.clear();
  line_ = next_line_;
}

void CsvReader::EndPlainLine() {
  // CR LF ends the line as LF does.
  const size_t start = ends_.empty() ? 0 : ends_.back();
  if (text_.size() > start && text_.back() == '\r') text_.pop_back();
  ends_.push_back(text_.size());
}

bool CsvReader::ReadRecord(bool& blank) {
  StartRecord();
  // Where the reading is (see Scan).
  enum { kStart, kPlain, kQuoted, kQuote, kQuoteCr } state = kStart;
  size_t bytes = 0;
  bool blanks_only = true;
  const auto end_field = [&] { ends_.push_back(text_.size()); };
  for (;;) {
    const int c = NextByte();
    if (c < 0) {
      if (state == kQuoted) FailLine("the file ends inside the quoted field that begins here");
      if (bytes == 0) return false;
      if (state == kPlain && text_.back() == '\r') text_.pop_back();
      end_field();
      break;
    }
    if (++bytes > kLongestRecord) {
      FailLine("a line longer than " + std::to_string(kLongestRecord) + " bytes");
    }
    if (c == '\n') ++next_line_;
    const char byte = static_cast<char>(c);
    switch (state) {
      case kStart:
        if (c == '"') {
          state = kQuoted;
          blanks_only = false;
          continue;
        }
        state = kPlain;
        [[fallthrough]];
      case kPlain:
        if (c == ',') {
          end_field();
          state = kStart;
          blanks_only = false;
          continue;
        }
        if (c == '\n') {
          EndPlainLine();
          break;
        }
        if (c == '"') FailLine("a double quote inside a field that is not quoted");
        if (c > ' ') blanks_only = false;
        text_.push_back(byte);
        continue;
      case kQuoted:
        if (c == '"') state = kQuote;
        if (c != '"') text_.push_back(byte);
        continue;
      case kQuote:
        if (c == '"') {
          text_.push_back('"');
          state = kQuoted;
          continue;
        }
        if (c == ',') {
          end_field();
          state = kStart;
          continue;
        }
        if (c == '\r') {
          state = kQuoteCr;
          continue;
        }
        [[fallthrough]];
      case kQuoteCr:
        if (c == '\n') {
          end_field();
          break;
        }
        FailLine("text after the double quote that ends a quoted field");
    }
    break;  // the line's end
  }
  SplitFields();
  blank = blanks_only && fields_.size() == 1;
  return true;
}

void CsvReader::SplitFields() {
  size_t from = 0;
  for (const size_t end : ends_) {
    fields_.emplace_back(std::string_view(text_).substr(from, end - from));
    from = end;
  }
}

bool CsvReader::Next() {
  for (;;) {
    bool blank = false;
    if (!ReadRecord(blank)) return false;
    if (blank) continue;
    if (fields_.size() < header_.size()) Fail(fields_.size(), "missing");
    if (fields_.size() > header_.size()) {
      FailLine(std::to_string(fields_.size()) + " fields, where the header names " +
               std::to_string(header_.size()));
    }
    return true;
  }
}

double CsvReader::Number(size_t column) const {
  const std::string_view text = TrimView(fields_[column]);
  double value = 0;
  if (text.empty() || !ParseNumberTo(text, value)) Fail(column, "not a number");
  if (!std::isfinite(value)) Fail(column, "not a finite number");
  return value;
}

void CsvReader::Fail(size_t column, std::string_view why) const {
  std::string where = name_ + ":" + std::to_string(line_) + ": ";
  if (column < header_.size()) where += header_[column] + ": ";
  where += std::string(why);
  if (column < fields_.size()) where += " (\"" + Shown(fields_[column]) + "\")";
  throw InputError(where);
}

void CsvReader::FailLine(std::string_view why) const {
  throw InputError(name_ + ":" + std::to_string(line_) + ": " + std::string(why));
}

}  // namespace kestrin::service
