#include "BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "SampleData.h"

namespace kestrin::bench {

namespace {
struct FolderHolder {
  std::filesystem::path path;
  ~FolderHolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};
}  // namespace

std::string BenchmarkFolder(bool quick) {
  static FolderHolder holder;
  if (holder.path.empty()) {
    // A folder per process: benchmarks may run side by side (CTest -j).
    holder.path =
        std::filesystem::temp_directory_path() / ("kestrin-bench-data-" + std::to_string(getpid()));
    std::filesystem::create_directories(holder.path);
    SampleOptions options;
    options.stocks = quick ? 300 : 5000;
    options.days = quick ? 20 : 60;
    options.capital_days = quick ? 5 : 60;
    WriteSampleData(holder.path.string(), options);
  }
  return holder.path.string();
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

}  // namespace kestrin::bench
