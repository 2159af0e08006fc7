// A CSV file written row by row through a buffer of its own: the day files of
// the simulated market, which may hold millions of rows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace kestrin {

class CsvWriter {
 public:
  // Creates or replaces the file; throws std::runtime_error when it cannot.
  explicit CsvWriter(const std::filesystem::path& path);
  CsvWriter(const CsvWriter&) = delete;
  CsvWriter& operator=(const CsvWriter&) = delete;

  // One field each, in the row's order. A text is written as every CSV of
  // ours writes a field (AppendCsvField: quoted as RFC 4180 says).
  CsvWriter& Text(std::string_view text);
  CsvWriter& Whole(int64_t value);
  // Hundredths as a decimal with two places: 123456 is "1234.56".
  CsvWriter& Cents(int64_t cents);
  void EndRow();
  // Writes what is left; throws std::runtime_error when the file could not
  // take every byte. Without it, the bytes not yet written are lost.
  void Close();

 private:
  void Separate();
  void Spill();

  std::filesystem::path path_;
  std::ofstream out_;
  std::string buffer_;
  bool row_start_ = true;
};

}  // namespace kestrin
