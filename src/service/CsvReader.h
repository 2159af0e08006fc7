// A vendor's CSV file (UTF-8, a header row, quoting as RFC 4180 has it),
// read record by record through a buffer of its own, so that a file of
// millions of rows costs the memory of a few of them. Columns are found by
// their header's name; every error names the file, its line and the field.
//
// What is taken: a field is quoted only when its first byte is a double
// quote, and a quoted field ends with a quote followed by a comma or the end
// of the line ("" inside it is one quote; line breaks inside it are text).
// A record ends with LF or CR LF. Refused, naming the line: any other
// double quote, a file that ends inside a quoted field, a record with more
// or fewer fields than the header, and a record longer than kLongestRecord
// bytes (so that memory stays bounded whatever the file holds). A line of
// blanks only is passed over.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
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
  static constexpr size_t kLongestRecord = size_t{64} << 10;

  // Opens the file and reads its header row; InputError when it cannot be
  // read or has no header.
  explicit CsvReader(const std::filesystem::path& file);
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  // The column of a header name; InputError when the file has none, or
  // names it twice.
  size_t Column(std::string_view name) const;
  // Whether the header names a column (once or more): for a column that
  // may be left out.
  bool Names(std::string_view name) const;
  // The next record's fields, each valid until the next call; false at the
  // end. InputError for a record that is malformed or of another width
  // than the header.
  bool Next();
  std::string_view Field(size_t column) const { return fields_[column]; }

  // The field of a column, trimmed of blanks, as a finite number;
  // InputError naming the column when it is none.
  double Number(size_t column) const;
  // An InputError at the current line about a column's field.
  [[noreturn]] void Fail(size_t column, std::string_view why) const;
  [[noreturn]] void FailLine(std::string_view why) const;
  const std::string& Name() const { return name_; }
  size_t Line() const { return line_; }

 private:
  // The next record's fields into `text_` and `fields_`; false at the end
  // of the file. `blank` tells a line of blanks only.
  // Reads the next record (a line, or more where a quoted field holds line
  // breaks) into its fields; false at the file's end. The reading is at a
  // field's first byte, in a field that is not quoted, in a quoted one, just
  // after a quote in a quoted field (its end, or the first of two), or after
  // a CR that followed the closing quote.
  bool ReadRecord(bool& blank);
  // The fields of the record read, from the ends of its text.
  void SplitFields();
  // Before a record's first byte; at the line feed that ends a field that is
  // not quoted.
  void StartRecord();
  void EndPlainLine();
  // The next byte of the file, or -1 at its end.
  int NextByte() {
    if (begin_ == end_ && !Refill()) return -1;
    return static_cast<unsigned char>(buffer_[begin_++]);
  }
  bool Refill();

  std::string name_;
  struct Close {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Close> file_;  // none once read to its end
  std::unique_ptr<char[]> buffer_;          // not zeroed: only what was read is looked at
  size_t begin_ = 0, end_ = 0;              // unread bytes in the buffer
  std::string text_;                        // the record's fields, unquoted, one after another
  std::vector<size_t> ends_;                // where each field ends in `text_`
  std::vector<std::string_view> fields_;
  std::vector<std::string> header_;
  size_t line_ = 0;       // of the current record's first line
  size_t next_line_ = 1;  // of the next byte to read
};

}  // namespace kestrin::service
