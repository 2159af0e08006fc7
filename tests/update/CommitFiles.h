// The folder the commit tests cut a package in: three data files that are
// there, and a package that replaces them and brings a fourth.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "data/FileLayout.h"
#include "package/DataPackage.h"
#include "platform/FileBytes.h"

namespace kestrin::test {

inline const std::map<std::string, std::string> kOldFiles = {
    {std::string(layout::kStrengthFile.name), "old strength"},
    {std::string(layout::kBandFileName), "old codes"},
    {std::string(layout::kStockTypeFileName), "old types"},
    {"xqmxqm.exe", "the client"}};
inline const std::vector<PackageContent> kNewFiles = {
    {std::string(layout::kStrengthFile.name), "new strength"},
    {std::string(layout::kBandFileName), "new codes"},
    {std::string(layout::kStockTypeFileName), "new types"},
    {std::string(layout::kConceptFile.name), "new growth"}};
// Two renames for each data file that is there, one for the new one.
inline constexpr int kCommitRenames = 7;

inline std::string ReadOrMissing(const std::filesystem::path& file) {
  std::string bytes;
  if (!ReadWholeFile(file, bytes)) return "<missing>";
  return bytes;
}

// Every entry of the folder with its bytes.
inline std::map<std::string, std::string> Everything(const TempFolder& folder) {
  std::map<std::string, std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    found[entry.path().filename().string()] =
        entry.is_directory() ? "<folder>" : ReadOrMissing(entry.path());
  }
  return found;
}

// The folder before the package, and after it.
inline std::map<std::string, std::string> OldFolder() {
  return kOldFiles;
}
inline std::map<std::string, std::string> NewFolder() {
  auto files = OldFolder();
  for (const PackageContent& file : kNewFiles) files[file.name] = file.bytes;
  return files;
}

inline void WriteOld(const TempFolder& folder) {
  for (const auto& [name, bytes] : kOldFiles) folder.Write(name, bytes);
}

}  // namespace kestrin::test
