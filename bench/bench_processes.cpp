// Whole xqmtool processes on a full-market folder, each against a process
// that only reads the bytes of the same files and exits, side by side in one
// run (best of several runs each).
//   bench_processes [--quick]
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "BenchSupport.h"
#include "data/FileLayout.h"

using namespace kestrin::bench;
namespace layout = kestrin::layout;

namespace {

// Runs a program to its end with its output thrown away; its time in ms.
double RunMs(const std::vector<std::string>& command) {
  std::fflush(stdout);  // the child must not write this process's buffer again
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
      _exit(126);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bench_processes: %s failed\n", command[0].c_str());
    return -1;
  }
  return std::chrono::duration<double, std::milli>(end - start).count();
}

double BestRunMs(int runs, const std::vector<std::string>& command) {
  double best = 1e300;
  for (int k = 0; k < runs; ++k) best = std::min(best, RunMs(command));
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const int runs = quick ? 1 : 10;
  const std::string folder = BenchmarkFolder(quick);
  std::printf(
      "whole processes (%s data set), best of %d runs; baseline: a process that\n"
      "reads the bytes of the same files and exits\n",
      quick ? "small" : "full-market", runs);
  // Every command starts as the client does: the strength page, the code
  // list and the stock-type table.
  const std::vector<std::string_view> start = {layout::kStrengthFile.name, layout::kBandFileName,
                                               layout::kStockTypeFileName};
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string_view> files;
  };
  const Case cases[] = {
      {"xqmtool pick short",
       {"pick", "short", folder},
       {layout::kGrowthFile.name, layout::kCapitalFile.name, layout::kLineListFileName}},
      {"xqmtool pick mid",
       {"pick", "mid", folder},
       {layout::kMainForceFile.name, layout::kGrowthFile.name, layout::kLineListFileName}},
      {"xqmtool pick hot",
       {"pick", "hot", folder},
       {layout::kIndustryFile.name, layout::kTurnoverFile.name}},
      {"xqmtool export frmZiJin.SG_1",
       {"export", folder, "frmZiJin.SG_1"},
       {layout::kCapitalFile.name}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> ours = {KESTRIN_XQMTOOL};
    ours.insert(ours.end(), c.args.begin(), c.args.end());
    std::vector<std::string> baseline = {KESTRIN_READ_FILES, folder};
    baseline.insert(baseline.end(), start.begin(), start.end());
    baseline.insert(baseline.end(), c.files.begin(), c.files.end());
    std::vector<std::string> keeping = {KESTRIN_READ_FILES, "--keep", folder};
    keeping.insert(keeping.end(), baseline.begin() + 2, baseline.end());
    const double ours_ms = BestRunMs(runs, ours);
    const double baseline_ms = BestRunMs(runs, baseline);
    const double keeping_ms = BestRunMs(runs, keeping);
    if (ours_ms < 0 || baseline_ms < 0 || keeping_ms < 0) return 1;
    Report(c.name, ours_ms, baseline_ms, 5);
    Report("  (the same vs reading the files into memory it keeps)", ours_ms, keeping_ms, 0);
  }
  return 0;
}
