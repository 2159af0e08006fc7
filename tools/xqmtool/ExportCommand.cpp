#include "ExportCommand.h"

#include <fstream>

#include "data/Csv.h"

namespace kestrin {

bool ExportToStream(const StringGrid& grid, FILE* out) {
  WriteCsvRows(grid, [out](std::string_view piece) {
    std::fwrite(piece.data(), 1, piece.size(), out);
  });
  std::fflush(out);
  return true;
}

bool ExportToFile(const StringGrid& grid, const std::string& path) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << "\xEF\xBB\xBF";
  WriteCsvRows(grid, [&file](std::string_view piece) {
    file.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  });
  file.flush();
  return static_cast<bool>(file);
}

}  // namespace kestrin
