#include "analysis/Tables.h"

#include "data/DataFile.h"

namespace kestrin::analysis {

std::optional<StringGrid> ReadTable(ProgramFolder& files, const layout::TableFile& file) {
  StringGrid table(file.Columns(1), file.header_rows + 1, 0, file.header_rows);
  if (LoadTable(files, file.name, table) != ReadResult::kRead) return std::nullopt;
  return table;
}

}  // namespace kestrin::analysis
