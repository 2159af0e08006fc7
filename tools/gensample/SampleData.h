// A complete, deterministic data folder in the stored formats: the sample the
// client runs on out of the box, and the data of tests and benchmarks.
#pragma once

#include <cstdint>
#include <string>

namespace kestrin {

struct SampleOptions {
  int stocks = 5000;      // listed stocks
  int days = 20;          // trading days of the main-force, growth and sector files
  int capital_days = 5;   // day groups of the capital file (four values each)
  uint64_t seed = 20101;  // same seed, same bytes
  std::string data_date = "2026-12-15";
};

// Writes "xqmband.bin", "stocktype.bin", "xqmstockdata_1.bin" to
// "xqmstockdata_7.bin", "xqmstockdata_9.bin", "xqmstockdata_11.bin" and
// "xqmdata.txt" into the folder (which must exist).
void WriteSampleData(const std::string& folder, const SampleOptions& options);

}  // namespace kestrin
