#include "ExportCommand.h"

#include "data/Csv.h"
#include "platform/FileBytes.h"

namespace kestrin {

bool ExportToStream(const StringGrid& grid, FILE* out) {
  // Scripts read it: the cells as they are.
  WriteCsvRows(grid, CsvFor::kScript,
               [out](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), out); });
  return std::fflush(out) == 0 && !std::ferror(out);
}

bool ExportToFile(const StringGrid& grid, const std::string& path) {
  return ReplaceWholeFile(path, SpreadsheetFile(grid));
}

}  // namespace kestrin
