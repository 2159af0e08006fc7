// The service's history: every trading day ingested, in one SQLite database
// file (the schema is in the README, so that an operator can query it with
// sqlite3). A day is ingested in one transaction; the same date again
// replaces it; a day older than the newest may come late.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "service/DayFolder.h"
#include "service/Market.h"

struct sqlite3;

namespace kestrin::service {

// The database cannot be opened, read or written: the text says why.
class HistoryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class History {
 public:
  // Opens the database, made with its tables when it is new.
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

  // The ingested dates, oldest first.
  std::vector<std::string> Dates();

 private:
  void Execute(const char* sql);
  sqlite3* db_ = nullptr;
};

}  // namespace kestrin::service
