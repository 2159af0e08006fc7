// A folder of its own for one test, removed afterwards; it becomes the
// program folder while the test runs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "DataWriter.h"

namespace kestrin::test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const;
  // A reversed-records table file from rows of cells; the column count is the
  // longest row's unless given.
  void WriteTable(const std::string& name, const TextTable& rows, int cols = -1,
                  StorageVariant variant = StorageVariant::kReversedRecords) const;

 private:
  std::filesystem::path path_;
};

}  // namespace kestrin::test
