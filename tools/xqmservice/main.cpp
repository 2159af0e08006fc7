// xqmservice: the data service's engine. It keeps the history of the
// market's trading days in one SQLite database, builds the client's data
// folder from it with the service's definitions (the README's "Data
// service" section), and publishes it.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DataOutput.h"
#include "History.h"
#include "Publish.h"
#include "data/TextUtil.h"
#include "service/DayFolder.h"
#include "service/PinyinInitials.h"
#include "service/Tables.h"

namespace {

using namespace kestrin;
using namespace kestrin::service;

const char kUsage[] =
    "usage:\n"
    "  xqmservice ingest DB DAY_FOLDER...\n"
    "      each trading day's folder (named YYYY-MM-DD) into the history DB,\n"
    "      one transaction a day; a date again replaces it\n"
    "  xqmservice build DB OUT_DATA_DIR [--date D]\n"
    "      the client's data files of date D (the newest ingested when not\n"
    "      given) into OUT_DATA_DIR, whole or not at all\n"
    "  xqmservice daily DB DAY_FOLDER OUT_DIR PRIVATE_KEY PROGRAM [--keep N]\n"
    "      ingest, build into OUT_DIR/data, then publish OUT_DIR/update with\n"
    "      the differential packages from the N dates kept (default 5)\n";

int Ingest(const std::string& db, const std::vector<std::string>& folders) {
  // Every day is read and checked before the first is written.
  std::vector<TradingDay> days;
  for (const std::string& folder : folders) days.push_back(ReadTradingDay(folder));
  History history(db);
  for (const TradingDay& day : days) {
    history.Ingest(day);
    std::printf("ingested %s: %zu bars, %zu money flows%s\n", day.date.c_str(), day.bars.size(),
                day.flows.size(), day.sectors ? ", sectors" : "");
  }
  return 0;
}

std::string Build(const std::string& db, const std::filesystem::path& out,
                  const std::optional<std::string>& date) {
  History history(db);
  const Market market = history.Load(date);
  const DataFolder folder =
      BuildDataFolder(market, [](std::string_view name) { return Abbreviation(name); });
  WriteDataFolder(folder, out);
  std::printf("built %s: %zu stocks, %zu market dates, into %s\n", market.date.c_str(),
              folder.line_list.size(), market.dates.size(), out.string().c_str());
  return market.date;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  auto usage = [] {
    std::fputs(kUsage, stderr);
    return 2;
  };
  if (args.empty()) return usage();
  for (size_t k = 1; k < args.size(); ++k) {
    if (args[k].rfind("-", 0) == 0 && args[k] != "--date" && args[k] != "--keep") return usage();
  }
  try {
    if (args[0] == "ingest" && args.size() >= 3) {
      return Ingest(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    }
    if (args[0] == "build" && (args.size() == 3 || (args.size() == 5 && args[3] == "--date"))) {
      std::optional<std::string> date;
      if (args.size() == 5) {
        if (!IsDate(args[4])) return usage();
        date = args[4];
      }
      Build(args[1], args[2], date);
      return 0;
    }
    if (args[0] == "daily" && (args.size() == 6 || (args.size() == 8 && args[6] == "--keep"))) {
      uint64_t keep = 5;
      if (args.size() == 8 && (!ParseWholeNumber(args[7], keep) || keep > 1000)) return usage();
      Ingest(args[1], {args[2]});
      const std::filesystem::path out = args[3];
      const std::string date = Build(args[1], out / "data", std::nullopt);
      return Publish(out / "data", date, args[4], args[5], out, false, static_cast<size_t>(keep));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "xqmservice: %s\n", e.what());
    return 1;
  }
  return usage();
}
