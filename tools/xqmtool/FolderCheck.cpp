#include "FolderCheck.h"

#include <filesystem>
#include <system_error>

#include "data/FileLayout.h"

namespace kestrin {

namespace {

bool Holds(const std::filesystem::path& folder, std::string_view name) {
  std::error_code error;
  return std::filesystem::is_regular_file(folder / name, error);
}

// What is wrong when `folder` is not a folder at all; empty when it is one.
std::string NotAFolder(const std::string& folder) {
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return {};
  return "xqmtool: " + folder + " is not a folder";
}

}  // namespace

std::string FolderProblem(const std::string& folder) {
  if (std::string problem = NotAFolder(folder); !problem.empty()) return problem;
  const std::filesystem::path path(folder);
  if (Holds(path, layout::kBandFileName) || Holds(path, layout::kStockTypeFileName) ||
      Holds(path, layout::kLineListFileName)) {
    return {};
  }
  for (const layout::TableFile* file : layout::kTableFiles) {
    if (Holds(path, file->name)) return {};
  }
  return "xqmtool: " + folder + " holds none of the client's data files";
}

std::string CodeTableProblem(const std::string& folder) {
  if (std::string problem = NotAFolder(folder); !problem.empty()) return problem;
  if (!Holds(folder, layout::kBandFileName)) {
    return "xqmtool: " + folder + " holds no " + std::string(layout::kBandFileName);
  }
  return {};
}

}  // namespace kestrin
