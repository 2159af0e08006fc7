// Timing and data for the benchmark programs.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace kestrin::bench {

// The best of `runs` timings of `work`, in milliseconds.
double BestMs(int runs, const std::function<void()>& work);

// A data folder of benchmark size (5,000 stocks, 60 trading days, 60 day
// groups in the capital file), or a small one for --quick; made once per run
// in the system's temporary folder and removed at exit.
std::string BenchmarkFolder(bool quick);

// Prints one line: "name: ours X ms, baseline Y ms, ratio R (target <= T)";
// a target of 0 prints the ratio for information only.
void Report(const std::string& name, double ours_ms, double baseline_ms, double target);

// The whole file as bytes.
std::string ReadFileBytes(const std::string& path);

}  // namespace kestrin::bench
