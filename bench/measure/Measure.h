// Timing and the report line of every benchmark program, native or Windows.
#pragma once

#include <functional>
#include <string>

namespace kestrin::bench {

// The best of `runs` timings of `work`, in milliseconds.
double BestMs(int runs, const std::function<void()>& work);

// Prints one line: "name: ours X ms, baseline Y ms, ratio R (target <= T)";
// a target of 0 prints the ratio for information only.
void Report(const std::string& name, double ours_ms, double baseline_ms, double target);

}  // namespace kestrin::bench
