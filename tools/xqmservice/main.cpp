// xqmservice: the data service's engine. It keeps the history of the
// market's trading days in one SQLite database, builds the client's data
// folder from it with the service's definitions (the README's "Data
// service" section), and publishes it. Whatever it is given is checked
// whole before anything is stored, and it writes only into folders it made.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DataOutput.h"
#include "History.h"
#include "Publish.h"
#include "data/TextUtil.h"
#include "service/DayChecks.h"
#include "service/DayFolder.h"
#include "service/PinyinInitials.h"
#include "service/Tables.h"

namespace {

using namespace kestrin;
using namespace kestrin::service;

const char kUsage[] =
    "usage:\n"
    "  xqmservice ingest DB DAY_FOLDER... [--allow-small-day]\n"
    "      each trading day's folder (named YYYY-MM-DD) into the history DB,\n"
    "      every one checked before the first is stored, one transaction a\n"
    "      day; a date again replaces it\n"
    "  xqmservice build DB OUT_DATA_DIR [--date D]\n"
    "      the client's data files of date D (the newest ingested when not\n"
    "      given) into OUT_DATA_DIR, a folder the engine made or a new one,\n"
    "      whole or not at all\n"
    "  xqmservice daily DB DAY_FOLDER OUT_DIR PRIVATE_KEY PROGRAM [--keep N] [--allow-small-day]\n"
    "      ingest, build into OUT_DIR/data, then publish OUT_DIR/update with\n"
    "      the differential packages from the N dates kept (default 5)\n"
    "  xqmservice drop DB DATE\n"
    "      remove an ingested day from the history\n"
    "  --allow-small-day: take a day of fewer than half the stocks of the\n"
    "      market date before it\n";

// A refusal of what the command was given: said, exit status 1.
class Refused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The command's words: its arguments, and its options with their values.
struct CommandLine {
  std::vector<std::string> args;
  std::optional<std::string> date;  // --date
  uint64_t keep = 5;                // --keep
  bool keep_given = false;
  bool allow_small_day = false;
};

// False for an option the command does not take, or without its value.
bool Parse(const std::vector<std::string>& words, CommandLine& line) {
  for (size_t k = 0; k < words.size(); ++k) {
    const std::string& word = words[k];
    if (word == "--date" && k + 1 < words.size() && IsDate(words[k + 1]) && !line.date) {
      line.date = words[++k];
    } else if (word == "--keep" && k + 1 < words.size() && !line.keep_given &&
               ParseWholeNumber(words[k + 1], line.keep) && line.keep <= 1000) {
      line.keep_given = true;
      ++k;
    } else if (word == "--allow-small-day" && !line.allow_small_day) {
      line.allow_small_day = true;
    } else if (word.rfind("-", 0) == 0) {
      return false;
    } else {
      line.args.push_back(word);
    }
  }
  return true;
}

// The history's database opened when it is there (a refusal never makes
// one).
void OpenIfThere(const std::string& db, std::optional<History>& history) {
  std::error_code error;
  if (!db.empty() && std::filesystem::exists(db, error)) history.emplace(db);
}

// The history's database, which must be there already.
History OpenExisting(const std::string& db) {
  std::error_code error;
  if (!std::filesystem::exists(db, error)) throw Refused("there is no history at " + db);
  return History(db);
}

// Every day's own checks and the checks across them, before anything is
// stored: no date after tomorrow, no date twice, no day far smaller than
// the market date before it (in the history, when there is one, or among
// the days given).
void CheckDays(History* history, const std::vector<TradingDay>& days, bool allow_small_day) {
  const std::string today = LocalDate();
  std::map<std::string, size_t> given;
  for (const TradingDay& day : days) {
    if (const std::string problem = FutureDateProblem(day.date, today); !problem.empty()) {
      throw Refused(problem);
    }
    if (!given.emplace(day.date, day.bars.size()).second) {
      throw Refused(day.date + ": given twice in one command");
    }
  }
  if (allow_small_day) return;
  const std::vector<std::string> dates = history ? history->Dates() : std::vector<std::string>();
  for (const auto& [date, stocks] : given) {
    // The market date before it: the newest earlier date of the history or
    // of the days given (which replace the history's own).
    std::string before;
    size_t before_stocks = 0;
    if (const auto at = std::lower_bound(dates.begin(), dates.end(), date); at != dates.begin()) {
      before = *std::prev(at);
    }
    if (const auto at = given.lower_bound(date);
        at != given.begin() && std::prev(at)->first >= before) {
      before = std::prev(at)->first;
      before_stocks = std::prev(at)->second;
    } else if (!before.empty()) {
      before_stocks = history->Stocks(before);
    }
    if (before.empty()) continue;
    if (const std::string problem = SmallDayProblem(date, stocks, before, before_stocks);
        !problem.empty()) {
      throw Refused(problem);
    }
  }
}

void Store(History& history, const std::vector<TradingDay>& days) {
  for (const TradingDay& day : days) {
    history.Ingest(day);
    const char* classed = !day.trades_classing ? ""
                          : *day.trades_classing == TradesClassing::kByOrder
                              ? " from trades by order"
                              : " from trades by trade";
    std::printf("ingested %s: %zu bars, %zu money flows%s%s%s\n", day.date.c_str(), day.bars.size(),
                day.flows.size(), classed, day.sectors ? ", sectors" : "",
                day.listings ? ", stocks" : "");
  }
}

int Ingest(const std::string& db, const std::vector<std::string>& folders, bool allow_small_day) {
  // Every day is read and checked before the first is stored.
  std::vector<TradingDay> days;
  for (const std::string& folder : folders) days.push_back(ReadTradingDay(folder));
  std::optional<History> history;
  OpenIfThere(db, history);
  CheckDays(history ? &*history : nullptr, days, allow_small_day);
  if (!history) history.emplace(db);
  Store(*history, days);
  return 0;
}

std::string Build(History& history, const std::filesystem::path& out,
                  const std::optional<std::string>& date) {
  const std::filesystem::path folder_path = OutputPath(out);
  CheckOutputFolder(folder_path);
  const Market market = history.Load(date);
  const DataFolder folder =
      BuildDataFolder(market, [](std::string_view name) { return Abbreviation(name); });
  WriteDataFolder(folder, folder_path);
  std::printf("built %s: %zu stocks, %zu market dates, into %s\n", market.date.c_str(),
              folder.line_list.size(), market.dates.size(), out.string().c_str());
  return market.date;
}

int Daily(const CommandLine& line) {
  const std::string& db = line.args[1];
  const std::string& key = line.args[4];
  const std::filesystem::path program = line.args[5];
  // All that can stop the publishing is checked before the day is stored.
  if (const std::string problem = PrivateKeyProblem(key); !problem.empty()) throw Refused(problem);
  if (!std::ifstream(program, std::ios::binary)) throw Refused("cannot read " + program.string());
  const std::filesystem::path out = OutputPath(line.args[3]);
  CheckOutputFolder(out);
  CheckOutputFolder(out / "data");
  const TradingDay day = ReadTradingDay(line.args[2]);
  std::optional<History> history;
  OpenIfThere(db, history);
  CheckDays(history ? &*history : nullptr, {day}, line.allow_small_day);
  if (history) {
    const std::vector<std::string> dates = history->Dates();
    if (!dates.empty() && dates.back() > day.date) {
      throw Refused("the history holds " + dates.back() + ", after " + day.date +
                    ": daily publishes the newest day only. A day that comes late goes in with "
                    "xqmservice ingest; a date ingested by mistake goes with: xqmservice drop " +
                    db + " " + dates.back());
    }
  }
  ClaimOutputFolder(out);
  if (!history) history.emplace(db);
  Store(*history, {day});
  const std::string built =
      Build(*history, std::filesystem::path(line.args[3]) / "data", std::nullopt);
  if (built != day.date) {
    throw Refused("built " + built + ", not " + day.date +
                  ", the day given (another ingest came meanwhile?): nothing was published");
  }
  return Publish(out / "data", built, key, program, out, false, static_cast<size_t>(line.keep));
}

int Drop(const std::string& db, const std::string& date) {
  const DroppedDay dropped = OpenExisting(db).Drop(date);
  std::printf("dropped %s: %zu bars, %zu money flows%s%s\n", date.c_str(), dropped.bars,
              dropped.flows, dropped.sectors ? ", sectors" : "", dropped.stocks ? ", stocks" : "");
  return 0;
}

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  CommandLine line;
  if (words.empty() || !Parse(words, line) || line.args.empty()) return Usage();
  const std::string& command = line.args[0];
  const size_t count = line.args.size();
  const bool small = line.allow_small_day, keep = line.keep_given, date = line.date.has_value();
  int status = -1;
  try {
    if (command == "ingest" && count >= 3 && !keep && !date) {
      status = Ingest(line.args[1],
                      std::vector<std::string>(line.args.begin() + 2, line.args.end()), small);
    } else if (command == "build" && count == 3 && !keep && !small) {
      History history = OpenExisting(line.args[1]);
      Build(history, line.args[2], line.date);
      status = 0;
    } else if (command == "daily" && count == 6 && !date) {
      status = Daily(line);
    } else if (command == "drop" && count == 3 && IsDate(line.args[2]) && !keep && !small &&
               !date) {
      status = Drop(line.args[1], line.args[2]);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "xqmservice: %s\n", e.what());
    return 1;
  }
  if (status < 0) return Usage();
  // What was done is said, or the command fails.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fputs("xqmservice: cannot write standard output\n", stderr);
    return 1;
  }
  return status;
}
