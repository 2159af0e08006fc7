// A complete, deterministic data folder in the stored formats: the sample the
// client runs on out of the box, and the data of tests and benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SampleRandom.h"

namespace kestrin {

struct SampleOptions {
  int stocks = 5000;      // listed stocks
  int days = 20;          // trading days of the main-force, growth and sector files
  int capital_days = 5;   // day groups of the capital file (four values each)
  int price_days = 61;    // days of the price file: enough for the 60-day gain
  uint64_t seed = 20101;  // same seed, same bytes
  std::string data_date = "2026-12-15";
};

// A listed stock of the sample data.
struct SampleStock {
  std::string code;  // six digits
  std::string name;  // GBK
  std::string abbreviation;
  int industry = 0;           // index into IndustrySectors()
  std::vector<int> concepts;  // indexes into ConceptSectors()
  double capital = 0;         // circulating capital, 10^4 shares
  double activity = 0;        // how strongly the stock moves and trades
};

// `count` stocks in code order (600, 601, 603, 000, 002 and 300 codes) with
// names from the word pools, their sectors and sizes, drawn from `rng`.
std::vector<SampleStock> MakeSampleStocks(int count, Random& rng);

// Writes "xqmband.bin", "stocktype.bin", "xqmstockdata_1.bin" to
// "xqmstockdata_7.bin", "xqmstockdata_9.bin", "xqmstockdata_11.bin",
// "xqmstockdata_12.bin" and "xqmdata.txt" into the folder (which must exist).
void WriteSampleData(const std::string& folder, const SampleOptions& options);

}  // namespace kestrin
