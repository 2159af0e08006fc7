// The data core on a full-market data set: loading, sorting, the ratio.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "analysis/CapitalTable.h"
#include "data/DataFile.h"
#include "data/FileLayout.h"
#include "data/LineList.h"
#include "data/NumberText.h"
#include "data/ProgramFolder.h"
#include "data/TableSort.h"

using namespace kestrin;
using namespace kestrin::bench;

namespace {

// The work no reader can avoid: read the bytes, walk the records, reverse each.
size_t ReadAndReverse(const std::string& file) {
  const std::string bytes = ReadFileBytes(file);
  std::string scratch;
  size_t pos = 8, total = 0;
  while (pos + 4 <= bytes.size()) {
    uint32_t length;
    std::memcpy(&length, bytes.data() + pos, 4);
    pos += 4;
    if (length > bytes.size() - pos) break;
    scratch.assign(bytes.rbegin() + static_cast<long>(bytes.size() - pos - length),
                   bytes.rbegin() + static_cast<long>(bytes.size() - pos));
    total += scratch.size();
    pos += length;
  }
  return total;
}

// Reads every cell once: a loaded table splits its rows into cells as they
// are first read, so this is the rest of a load's work.
size_t ReadEveryCell(const StringGrid& grid) {
  size_t total = 0;
  for (int r = 0; r < grid.RowCount(); ++r) {
    for (int c = 0; c < grid.ColCount(); ++c) total += grid.Cell(c, r).size();
  }
  return total;
}

// The benchmark's data folder.
ProgramFolder* files = nullptr;

void BenchLoad(int runs) {
  const std::string file = files->File(layout::kCapitalFile.name).string();
  StringGrid page_grid(4, 3, 3, 2);
  LoadTable(*files, layout::kCapitalFile.name, page_grid);
  const double reload =
      BestMs(runs, [&] { LoadTable(*files, layout::kCapitalFile.name, page_grid); });
  const double first = BestMs(runs, [&] {
    StringGrid grid(4, 3, 3, 2);
    LoadTable(*files, layout::kCapitalFile.name, grid);
  });
  size_t sink = 0;
  const double split = BestMs(runs, [&] {
    StringGrid grid(4, 3, 3, 2);
    LoadTable(*files, layout::kCapitalFile.name, grid);
    sink += ReadEveryCell(grid);
  });
  const double baseline = BestMs(runs, [&] { sink += ReadAndReverse(file); });
  char name[128];
  std::snprintf(name, sizeof name, "LoadTable capital file, reload (%d x %d)", page_grid.RowCount(),
                page_grid.ColCount());
  Report(name, reload, baseline, 2);
  Report("LoadTable capital file, into a new table", first, baseline, 3);
  Report("  (into a new table, then every cell read)", split, baseline, 3);
  if (sink == 1) std::puts("");
}

// What a loaded table holds against its file's size, and the process's peak.
void ReportMemory() {
  const size_t file = ReadFileBytes(files->File(layout::kCapitalFile.name).string()).size();
  StringGrid grid(4, 3, 3, 2);
  LoadTable(*files, layout::kCapitalFile.name, grid);
  const double held = static_cast<double>(grid.BytesHeld());
  std::printf("%-58s held %8.2f MB  file     %8.2f MB  ratio %5.2f  (target <= 2.0)%s\n",
              "capital table in memory", held / 1e6, static_cast<double>(file) / 1e6,
              held / static_cast<double>(file),
              held <= 2.0 * static_cast<double>(file) + 65536 ? "" : "  ** above target **");
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%-58s %8.2f MB\n", "peak resident size of this process",
              static_cast<double>(usage.ru_maxrss) / 1024.0);
}

void BenchSort(int runs) {
  StringGrid loaded(4, 3, 3, 2);
  LoadTable(*files, layout::kCapitalFile.name, loaded);
  const int column = 7;
  NormaliseColumn(loaded, column, 2);
  std::vector<StringGrid> copies(static_cast<size_t>(runs), loaded);
  size_t next = 0;
  const double ours = BestMs(runs, [&] { SortTable(copies[next++], column, false); });
  std::vector<double> values;
  for (int r = 2; r < loaded.RowCount(); ++r)
    values.push_back(*ParseNumber(loaded.Cell(column, r)));
  std::vector<std::vector<double>> value_copies(static_cast<size_t>(runs), values);
  next = 0;
  const double baseline = BestMs(runs, [&] {
    auto& v = value_copies[next++];
    std::sort(v.begin(), v.end(), [](double a, double b) { return a > b; });
  });
  char name[128];
  std::snprintf(name, sizeof name, "SortTable %d rows vs std::sort of parsed values",
                loaded.RowCount() - 2);
  Report(name, ours, baseline, 3);
}

void BenchRatio(int runs) {
  StringGrid loaded(4, 3, 3, 2);
  LoadTable(*files, layout::kMainForceFile.name, loaded);
  std::vector<StringGrid> copies(static_cast<size_t>(runs), loaded);
  size_t next = 0;
  const double ours = BestMs(runs, [&] { ApplyCapitalRatio(*files, copies[next++], 2, 3); });
  size_t sink = 0;
  // Loading as the ratio needs it: every cell of the table split.
  const double read_both = BestMs(runs, [&] {
    StringGrid grid(4, 3, 3, 2);
    LoadTable(*files, layout::kMainForceFile.name, grid);
    sink += ReadEveryCell(grid);
    CirculatingCapitalList::Load(*files);
  });
  const double bytes_only = BestMs(runs, [&] {
    sink += ReadFileBytes(files->File(layout::kMainForceFile.name).string()).size();
    sink += ReadFileBytes(files->File(layout::kLineListFileName).string()).size();
  });
  char name[128];
  std::snprintf(name, sizeof name, "ratio %d rows x %d cols vs loading both, cells split",
                loaded.RowCount() - 2, loaded.ColCount() - 3);
  Report(name, ours, read_both, 3);
  Report("  (the same ratio vs reading both files' bytes only)", ours, bytes_only, 0);
  if (sink == 1) std::puts("");
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const int runs = quick ? 2 : 15;
  ProgramFolder folder(BenchmarkFolder(quick));
  files = &folder;
  std::printf("data core benchmarks (%s data set), best of %d runs\n",
              quick ? "small" : "full-market", runs);
  BenchLoad(runs);
  BenchSort(runs);
  BenchRatio(runs);
  ReportMemory();
  return 0;
}
