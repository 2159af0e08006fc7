// A folder of its own for one test, removed afterwards, and the program
// folder over it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataWriter.h"
#include "data/ProgramFolder.h"

namespace kestrin::test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The folder as a program folder (the one a test's client works on).
  ProgramFolder& files() const { return *files_; }
  std::string File(std::string_view name) const { return (path_ / name).string(); }
  void Write(std::string_view name, const std::string& bytes) const;
  // A table file from rows of cells, stored as its name says; the column
  // count is the longest row's unless given.
  void WriteTable(std::string_view name, const TextTable& rows, int cols = -1) const;

 private:
  std::filesystem::path path_;
  std::unique_ptr<ProgramFolder> files_;
};

}  // namespace kestrin::test
