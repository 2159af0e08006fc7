// Data for the native benchmark programs, and their timing (Measure.h).
#pragma once

#include <string>

#include "Measure.h"

namespace kestrin::bench {

// A data folder of benchmark size (5,000 stocks, 60 trading days, 60 day
// groups in the capital file), or a small one for --quick; made once per run
// in the system's temporary folder and removed at exit.
std::string BenchmarkFolder(bool quick);

// The whole file as bytes.
std::string ReadFileBytes(const std::string& path);

}  // namespace kestrin::bench
