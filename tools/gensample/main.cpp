// gensample: writes a complete sample data folder in the stored formats.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "NextDay.h"
#include "SampleData.h"
#include "data/TextUtil.h"

namespace {
const char kUsage[] =
    "usage: gensample FOLDER [--stocks N] [--days N] [--capital-days N] [--seed N]\n"
    "       gensample FOLDER --next-day FROM [--seed N]\n"
    "  writes the data files of the client into FOLDER (created if missing);\n"
    "  the same options give the same bytes.\n"
    "  benchmark size: --stocks 5000 --days 60 --capital-days 60\n"
    "  --next-day FROM: the data service's next trading day after the data\n"
    "  folder FROM (day-grouped tables shift by a day, the others change their\n"
    "  values; FOLDER may be FROM)\n";
}

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // A folder, then options each with its number; nothing else.
  if (argc < 2 || argv[1][0] == '-' || (argc - 2) % 2 != 0) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  kestrin::SampleOptions options;
  const std::string folder = argv[1];
  std::string next_day_of;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    uint64_t value = 0;
    const bool number = kestrin::ParseWholeNumber(std::string_view(argv[i + 1]), value);
    if (flag == "--next-day" && argv[i + 1][0] != '-' && next_day_of.empty()) {
      next_day_of = argv[i + 1];
    } else if (number && flag == "--stocks" && value > 0 && value <= 100000) {
      options.stocks = static_cast<int>(value);
    } else if (number && flag == "--days" && value > 0 && value <= 1000) {
      options.days = static_cast<int>(value);
    } else if (number && flag == "--capital-days" && value > 0 && value <= 1000) {
      options.capital_days = static_cast<int>(value);
    } else if (number && flag == "--seed") {
      options.seed = value;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  try {
    std::filesystem::create_directories(folder);
    if (next_day_of.empty()) {
      kestrin::WriteSampleData(folder, options);
    } else {
      kestrin::WriteNextDay(next_day_of, folder, options.seed);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gensample: %s\n", e.what());
    return 1;
  }
  return 0;
}
