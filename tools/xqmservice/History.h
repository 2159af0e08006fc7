// The service's history: every trading day ingested, in one SQLite database
// file (the schema is in the README, so that an operator can query it with
// sqlite3), kept with a write-ahead log so that a build reading it never
// holds up an ingest. A day is ingested in one transaction; the same date
// again replaces it; a day older than the newest may come late; a day is
// dropped in one transaction. Each distinct sectors.csv is stored once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "service/DayFolder.h"
#include "service/Market.h"

struct sqlite3;

namespace kestrin::service {

// The database cannot be opened, read or written: the text says why.
class HistoryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What dropping a day took away.
struct DroppedDay {
  size_t bars = 0, flows = 0;
  bool sectors = false;
  bool stocks = false;  // the day's stocks.csv
};

class History {
 public:
  // Opens the database file, made with its tables when it is new (an
  // earlier form of the tables is brought to this one). HistoryError for
  // an empty path or ":memory:", which would keep nothing.
  explicit History(const std::filesystem::path& file);
  ~History();
  History(const History&) = delete;
  History& operator=(const History&) = delete;

  // Replaces the day's rows with the day's; all or nothing. `between`, for
  // the tests, runs after each table's rows are in, before the commit.
  void Ingest(const TradingDay& day, const std::function<void()>& between = {});

  // What a build of date D reads (the newest date when none is given): the
  // last 60 market dates up to D, each stock with a bar among them with its
  // last bars up to D (kBarsNeeded) and its money flow on those dates, and
  // the sectors as last given on or before D. Names are GBK.
  Market Load(const std::optional<std::string>& date = std::nullopt);

  // Removes an ingested day, all or nothing; HistoryError when the
  // history holds no such day.
  DroppedDay Drop(const std::string& date);

  // The ingested dates, oldest first.
  std::vector<std::string> Dates();
  // How many stocks have a bar on the date.
  size_t Stocks(const std::string& date);

 private:
  void Execute(const char* sql);
  void MigrateSectors();
  void CountBars();
  void StoreSectors(const std::string& date, const std::vector<SectorMember>& members);
  // Removes a date's rows, and what only they needed.
  void RemoveDay(const std::string& date);
  // The steps of Load: D and the market dates; the stocks with a bar among
  // them and their bars; their money flow; their listing facts; the sets
  // of sectors in force.
  void LoadDates(const std::optional<std::string>& date, Market& market);
  std::map<std::string, StockHistory> LoadBars(const Market& market);
  void LoadFlows(const Market& market, std::map<std::string, StockHistory>& stocks);
  void LoadListings(const Market& market, std::map<std::string, StockHistory>& stocks);
  void LoadSectors(Market& market);
  sqlite3* db_ = nullptr;
};

}  // namespace kestrin::service
