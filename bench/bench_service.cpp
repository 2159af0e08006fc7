// The data service's engine on a whole market: building every table from a
// 61-date history against reading those rows with one plain query; a build
// over 1,000 dates where half the stocks have long gaps against one without
// gaps; adding up a day's trades against reading the file's bytes, and
// classing them by their orders against by trade (and the memory each
// takes as the trades grow); ingesting a day against parsing its
// files, in this process and as the operator runs it (an xqmservice process
// with the day's sectors, its CPU time against parsing the files).
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "History.h"
#include "Measure.h"
#include "SampleRandom.h"
#include "service/DayFolder.h"
#include "service/PinyinInitials.h"
#include "service/Tables.h"
#include "service/Trades.h"

extern char** environ;

using namespace kestrin;
using namespace kestrin::bench;
using namespace kestrin::service;

namespace {

// The code of stock k, one the markets' table knows: 600000, 601000 and
// 603000 on, a thousand each, then 000000 on.
std::string Code(int k) {
  static const int kFirsts[] = {600000, 601000, 603000};
  char text[16];
  std::snprintf(text, sizeof text, "%06d", k < 3000 ? kFirsts[k / 1000] + k % 1000 : k - 3000);
  return text;
}

std::string Date(int k) {
  char text[32];
  std::snprintf(text, sizeof text, "2026-%02d-%02d", 1 + k / 28, 1 + k % 28);
  return text;
}

// Date k of a long history: 28 days a month, 12 months a year, from 2020.
std::string GapDate(int k) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", 2020 + k / 336, 1 + k / 28 % 12, 1 + k % 28);
  return text;
}

// A market day of `stocks` stocks walking from their closes.
TradingDay MakeDay(int k, int stocks, std::vector<double>& closes, Random& rng) {
  TradingDay day;
  day.date = Date(k);
  for (int s = 0; s < stocks; ++s) {
    Bar bar;
    bar.date = day.date;
    bar.preclose = closes[static_cast<size_t>(s)];
    bar.close = std::round(bar.preclose * (1 + rng.Normal(0, 0.02)) * 100) / 100;
    bar.open = bar.preclose;
    bar.high = std::max(bar.open, bar.close) * 1.01;
    bar.low = std::min(bar.open, bar.close) * 0.99;
    bar.volume = std::round(rng.Uniform(1e5, 1e7));
    bar.amount = bar.volume * bar.close;
    bar.float_shares = 1e8;
    closes[static_cast<size_t>(s)] = bar.close;
    day.bars[Code(s)] = {bar, "浦发银行"};
    Flow& flow = day.flows[Code(s)];
    for (int size = 0; size < kOrderSizes; ++size) {
      flow.buy[static_cast<size_t>(size)] = bar.amount * rng.Uniform(0.1, 0.4);
      flow.sell[static_cast<size_t>(size)] = bar.amount * rng.Uniform(0.1, 0.4);
    }
  }
  return day;
}

// The day's files as a vendor delivers them.
void WriteDay(const TradingDay& day, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::ofstream bars(folder / "bars.csv"), flows(folder / "moneyflow.csv");
  bars << "code,name,open,high,low,close,preclose,volume,amount,float_shares\n";
  flows << "code,buy_elg,sell_elg,buy_lg,sell_lg,buy_md,sell_md,buy_sm,sell_sm\n";
  char line[512];
  for (const auto& [code, entry] : day.bars) {
    const Bar& b = entry.first;
    std::snprintf(line, sizeof line,
                  "%s,\xE6\xB5\xA6\xE5\x8F\x91\xE9\x93\xB6\xE8\xA1\x8C,%.2f,%.2f,%.2f,%.2f,%.2f,%."
                  "0f,%.2f,%.0f\n",
                  code.c_str(), b.open, b.high, b.low, b.close, b.preclose, b.volume, b.amount,
                  b.float_shares);
    bars << line;
    const Flow& f = day.flows.at(code);
    std::snprintf(line, sizeof line, "%s,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f\n", code.c_str(),
                  f.buy[0], f.sell[0], f.buy[1], f.sell[1], f.buy[2], f.sell[2], f.buy[3],
                  f.sell[3]);
    flows << line;
  }
}

// A day's trades, `rows` of them over `stocks` stocks, grouped by stock,
// the same for a seed, as a matching engine makes them: an order comes in
// (a buy or a sell, at random; one in fifty an auction's, side N) and fills
// against the orders resting on the other side, one trade each, most often
// one, some up to eight; a resting order is filled over one to four trades.
// With `orders`, each trade names its buy and its sell order, numbered from
// 1 for each stock as they come in.
void WriteTrades(const std::filesystem::path& file, long rows, int stocks, bool orders,
                 uint64_t seed) {
  Random rng(seed);
  std::FILE* out = std::fopen(file.c_str(), "wb");
  std::fputs(orders ? "code,time,price,volume,side,buy_order,sell_order\n"
                    : "code,time,price,volume,side\n",
             out);
  const long per_stock = rows / stocks;
  const char sides[] = {'B', 'S', 'N'};
  char line[128];
  for (int s = 0; s < stocks; ++s) {
    const std::string code = Code(s);
    const double price = rng.Uniform(3, 80);
    long next = 1, resting[2] = {0, 0}, fills_left[2] = {0, 0};
    for (long t = 0; t < per_stock;) {
      const int side = rng.Below(50) == 0 ? 2 : rng.Below(2);
      // B: the buy order comes in and the sell orders rest; S and N the other way.
      const int taker = side == 0 ? 0 : 1, maker = 1 - taker;
      const long incoming = next++;
      const int fills = 1 + (rng.Below(4) == 0 ? rng.Below(8) : 0);
      for (int f = 0; f < fills && t < per_stock; ++f, ++t) {
        if (fills_left[maker] == 0) {
          resting[maker] = next++;
          fills_left[maker] = 1 + rng.Below(4);
        }
        --fills_left[maker];
        const long buy = taker == 0 ? incoming : resting[0];
        const long sell = taker == 1 ? incoming : resting[1];
        const int seconds = 34200 + static_cast<int>(t % 14400);
        int length = std::snprintf(line, sizeof line, "%s,%02d:%02d:%02d,%.2f,%d,%c", code.c_str(),
                                   seconds / 3600, seconds / 60 % 60, seconds % 60, price,
                                   100 * (1 + rng.Below(200)), sides[side]);
        if (orders) {
          length += std::snprintf(line + length, sizeof line - static_cast<size_t>(length),
                                  ",%ld,%ld", buy, sell);
        }
        line[length++] = '\n';
        std::fwrite(line, 1, static_cast<size_t>(length), out);
      }
    }
  }
  std::fclose(out);
}

size_t ReadBytes(const std::filesystem::path& file) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  std::vector<char> buffer(size_t{1} << 20);
  size_t total = 0, got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) total += got;
  std::fclose(in);
  return total;
}

// The day's sectors.csv: an industry and three concepts per stock.
void WriteSectors(const std::filesystem::path& folder, int stocks) {
  std::ofstream out(folder / "sectors.csv");
  out << "code,kind,sector\n";
  for (int s = 0; s < stocks; ++s) {
    out << Code(s) << ",\xE8\xA1\x8C\xE4\xB8\x9A,\xE8\xA1\x8C\xE4\xB8\x9A" << s % 30 << "\n";
    for (int c = 0; c < 3; ++c) {
      out << Code(s) << ",\xE6\xA6\x82\xE5\xBF\xB5,\xE6\xA6\x82\xE5\xBF\xB5"
          << (s * 7 + c * 13) % 100 << "\n";
    }
  }
}

double CpuMs(const rusage& usage) {
  return (static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
}

// The CPU time of a process running these arguments, in milliseconds.
double ProcessCpuMs(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fputs("the xqmservice process failed\n", stderr);
    std::abort();
  }
  return CpuMs(usage);
}

// The CPU time `work` takes in this process, in milliseconds.
double SelfCpuMs(const std::function<void()>& work) {
  timespec start{}, end{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
  work();
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
  return static_cast<double>(end.tv_sec - start.tv_sec) * 1e3 +
         static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e6;
}

// A history of `dates` market dates of `stocks` stocks; with gaps, every
// other stock trades on one date in ten only (900 of 1,000 missing).
void WriteGappedHistory(const std::filesystem::path& db, int stocks, int dates, bool gaps,
                        Random& rng) {
  std::vector<double> closes(static_cast<size_t>(stocks), 10.0);
  History history(db);
  for (int k = 0; k < dates; ++k) {
    TradingDay day = MakeDay(k, stocks, closes, rng);
    day.date = GapDate(k);
    for (auto& [code, entry] : day.bars) entry.first.date = day.date;
    if (gaps) {
      for (int s = 1; s < stocks; s += 2) {
        if (k % 10 != 9) {
          day.bars.erase(Code(s));
          day.flows.erase(Code(s));
        }
      }
    }
    history.Ingest(day);
  }
}

long PeakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  // --quick: a small market; --part build|gaps|ingest|process|trades: that
  // part alone.
  bool quick = false;
  std::string part;
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--quick") == 0) {
      quick = true;
    } else if (std::strcmp(argv[k], "--part") == 0 && k + 1 < argc &&
               (std::strcmp(argv[k + 1], "build") == 0 || std::strcmp(argv[k + 1], "gaps") == 0 ||
                std::strcmp(argv[k + 1], "ingest") == 0 ||
                std::strcmp(argv[k + 1], "process") == 0 ||
                std::strcmp(argv[k + 1], "trades") == 0)) {
      part = argv[++k];
    } else {
      std::fputs("usage: bench_service [--quick] [--part build|gaps|ingest|process|trades]\n",
                 stderr);
      return 2;
    }
  }
  const auto wanted = [&](const char* name) { return part.empty() || part == name; };
  const int stocks = quick ? 200 : 5000;
  const int dates = 61;
  const int runs = quick ? 1 : 3;
  const std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                        ("kestrin-bench-service-" + std::to_string(getpid()));
  std::filesystem::remove_all(scratch);
  std::filesystem::create_directories(scratch);
  Random rng(7);

  // A day's trades: their adding up against reading the bytes, the same
  // trades with their order numbers classed by order against by trade, and
  // the memory each takes, for a tenth of them and for all. First, while
  // the process's peak memory is still small.
  const long rows = quick ? 200000 : 20000000;
  for (const long count : {rows / 10, rows}) {
    if (!wanted("trades")) break;
    const std::string trades = std::to_string(count) + " trades";
    const auto plain = scratch / ("trades-" + std::to_string(count) + ".csv");
    const auto named = scratch / ("orders-" + std::to_string(count) + ".csv");
    WriteTrades(plain, count, stocks, false, 11);
    WriteTrades(named, count, stocks, true, 11);
    const double read = BestMs(runs, [&] { ReadBytes(plain); });
    // The two in turns, each the best of its runs, so that both see the
    // same spells of a busy machine.
    double by_trade = 1e300, by_order = 1e300;
    long trade_grew = 0, order_grew = 0;
    for (int k = 0; k < (quick ? 1 : 5); ++k) {
      long before = PeakKb();
      by_trade = std::min(by_trade, BestMs(1, [&] { AddUpTrades(plain); }));
      trade_grew = std::max(trade_grew, PeakKb() - before);
      before = PeakKb();
      by_order = std::min(by_order, BestMs(1, [&] { AddUpTrades(named); }));
      order_grew = std::max(order_grew, PeakKb() - before);
    }
    // Both files were of a form the fast way takes, each classed as it should be.
    TradesClassing plain_classing{}, named_classing{};
    if (!AddUpPlainTrades(plain, &plain_classing) || !AddUpPlainTrades(named, &named_classing) ||
        plain_classing != TradesClassing::kByTrade || named_classing != TradesClassing::kByOrder) {
      std::fputs("the trades were not read the fast way\n", stderr);
      std::filesystem::remove_all(scratch);
      return 1;
    }
    Report("add up " + trades + " vs reading the file", by_trade, read, 3);
    Report("class " + trades + " by order vs by trade", by_order, by_trade, 1.5);
    std::printf(
        "  %.0f MB of trades, %.0f MB with their orders; the peak memory grew %ld KB adding them "
        "up by trade, %ld KB more by order\n",
        static_cast<double>(std::filesystem::file_size(plain)) / 1e6,
        static_cast<double>(std::filesystem::file_size(named)) / 1e6, trade_grew, order_grew);
    std::filesystem::remove(plain);
    std::filesystem::remove(named);
  }

  // The history: 61 market dates of every stock.
  const auto db = scratch / "history.db";
  std::vector<double> closes(static_cast<size_t>(stocks), 10.0);
  TradingDay last;
  {
    History history(db);
    for (int k = 0; k < dates; ++k) {
      last = MakeDay(k, stocks, closes, rng);
      history.Ingest(last);
    }
  }
  History history(db);
  if (wanted("build")) {
    const double build = BestMs(runs, [&] {
      const DataFolder folder =
          BuildDataFolder(history.Load(), [](std::string_view name) { return Abbreviation(name); });
      if (folder.tables.empty()) std::abort();
    });
    sqlite3* raw = nullptr;
    sqlite3_open(db.c_str(), &raw);
    // The rows the build reads: the bars and the money flow of every date.
    const double plain = BestMs(runs, [&] {
      double sum = 0;
      for (const char* sql : {"SELECT * FROM bars", "SELECT * FROM flows"}) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(raw, sql, -1, &select, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW) {
          for (int c = 0; c < sqlite3_column_count(select); ++c) {
            sum += sqlite3_column_double(select, c);
          }
        }
        sqlite3_finalize(select);
      }
      if (sum == 0) std::abort();
    });
    sqlite3_close(raw);
    Report("build every table, " + std::to_string(stocks) + " stocks x 61 dates", build, plain, 5);
  }

  // A long history with gaps against one without: the stocks with gaps
  // are read back through their own index, so the build stays linear.
  if (wanted("gaps")) {
    const int gap_stocks = quick ? 100 : 1000, gap_dates = quick ? 150 : 1000;
    const auto full = scratch / "full.db", gapped = scratch / "gapped.db";
    WriteGappedHistory(full, gap_stocks, gap_dates, false, rng);
    WriteGappedHistory(gapped, gap_stocks, gap_dates, true, rng);
    const auto build = [&](const std::filesystem::path& path) {
      return BestMs(runs, [&] {
        History long_history(path);
        const DataFolder folder = BuildDataFolder(
            long_history.Load(), [](std::string_view name) { return Abbreviation(name); });
        if (folder.tables.empty()) std::abort();
      });
    };
    const double without = build(full), with = build(gapped);
    Report("build " + std::to_string(gap_dates) + " dates, half the stocks with gaps vs none", with,
           without, 2);
  }

  // Ingesting a day against parsing its files.
  if (wanted("ingest")) {
    // Each run a new day after the history's last, as each evening brings.
    std::vector<std::filesystem::path> days;
    for (int k = 0; k < runs; ++k) {
      days.push_back(scratch / "days" / Date(dates + k));
      WriteDay(MakeDay(dates + k, stocks, closes, rng), days.back());
    }
    const double parse = BestMs(runs, [&] { ReadTradingDay(days[0]); });
    size_t next = 0;
    const double ingest = BestMs(runs, [&] { history.Ingest(ReadTradingDay(days[next++])); });
    Report("ingest a day (" + std::to_string(stocks) + " stocks) vs parsing its files", ingest,
           parse, 3);
  }

  // The operator's ingest of a day with its sectors: the whole process's
  // CPU time against parsing the day's files here. The sectors are those of
  // the day before, as most days bring them.
  if (wanted("process")) {
    const auto sectors_day = scratch / "process" / Date(dates + 10);
    WriteDay(MakeDay(dates + 10, stocks, closes, rng), sectors_day);
    WriteSectors(sectors_day, stocks);
    ProcessCpuMs({KESTRIN_XQMSERVICE, "ingest", db.string(), sectors_day.string()});
    double process = 1e300, parse = 1e300;
    for (int k = 0; k < runs; ++k) {
      const auto day = scratch / "process" / Date(dates + 11 + k);
      WriteDay(MakeDay(dates + 11 + k, stocks, closes, rng), day);
      WriteSectors(day, stocks);
      parse = std::min(parse, SelfCpuMs([&] { ReadTradingDay(day); }));
      process = std::min(process,
                         ProcessCpuMs({KESTRIN_XQMSERVICE, "ingest", db.string(), day.string()}));
    }
    Report("an xqmservice ingest of a day (" + std::to_string(stocks) +
               " stocks, sectors) vs parsing it, CPU",
           process, parse, 3);
  }

  std::filesystem::remove_all(scratch);
  return 0;
}
