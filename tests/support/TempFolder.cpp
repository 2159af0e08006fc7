#include "TempFolder.h"

#include <atomic>
#include <chrono>
#include <system_error>

namespace kestrin::test {

namespace {
std::atomic<int> counter{0};
}

TempFolder::TempFolder() {
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  path_ = std::filesystem::temp_directory_path() /
          ("kestrin-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
  files_ = std::make_unique<ProgramFolder>(path_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempFolder::Write(std::string_view name, const std::string& bytes) const {
  WriteBytes(File(name), bytes);
}

void TempFolder::WriteTable(std::string_view name, const TextTable& rows, int cols) const {
  if (cols < 0) {
    cols = 1;
    for (const auto& row : rows) cols = std::max(cols, static_cast<int>(row.size()));
  }
  Write(name, EncodeTableFile(name, rows, cols));
}

}  // namespace kestrin::test
