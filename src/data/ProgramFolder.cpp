#include "data/ProgramFolder.h"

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

}  // namespace kestrin
