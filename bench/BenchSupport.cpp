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

double BestMs(int runs, const std::function<void()>& work) {
  double best = 1e300;
  for (int k = 0; k < runs; ++k) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
  }
  return best;
}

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

void Report(const std::string& name, double ours_ms, double baseline_ms, double target) {
  const double ratio = baseline_ms > 0 ? ours_ms / baseline_ms : 0;
  std::printf("%-58s ours %8.2f ms  baseline %8.2f ms  ratio %5.2f", name.c_str(), ours_ms,
              baseline_ms, ratio);
  if (target > 0) {
    std::printf("  (target <= %.1f)%s", target, ratio <= target ? "" : "  ** above target **");
  }
  std::printf("\n");
  std::fflush(stdout);
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

}  // namespace kestrin::bench
