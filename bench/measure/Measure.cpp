#include "Measure.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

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

}  // namespace kestrin::bench
