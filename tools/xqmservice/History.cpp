#include "History.h"

#include <openssl/evp.h>
#include <sqlite3.h>

#include <map>

#include "data/MarketCodes.h"
#include "platform/Gbk.h"
#include "service/Tables.h"

namespace kestrin::service {

namespace {

constexpr char kSchema[] = R"(
CREATE TABLE IF NOT EXISTS days (
  date TEXT PRIMARY KEY                      -- YYYY-MM-DD, a market date
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS bars (
  date TEXT NOT NULL, code TEXT NOT NULL,
  name TEXT NOT NULL,                        -- UTF-8, as that day's file gave it
  open REAL, high REAL, low REAL, close REAL,
  preclose REAL,                             -- the exchange's reference price
  volume REAL, amount REAL, float_shares REAL,  -- shares, yuan, shares
  PRIMARY KEY (date, code)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS flows (
  date TEXT NOT NULL, code TEXT NOT NULL,    -- amounts bought and sold, yuan
  buy_elg REAL, sell_elg REAL, buy_lg REAL, sell_lg REAL,
  buy_md REAL, sell_md REAL, buy_sm REAL, sell_sm REAL,
  PRIMARY KEY (date, code)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS stocks (
  code TEXT PRIMARY KEY,
  first_date TEXT NOT NULL,                  -- the date of its first bar
  bars INTEGER NOT NULL DEFAULT 0            -- how many bars it has
) WITHOUT ROWID;
-- Each stocks.csv given (the vendor's security master), by its day.
CREATE TABLE IF NOT EXISTS listings (
  date TEXT NOT NULL, code TEXT NOT NULL,
  list_date TEXT,                            -- YYYY-MM-DD, or NULL: not given
  total_shares REAL,                         -- shares, or NULL: not given
  PRIMARY KEY (date, code)
) WITHOUT ROWID;
-- Each distinct sectors.csv once, and the days that gave it.
CREATE TABLE IF NOT EXISTS sector_sets (
  id INTEGER PRIMARY KEY,
  digest BLOB NOT NULL UNIQUE                -- SHA-256 of its members in order
);
CREATE TABLE IF NOT EXISTS sector_members (
  set_id INTEGER NOT NULL,
  position INTEGER NOT NULL,                 -- its line, from 0
  code TEXT NOT NULL, kind TEXT NOT NULL,    -- industry or concept, in Chinese
  sector TEXT NOT NULL,                      -- UTF-8
  PRIMARY KEY (set_id, position)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS sector_days (
  date TEXT PRIMARY KEY,                     -- a day that gave sectors.csv
  set_id INTEGER NOT NULL
) WITHOUT ROWID;
)";

// Every day's sectors.csv as given, in its order, as one table.
constexpr char kSectorsView[] = R"(
CREATE VIEW IF NOT EXISTS sectors (date, position, code, kind, sector) AS
  SELECT d.date, m.position, m.code, m.kind, m.sector
  FROM sector_days AS d JOIN sector_members AS m ON m.set_id = d.set_id;
)";

// A prepared statement, finalized when it goes.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) Fail();
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int at, std::string_view text) {
    if (sqlite3_bind_text64(statement_, at, text.data(), text.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK) {
      Fail();
    }
    return *this;
  }
  Statement& BindBlob(int at, std::string_view bytes) {
    if (sqlite3_bind_blob64(statement_, at, bytes.data(), bytes.size(), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
      Fail();
    }
    return *this;
  }
  Statement& Bind(int at, double value) {
    if (sqlite3_bind_double(statement_, at, value) != SQLITE_OK) Fail();
    return *this;
  }
  Statement& Bind(int at, int value) {
    if (sqlite3_bind_int(statement_, at, value) != SQLITE_OK) Fail();
    return *this;
  }
  Statement& Bind(int at, int64_t value) {
    if (sqlite3_bind_int64(statement_, at, value) != SQLITE_OK) Fail();
    return *this;
  }
  Statement& BindNull(int at) {
    if (sqlite3_bind_null(statement_, at) != SQLITE_OK) Fail();
    return *this;
  }
  // Runs a statement that gives no rows, ready to run again.
  void Run() {
    if (sqlite3_step(statement_) != SQLITE_DONE) Fail();
    sqlite3_reset(statement_);
  }
  // The next row; false after the last.
  bool Step() {
    const int status = sqlite3_step(statement_);
    if (status == SQLITE_ROW) return true;
    if (status != SQLITE_DONE) Fail();
    return false;
  }
  std::string Text(int column) const {
    const auto* text = sqlite3_column_text(statement_, column);
    return text ? reinterpret_cast<const char*>(text) : "";
  }
  double Number(int column) const { return sqlite3_column_double(statement_, column); }
  int64_t Integer(int column) const { return sqlite3_column_int64(statement_, column); }
  // Ready to be bound and run again.
  void Reset() { sqlite3_reset(statement_); }
  bool IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

 private:
  [[noreturn]] void Fail() const {
    throw HistoryError(std::string("database: ") + sqlite3_errmsg(db_));
  }
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

// The count a query "SELECT count(*) ... ?1" gives for a value.
template <class Value>
size_t CountOf(sqlite3* db, const char* sql, const Value& value) {
  Statement count(db, sql);
  count.Bind(1, value);
  return count.Step() ? static_cast<size_t>(count.Integer(0)) : 0;
}

// The UTF-8 words of the two kinds of sector.
constexpr char kIndustryKind[] = "\xE8\xA1\x8C\xE4\xB8\x9A";  // 行业
constexpr char kConceptKind[] = "\xE6\xA6\x82\xE5\xBF\xB5";   // 概念

// A bar from a row whose columns from `first` are date, open, high, low,
// close, preclose, volume, amount and float_shares, after the day's name.
Bar BarOf(const Statement& row, int first) {
  Bar bar;
  bar.risk_warning = codes::HasRiskWarning(row.Text(first - 1));
  bar.date = row.Text(first);
  bar.open = row.Number(first + 1);
  bar.high = row.Number(first + 2);
  bar.low = row.Number(first + 3);
  bar.close = row.Number(first + 4);
  bar.preclose = row.Number(first + 5);
  bar.volume = row.Number(first + 6);
  bar.amount = row.Number(first + 7);
  bar.float_shares = row.Number(first + 8);
  return bar;
}

// SHA-256 of a sectors.csv's members in their order: the key of its set.
std::string SetDigest(const std::vector<SectorMember>& members) {
  std::string text;
  for (const SectorMember& member : members) {
    text += member.code;
    text += member.is_concept ? "\1" : "\0";
    text += member.sector;
    text += '\n';
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
    throw HistoryError("cannot digest the sectors");
  }
  return std::string(reinterpret_cast<const char*>(digest), size);
}

}  // namespace

History::History(const std::filesystem::path& file) {
  // A name SQLite reads otherwise (a database in memory, a URI, a
  // temporary database) would keep nothing: only a file's path is taken,
  // and that as an absolute path, which SQLite never takes for a URI.
  if (file.empty() || file == ":memory:") {
    throw HistoryError("\"" + file.string() + "\" is no database file's path");
  }
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(file, error);
  if (error) throw HistoryError(file.string() + ": " + error.message());
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw HistoryError(file.string() + ": " + why);
  }
  try {
    // Another process's ingest is waited for a while rather than failed.
    sqlite3_busy_timeout(db_, 10000);
    // With a write-ahead log, a build that reads never holds up an ingest,
    // nor an ingest a build.
    {
      Statement journal(db_, "PRAGMA journal_mode = WAL");
      if (!journal.Step() || journal.Text(0) != "wal") {
        throw HistoryError(file.string() + ": cannot keep a write-ahead log");
      }
    }
    // Reads through a mapping of the file, not a call for each page.
    Execute("PRAGMA mmap_size = 4294967296");
    Execute("BEGIN IMMEDIATE");
    try {
      Execute(kSchema);
      MigrateSectors();
      CountBars();
      Execute(kSectorsView);
      Execute("COMMIT");
    } catch (...) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  } catch (...) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

History::~History() {
  sqlite3_close(db_);
}

void History::Execute(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string why = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    throw HistoryError("database: " + why);
  }
}

void History::MigrateSectors() {
  // Earlier databases kept every sectors.csv whole, in a table of its own;
  // each goes into the sets once.
  {
    Statement kind(db_, "SELECT type FROM sqlite_master WHERE name = 'sectors'");
    if (!kind.Step() || kind.Text(0) != "table") return;
  }
  Execute("ALTER TABLE sectors RENAME TO sectors_before");
  std::map<std::string, std::vector<SectorMember>> given;
  {
    Statement rows(db_,
                   "SELECT date, code, kind, sector FROM sectors_before ORDER BY date, position");
    while (rows.Step()) {
      given[rows.Text(0)].push_back(
          {rows.Text(1), rows.Text(2) == kConceptKind, Utf8ToGbk(rows.Text(3))});
    }
  }
  for (const auto& [date, members] : given) StoreSectors(date, members);
  Execute("DROP TABLE sectors_before");
}

void History::CountBars() {
  // Earlier databases kept no count of each stock's bars: one pass over
  // the bars gives them.
  {
    Statement has(db_, "SELECT 1 FROM pragma_table_info('stocks') WHERE name = 'bars'");
    if (has.Step()) return;
  }
  Execute(
      "ALTER TABLE stocks ADD COLUMN bars INTEGER NOT NULL DEFAULT 0;"
      "CREATE TEMP TABLE counted AS SELECT code, count(*) AS n FROM bars GROUP BY code;"
      "UPDATE stocks SET bars = (SELECT n FROM counted WHERE counted.code = stocks.code);"
      "DROP TABLE counted;");
}

void History::StoreSectors(const std::string& date, const std::vector<SectorMember>& members) {
  const std::string digest = SetDigest(members);
  int64_t set = 0;
  Statement find(db_, "SELECT id FROM sector_sets WHERE digest = ?1");
  find.BindBlob(1, digest);
  if (find.Step()) {
    set = find.Integer(0);
  } else {
    Statement(db_, "INSERT INTO sector_sets (digest) VALUES (?1)").BindBlob(1, digest).Run();
    set = sqlite3_last_insert_rowid(db_);
    Statement insert(db_,
                     "INSERT INTO sector_members (set_id, position, code, kind, sector) "
                     "VALUES (?1, ?2, ?3, ?4, ?5)");
    int position = 0;
    for (const SectorMember& member : members) {
      insert.Bind(1, set).Bind(2, position++).Bind(3, member.code);
      insert.Bind(4, member.is_concept ? kConceptKind : kIndustryKind);
      insert.Bind(5, GbkToUtf8(member.sector)).Run();
    }
  }
  Statement(db_, "INSERT OR REPLACE INTO sector_days (date, set_id) VALUES (?1, ?2)")
      .Bind(1, date)
      .Bind(2, set)
      .Run();
}

void History::RemoveDay(const std::string& date) {
  std::optional<int64_t> set;
  {
    Statement given(db_, "SELECT set_id FROM sector_days WHERE date = ?1");
    if (given.Bind(1, date).Step()) set = given.Integer(0);
  }
  // Each stock with a bar that day has one bar fewer.
  for (const char* sql :
       {"UPDATE stocks SET bars = bars - 1 WHERE code IN (SELECT code FROM bars WHERE date = ?1)",
        "DELETE FROM bars WHERE date = ?1", "DELETE FROM flows WHERE date = ?1",
        "DELETE FROM sector_days WHERE date = ?1", "DELETE FROM listings WHERE date = ?1",
        "DELETE FROM days WHERE date = ?1"}) {
    Statement(db_, sql).Bind(1, date).Run();
  }
  // A stock whose first bar went: its first bar is now its next one, or it
  // has none. (The dates are walked forward, each looked up by its key.)
  std::vector<std::string> firsts;
  {
    Statement select(db_, "SELECT code FROM stocks WHERE first_date = ?1");
    select.Bind(1, date);
    while (select.Step()) firsts.push_back(select.Text(0));
  }
  Statement next(db_,
                 "SELECT d.date FROM days AS d CROSS JOIN bars AS b ON b.date = d.date AND "
                 "b.code = ?2 WHERE d.date > ?1 ORDER BY d.date LIMIT 1");
  Statement move(db_, "UPDATE stocks SET first_date = ?2 WHERE code = ?1");
  Statement forget(db_, "DELETE FROM stocks WHERE code = ?1");
  for (const std::string& code : firsts) {
    next.Bind(1, date).Bind(2, code);
    if (next.Step()) {
      const std::string first = next.Text(0);
      next.Reset();
      move.Bind(1, code).Bind(2, first).Run();
    } else {
      next.Reset();
      forget.Bind(1, code).Run();
    }
  }
  // A set of sectors no day gives any more goes.
  if (set && CountOf(db_, "SELECT count(*) FROM sector_days WHERE set_id = ?1", *set) == 0) {
    Statement(db_, "DELETE FROM sector_members WHERE set_id = ?1").Bind(1, *set).Run();
    Statement(db_, "DELETE FROM sector_sets WHERE id = ?1").Bind(1, *set).Run();
  }
}

void History::Ingest(const TradingDay& day, const std::function<void()>& between) {
  Execute("BEGIN IMMEDIATE");
  try {
    RemoveDay(day.date);
    Statement bars(db_,
                   "INSERT INTO bars (code, date, name, open, high, low, close, preclose, volume, "
                   "amount, float_shares) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    for (const auto& [code, entry] : day.bars) {
      const auto& [bar, name] = entry;
      bars.Bind(1, code).Bind(2, day.date).Bind(3, GbkToUtf8(name));
      bars.Bind(4, bar.open).Bind(5, bar.high).Bind(6, bar.low).Bind(7, bar.close);
      bars.Bind(8, bar.preclose)
          .Bind(9, bar.volume)
          .Bind(10, bar.amount)
          .Bind(11, bar.float_shares);
      bars.Run();
    }
    // Each stock's first bar and its count of bars, so that a build knows
    // how far back its bars go and how many there are.
    Statement first(db_,
                    "INSERT INTO stocks (code, first_date, bars) VALUES (?1, ?2, 1) ON CONFLICT "
                    "(code) DO UPDATE SET first_date = min(first_date, excluded.first_date), "
                    "bars = bars + 1");
    for (const auto& entry : day.bars) first.Bind(1, entry.first).Bind(2, day.date).Run();
    if (between) between();
    Statement flows(db_,
                    "INSERT INTO flows (code, date, buy_elg, sell_elg, buy_lg, sell_lg, buy_md, "
                    "sell_md, buy_sm, sell_sm) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    for (const auto& [code, flow] : day.flows) {
      flows.Bind(1, code).Bind(2, day.date);
      for (int size = 0; size < kOrderSizes; ++size) {
        flows.Bind(3 + 2 * size, flow.buy[static_cast<size_t>(size)]);
        flows.Bind(4 + 2 * size, flow.sell[static_cast<size_t>(size)]);
      }
      flows.Run();
    }
    if (between) between();
    if (day.sectors) StoreSectors(day.date, *day.sectors);
    if (day.listings) {
      Statement listing(db_,
                        "INSERT INTO listings (date, code, list_date, total_shares) VALUES (?1, "
                        "?2, ?3, ?4)");
      for (const auto& [code, facts] : *day.listings) {
        listing.Bind(1, day.date).Bind(2, code);
        if (facts.list_date) {
          listing.Bind(3, *facts.list_date);
        } else {
          listing.BindNull(3);
        }
        if (facts.total_shares) {
          listing.Bind(4, *facts.total_shares);
        } else {
          listing.BindNull(4);
        }
        listing.Run();
      }
    }
    Statement(db_, "INSERT INTO days (date) VALUES (?1)").Bind(1, day.date).Run();
    Execute("COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

DroppedDay History::Drop(const std::string& date) {
  Execute("BEGIN IMMEDIATE");
  try {
    DroppedDay dropped;
    Statement known(db_, "SELECT 1 FROM days WHERE date = ?1");
    if (!known.Bind(1, date).Step()) throw HistoryError("the history holds no day " + date);
    dropped.bars = CountOf(db_, "SELECT count(*) FROM bars WHERE date = ?1", date);
    dropped.flows = CountOf(db_, "SELECT count(*) FROM flows WHERE date = ?1", date);
    dropped.sectors = CountOf(db_, "SELECT count(*) FROM sector_days WHERE date = ?1", date) > 0;
    dropped.stocks = CountOf(db_, "SELECT count(*) FROM listings WHERE date = ?1", date) > 0;
    RemoveDay(date);
    Execute("COMMIT");
    return dropped;
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

size_t History::Stocks(const std::string& date) {
  return CountOf(db_, "SELECT count(*) FROM bars WHERE date = ?1", date);
}

std::vector<std::string> History::Dates() {
  std::vector<std::string> dates;
  Statement select(db_, "SELECT date FROM days ORDER BY date");
  while (select.Step()) dates.push_back(select.Text(0));
  return dates;
}

Market History::Load(const std::optional<std::string>& date) {
  // One snapshot of the database for the whole read.
  Execute("BEGIN");
  struct End {
    History& history;
    ~End() { sqlite3_exec(history.db_, "COMMIT", nullptr, nullptr, nullptr); }
  } end{*this};

  Market market;
  LoadDates(date, market);
  std::map<std::string, StockHistory> stocks = LoadBars(market);
  LoadFlows(market, stocks);
  LoadListings(market, stocks);
  for (auto& [code, stock] : stocks) market.stocks.push_back(std::move(stock));
  LoadSectors(market);
  return market;
}

void History::LoadDates(const std::optional<std::string>& date, Market& market) {
  {
    Statement newest(db_, "SELECT max(date) FROM days WHERE ?1 IS NULL OR date <= ?1");
    if (date) newest.Bind(1, *date);
    if (!newest.Step() || newest.IsNull(0)) {
      throw HistoryError(date ? "the history has no date on or before " + *date
                              : "the history holds no day yet");
    }
    market.date = newest.Text(0);
  }
  Statement dates(db_, "SELECT date FROM days WHERE date <= ?1 ORDER BY date");
  dates.Bind(1, market.date);
  while (dates.Step()) market.all_dates.push_back(dates.Text(0));
  const size_t count = std::min(market.all_dates.size(), kDays);
  market.dates.assign(market.all_dates.rbegin(),
                      market.all_dates.rbegin() + static_cast<std::ptrdiff_t>(count));
}

std::map<std::string, StockHistory> History::LoadBars(const Market& market) {
  const std::string& oldest = market.dates.back();
  // The bars of twice the market dates a build needs: the table is in date
  // order, and a stock with gaps there is read further back below.
  const size_t back = std::min(market.all_dates.size(), 2 * kBarsNeeded);
  const std::string& since = market.all_dates[market.all_dates.size() - back];
  std::map<std::string, StockHistory> stocks;
  {
    Statement bars(db_,
                   "SELECT code, name, date, open, high, low, close, preclose, volume, amount, "
                   "float_shares FROM bars WHERE date >= ?1 AND date <= ?2");
    bars.Bind(1, since).Bind(2, market.date);
    while (bars.Step()) {
      StockHistory& stock = stocks[bars.Text(0)];
      if (stock.code.empty()) stock.code = bars.Text(0);
      stock.name = bars.Text(1);  // the newest day's, in the end
      stock.bars.push_back(BarOf(bars, 2));
    }
  }
  // Each stock's first date, and its count of bars up to D: all it has but
  // those after D.
  struct Counted {
    std::string first_date;
    int64_t bars = 0;
  };
  std::map<std::string, Counted> counted;
  {
    Statement firsts(db_, "SELECT code, first_date, bars FROM stocks");
    while (firsts.Step()) counted[firsts.Text(0)] = {firsts.Text(1), firsts.Integer(2)};
    Statement after(db_, "SELECT code, count(*) FROM bars WHERE date > ?1 GROUP BY code");
    after.Bind(1, market.date);
    while (after.Step()) counted[after.Text(0)].bars -= after.Integer(1);
  }
  // Only the stocks with a bar among the market dates, each with its last
  // bars; one that has fewer there than a build needs, and had bars before,
  // gets those: the market dates walked back from its first bar read, each
  // looked up by its key (date, code), down to its first bar in the
  // history. That costs a look-up per market date it needs, however many
  // stocks trade on them, and leaves each day's rows together for the
  // ingest.
  Statement earlier(db_,
                    "SELECT b.code, b.name, b.date, b.open, b.high, b.low, b.close, b.preclose, "
                    "b.volume, b.amount, b.float_shares FROM days AS d CROSS JOIN bars AS b ON "
                    "b.date = d.date AND b.code = ?3 WHERE d.date < ?1 AND d.date >= ?2 ORDER BY "
                    "d.date DESC LIMIT ?4");
  for (auto it = stocks.begin(); it != stocks.end();) {
    StockHistory& stock = it->second;
    if (stock.bars.back().date < oldest) {
      it = stocks.erase(it);
      continue;
    }
    if (stock.bars.size() > kBarsNeeded) {
      stock.bars.erase(stock.bars.begin(),
                       stock.bars.end() - static_cast<std::ptrdiff_t>(kBarsNeeded));
    }
    const auto count = counted.find(stock.code);
    if (count != counted.end()) stock.first_date = count->second.first_date;
    if (stock.bars.size() < kBarsNeeded && !stock.first_date.empty() &&
        stock.first_date < stock.bars.front().date) {
      earlier.Bind(1, stock.bars.front().date).Bind(2, stock.first_date).Bind(3, stock.code);
      earlier.Bind(4, static_cast<int>(kBarsNeeded - stock.bars.size()));
      std::vector<Bar> before;
      while (earlier.Step()) before.push_back(BarOf(earlier, 2));
      earlier.Reset();
      stock.bars.insert(stock.bars.begin(), before.rbegin(), before.rend());
    }
    const int64_t loaded = static_cast<int64_t>(stock.bars.size());
    stock.bars_before =
        count == counted.end() ? 0 : std::max<int64_t>(0, count->second.bars - loaded);
    stock.name = Utf8ToGbk(stock.name);
    ++it;
  }
  return stocks;
}

void History::LoadFlows(const Market& market, std::map<std::string, StockHistory>& stocks) {
  Statement flows(db_,
                  "SELECT code, date, buy_elg, sell_elg, buy_lg, sell_lg, buy_md, sell_md, buy_sm, "
                  "sell_sm FROM flows WHERE date >= ?1 AND date <= ?2");
  flows.Bind(1, market.dates.back()).Bind(2, market.date);
  while (flows.Step()) {
    Flow flow;
    for (int size = 0; size < kOrderSizes; ++size) {
      flow.buy[static_cast<size_t>(size)] = flows.Number(2 + 2 * size);
      flow.sell[static_cast<size_t>(size)] = flows.Number(3 + 2 * size);
    }
    // A flow of a stock with no bar among the dates still counts in its
    // sectors.
    StockHistory& stock = stocks[flows.Text(0)];
    if (stock.code.empty()) stock.code = flows.Text(0);
    stock.flows[flows.Text(1)] = flow;
  }
}

void History::LoadListings(const Market& market, std::map<std::string, StockHistory>& stocks) {
  // The last stocks.csv given on or before D.
  Statement listings(db_,
                     "SELECT code, list_date, total_shares FROM listings WHERE date = (SELECT "
                     "max(date) FROM listings WHERE date <= ?1)");
  listings.Bind(1, market.date);
  while (listings.Step()) {
    const auto it = stocks.find(listings.Text(0));
    if (it == stocks.end()) continue;
    if (!listings.IsNull(1)) it->second.list_date = listings.Text(1);
    if (!listings.IsNull(2)) it->second.total_shares = listings.Number(2);
  }
}

void History::LoadSectors(Market& market) {
  // The days that gave sectors, up to D, and the set each market date
  // has in force: the one given last on or before it.
  std::vector<std::pair<std::string, int64_t>> given;
  {
    Statement days(db_, "SELECT date, set_id FROM sector_days WHERE date <= ?1 ORDER BY date");
    days.Bind(1, market.date);
    while (days.Step()) given.emplace_back(days.Text(0), days.Integer(1));
  }
  std::map<int64_t, int> index;  // set id -> its place in market.sector_sets
  Statement members(db_,
                    "SELECT code, kind, sector FROM sector_members WHERE set_id = ?1 ORDER BY "
                    "position");
  for (const std::string& date : market.dates) {
    const auto after = std::upper_bound(
        given.begin(), given.end(), date,
        [](const std::string& d, const std::pair<std::string, int64_t>& g) { return d < g.first; });
    if (after == given.begin()) {
      market.set_of_date.push_back(-1);
      continue;
    }
    const int64_t set = (after - 1)->second;
    const auto [it, fresh] = index.emplace(set, static_cast<int>(market.sector_sets.size()));
    if (fresh) {
      std::vector<Sector>& sectors = market.sector_sets.emplace_back();
      std::map<std::pair<bool, std::string>, size_t> order;
      members.Bind(1, set);
      while (members.Step()) {
        const bool is_concept = members.Text(1) == kConceptKind;
        const std::string name = Utf8ToGbk(members.Text(2));
        const auto [at, first] = order.emplace(std::make_pair(is_concept, name), sectors.size());
        if (first) sectors.push_back({is_concept, name, {}});
        sectors[at->second].codes.push_back(members.Text(0));
      }
      members.Reset();
    }
    market.set_of_date.push_back(it->second);
  }
  if (!market.set_of_date.empty() && market.set_of_date.front() >= 0) {
    market.sectors = market.sector_sets[static_cast<size_t>(market.set_of_date.front())];
  }
}

}  // namespace kestrin::service
