#include "ExportCommand.h"

#include <fstream>

#include "data/Csv.h"

namespace kestrin {

bool ExportToStream(const StringGrid& grid, FILE* out) {
  // Scripts read it: the cells as they are.
  WriteCsvRows(grid, CsvFor::kScript,
               [out](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), out); });
  return std::fflush(out) == 0 && !std::ferror(out);
}

bool ExportToFile(const StringGrid& grid, const std::string& path) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << "\xEF\xBB\xBF";
  WriteCsvRows(grid, CsvFor::kSpreadsheet, [&file](std::string_view piece) {
    file.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  });
  file.close();
  return !file.fail();
}

}  // namespace kestrin
