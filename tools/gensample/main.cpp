// gensample: writes a complete sample data folder in the stored formats.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "MarketSim.h"
#include "NextDay.h"
#include "SampleData.h"
#include "data/TextUtil.h"

namespace {
const char kUsage[] =
    "usage: gensample FOLDER [--stocks N] [--days N] [--capital-days N] [--price-days N]\n"
    "                        [--seed N]\n"
    "       gensample FOLDER --next-day FROM [--seed N]\n"
    "       gensample --market FOLDER --stocks N --days N [--seed N] [--from YYYY-MM-DD]\n"
    "                 [--trades-days N]\n"
    "  writes the data files of the client into FOLDER (created if missing);\n"
    "  the same options give the same bytes; the price file holds 61 days by\n"
    "  default, and the strength table's gains are those of its closes.\n"
    "  benchmark size: --stocks 5000 --days 60 --capital-days 60\n"
    "  --next-day FROM: the data service's next trading day after the data\n"
    "  folder FROM (day-grouped tables shift by a day, the others change their\n"
    "  values; FOLDER may be FROM)\n"
    "  --market: a simulated market's trading days (the exchanges' calendar) as\n"
    "  a data vendor delivers them, one folder YYYY-MM-DD per day of UTF-8 CSV\n"
    "  files: bars.csv, moneyflow.csv (trades.csv instead on the last\n"
    "  --trades-days days, 3 by default), sectors.csv and stocks.csv on the first\n"
    "  day and when they change; the first day --from (2026-09-01 by default);\n"
    "  at most 20000 stocks\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// "YYYY-MM-DD", a day of the calendar.
bool IsDate(const std::string& text) {
  if (text.size() != 10) return false;
  for (size_t k = 0; k < text.size(); ++k) {
    const bool dash = k == 4 || k == 7;
    if (dash ? text[k] != '-' : (text[k] < '0' || text[k] > '9')) return false;
  }
  return !kestrin::TradingDayFrom(text).empty();
}

// gensample --market FOLDER --stocks N --days N [options]
int Market(int argc, char** argv) {
  if (argc < 3 || argv[2][0] == '-' || (argc - 3) % 2 != 0) return Usage();
  kestrin::MarketOptions options;
  bool stocks = false, days = false;
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    uint64_t value = 0;
    const bool number = kestrin::ParseWholeNumber(std::string_view(argv[i + 1]), value);
    if (flag == "--from" && IsDate(argv[i + 1])) {
      options.from = argv[i + 1];
    } else if (number && flag == "--stocks" && value > 0 && value <= 20000) {
      options.stocks = static_cast<int>(value);
      stocks = true;
    } else if (number && flag == "--days" && value > 0 && value <= 1000) {
      options.days = static_cast<int>(value);
      days = true;
    } else if (number && flag == "--trades-days" && value <= 1000) {
      options.trades_days = static_cast<int>(value);
    } else if (number && flag == "--seed") {
      options.seed = value;
    } else {
      return Usage();
    }
  }
  if (!stocks || !days) return Usage();
  try {
    std::filesystem::create_directories(argv[2]);
    kestrin::WriteMarket(argv[2], options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gensample: %s\n", e.what());
    return 1;
  }
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc >= 2 && std::string(argv[1]) == "--market") return Market(argc, argv);
  // A folder, then options each with its number; nothing else.
  if (argc < 2 || argv[1][0] == '-' || (argc - 2) % 2 != 0) return Usage();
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
    } else if (number && flag == "--price-days" && value > 0 && value <= 1000) {
      options.price_days = static_cast<int>(value);
    } else if (number && flag == "--seed") {
      options.seed = value;
    } else {
      return Usage();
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
