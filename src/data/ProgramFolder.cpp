#include "data/ProgramFolder.h"

#include <system_error>

namespace kestrin {

namespace {
std::filesystem::path& Folder() {
  static std::filesystem::path folder = ".";
  return folder;
}
}  // namespace

void SetProgramFolder(const std::filesystem::path& folder) {
  Folder() = folder;
}

const std::filesystem::path& ProgramFolder() {
  return Folder();
}

std::filesystem::path ProgramFile(std::string_view name) {
  return Folder() / std::filesystem::path(std::string(name));
}

bool ProgramFileExists(std::string_view name) {
  std::error_code ec;
  return std::filesystem::exists(ProgramFile(name), ec);
}

}  // namespace kestrin
