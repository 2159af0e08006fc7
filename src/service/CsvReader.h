// A vendor's CSV file (UTF-8, a header row, RFC 4180 quoting), read row by
// row through a buffer of its own, so that a file of millions of rows costs
// the memory of a few of them. Columns are found by their header's name;
// every error names the file, its line and the field.
#pragma once

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::service {

// Input that is not as the service's documentation describes it: the text
// says where ("bars.csv:12: volume: ...").
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CsvReader {
 public:
  // Opens the file and reads its header row; InputError when it cannot be
  // read or has no header.
  explicit CsvReader(const std::filesystem::path& file);
  ~CsvReader();
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  // The column of a header name; InputError when the file has none.
  size_t Column(std::string_view name) const;
  // The next row's fields, each valid until the next call; false at the
  // end. A blank line is passed over; a row shorter than the header is an
  // error naming the first missing column.
  bool Next();
  std::string_view Field(size_t column) const { return fields_[column]; }

  // The field of a column, trimmed of blanks, as a number; InputError
  // naming the column when it is none.
  double Number(size_t column) const;
  // An InputError at the current line about a column's field.
  [[noreturn]] void Fail(size_t column, std::string_view why) const;
  [[noreturn]] void FailLine(std::string_view why) const;
  const std::string& Name() const { return name_; }
  size_t Line() const { return line_; }

 private:
  // The next line of the file into `row_` (quoted line breaks included);
  // false at the end.
  bool ReadLine();
  void Split();

  std::string name_;
  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  size_t begin_ = 0, end_ = 0;  // unread bytes in the buffer
  bool eof_ = false;
  std::string row_;       // the current line, unquoted fields built in `unquoted_`
  std::string unquoted_;  // storage of the fields that were quoted
  std::vector<std::string_view> fields_;
  std::vector<std::string> header_;
  size_t line_ = 0;       // of the current row's first line
  size_t next_line_ = 1;  // of the next line to read
};

}  // namespace kestrin::service
