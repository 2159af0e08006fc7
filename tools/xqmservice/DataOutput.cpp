#include "DataOutput.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "DataWriter.h"
#include "data/FileLayout.h"

namespace kestrin::service {

namespace {

int Columns(const Rows& rows) {
  size_t cols = 1;
  for (const auto& row : rows) cols = std::max(cols, row.size());
  return static_cast<int>(cols);
}

}  // namespace

void WriteDataFolder(const DataFolder& folder, const std::filesystem::path& out,
                     const std::function<void()>& between) {
  namespace fs = std::filesystem;
  const fs::path parent = out.has_parent_path() ? out.parent_path() : fs::path(".");
  const std::string tag = std::to_string(::getpid());
  const fs::path fresh = parent / (out.filename().string() + ".new-" + tag);
  const fs::path aside = parent / (out.filename().string() + ".old-" + tag);
  std::error_code ignored;
  fs::remove_all(fresh, ignored);
  fs::create_directories(fresh);
  try {
    auto write = [&](const std::string& name, const std::string& bytes) {
      WriteBytes((fresh / name).string(), bytes);
      if (between) between();
    };
    for (const auto& [name, rows] : folder.tables) {
      write(name, EncodeTableFile(rows, Columns(rows), StorageVariant::kReversedRecords));
    }
    write(std::string(layout::kBandFileName),
          EncodeTableFile(folder.band, Columns(folder.band), StorageVariant::kReversedCells));
    write(std::string(layout::kStockTypeFileName),
          EncodeTableFile(folder.stock_types, Columns(folder.stock_types), StorageVariant::kPlain));
    write(std::string(layout::kLineListFileName), EncodeLineList(folder.line_list));
    write("xqmdata.txt", folder.date + "\r\n");
    // The new folder takes the output's place; the old one goes after.
    const bool had = fs::exists(out);
    if (had) fs::rename(out, aside);
    try {
      fs::rename(fresh, out);
    } catch (...) {
      if (had) fs::rename(aside, out, ignored);
      throw;
    }
    if (had) fs::remove_all(aside, ignored);
  } catch (...) {
    fs::remove_all(fresh, ignored);
    throw;
  }
}

}  // namespace kestrin::service
