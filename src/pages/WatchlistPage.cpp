#include "pages/WatchlistPage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <utility>

#include "analysis/StockRows.h"
#include "analysis/StockSeries.h"
#include "data/DataFile.h"
#include "data/NumberText.h"
#include "data/TableSort.h"
#include "data/TextUtil.h"

namespace kestrin {

namespace {

constexpr char kCaption[] = "提示";
constexpr char kEmptyNotice[] =
    "自选股为空：在表格的股票行上单击右键，选择“加入自选股”，或按 Insert 键。";

const char* const kHeader[] = {
    "序号",      "代码",      "名称",     "现价",     "涨幅%",   "5日涨幅%", "10日涨幅%",
    "20日涨幅%", "60日涨幅%", "5/10量比", "增势系数", "超大单",  "大单",     "中单",
    "小单",      "5日超大单", "5日大单",  "5日中单",  "5日小单", "主力资金", "5日主力"};
constexpr int kCols = static_cast<int>(std::size(kHeader));
constexpr int kPriceCol = 3;  // red or green as its change is
constexpr int kChangeCol = 4;
constexpr int kTurnoverCol = 9;  // red from 1 on, like the turnover page's ratios

// A cell of a row by its place in the file's layout.
std::string ValueAt(const RowCells* row, const layout::TableFile& file, int k, int day = 0) {
  return CellAt(row, static_cast<size_t>(file.Column(k, day)));
}

// The total of value `k` over the file's newest five days (fewer when the
// row has fewer), with as many decimals as the most precise of them; empty
// when none is a number.
std::string FiveDayTotal(const RowCells* row, const layout::TableFile& file, int k) {
  if (!row) return "";
  double total = 0;
  int decimals = 0;
  bool any = false;
  for (int day = 0; day < 5; ++day) {
    const std::string text = ValueAt(row, file, k, day);
    double value;
    if (text.empty() || !ParseNumberTo(text, value)) continue;
    total += value;
    decimals = std::max(decimals, std::min(DecimalPlaces(text), 4));
    any = true;
  }
  return any ? FormatFixed(total, decimals) : "";
}

// The listed stocks' rows in the files the page shows, as far as they are
// there.
struct ListedRows {
  std::optional<StockRows> strength, turnover, growth, capital, main_force, prices;

  static const RowCells* RowIn(const std::optional<StockRows>& rows, const std::string& code) {
    if (!rows) return nullptr;
    const auto it = rows->rows.find(code);
    return it == rows->rows.end() ? nullptr : &it->second;
  }

  // The cells of a stock's row of the page: its number, code, name (the
  // code list's, else the strength file's), price, return and values.
  std::array<std::string, kCols> Cells(int number, const std::string& code,
                                       const std::string* listed_name) const {
    const RowCells* s = RowIn(strength, code);
    const RowCells* t = RowIn(turnover, code);
    const RowCells* g = RowIn(growth, code);
    const RowCells* f = RowIn(capital, code);
    const RowCells* m = RowIn(main_force, code);
    const auto [price, change] = NewestPriceAndChange(
        RowIn(prices, code), prices ? PriceLayoutOf(*prices) : layout::kPriceFile);
    return {std::to_string(number),
            code,
            listed_name ? *listed_name : CellAt(s, layout::kNameCol),
            price,
            change,
            ValueAt(s, layout::kStrengthFile, layout::kGain5),
            ValueAt(s, layout::kStrengthFile, layout::kGain10),
            ValueAt(s, layout::kStrengthFile, layout::kGain20),
            ValueAt(s, layout::kStrengthFile, layout::kGain60),
            ValueAt(t, layout::kTurnoverFile, layout::kRatio5To10),
            ValueAt(g, layout::kGrowthFile, 0),
            ValueAt(f, layout::kCapitalFile, layout::kSuperLarge),
            ValueAt(f, layout::kCapitalFile, layout::kLarge),
            ValueAt(f, layout::kCapitalFile, layout::kMedium),
            ValueAt(f, layout::kCapitalFile, layout::kSmall),
            FiveDayTotal(f, layout::kCapitalFile, layout::kSuperLarge),
            FiveDayTotal(f, layout::kCapitalFile, layout::kLarge),
            FiveDayTotal(f, layout::kCapitalFile, layout::kMedium),
            FiveDayTotal(f, layout::kCapitalFile, layout::kSmall),
            ValueAt(m, layout::kMainForceFile, 0),
            FiveDayTotal(m, layout::kMainForceFile, 0)};
  }
};

// The names of the wanted codes in the code list (code and name per row
// from row 1).
std::map<std::string, std::string, std::less<>> ListedNames(const StringGrid& codes,
                                                            const std::set<std::string>& wanted) {
  std::map<std::string, std::string, std::less<>> names;
  for (int r = 1; r < codes.RowCount(); ++r) {
    const std::string code(TrimView(codes.Cell(0, r)));
    if (wanted.contains(code)) names.try_emplace(code, TrimView(codes.Cell(1, r)));
  }
  return names;
}

}  // namespace

WatchlistPage::WatchlistPage(ProgramFolder& files, UiHost& ui,
                             std::function<const StringGrid&()> codes)
    : Page("frmZiXuan", "自选股"), files_(files), ui_(ui), codes_(std::move(codes)) {
  PGC.tabs = {"自选股"};
  ApplyAnalysisLook(SG_1, 60);
  SG_1.row_select = true;
  dbl_click_ = {.first_data_row = 1,
                .stops_at_identity = true,
                .unsorted = {0, 2},
                .renumbers = true,
                .widths = {}};
  const PaintRule base = MakePaintRule(
      {.identity_cols = {0, 2},
       .identity_rows = {1, kOpen},
       .value_cols = {3, kOpen},
       .value_rows = {1, kOpen},
       .plain_rows_below = 1},
      [](int col, double value) { return col == kTurnoverCol ? !(value < 1) : value >= 0; });
  // A stock missing from a file keeps its cells there empty: they are drawn
  // plain, not rewritten as a value.
  paint_.red = base.red;
  paint_.red_in_row = [this, red = base.red](int col, int row, double value) {
    double change;
    if (col == kPriceCol && ParseNumberTo(TrimView(SG_1.Cell(kChangeCol, row)), change)) {
      return change >= 0;
    }
    return red(col, value);
  };
  paint_.regions = [this, regions = base.regions](int col, int row, int cols, int rows) {
    CellRegions found = regions(col, row, cols, rows);
    if (found.value && TrimView(SG_1.Cell(col, row)).empty()) {
      found.value = false;
      found.plain = true;
    }
    return found;
  };
  SG_1.SetColCount(kCols);
  for (int c = 0; c < kCols; ++c) SG_1.SetCell(c, 0, kHeader[c]);
  SG_1.SetColWidth(0, 36);
  SG_1.SetColWidth(2, 70);
}

Watchlist& WatchlistPage::Loaded() {
  if (!loaded_) {
    loaded_ = LoadWatchlist(files_);
    const LoadedWatchlist& loaded = *loaded_;
    list_notice_.clear();
    if (loaded.unreadable) {
      list_notice_ = "自选股文件 watchlist.ini 无法读取，自选股的改动不会保存。";
    } else if (loaded.report.has_text && !loaded.report.has_section) {
      list_notice_ = "watchlist.ini 不是自选股文件，未读到股票。";
    } else if (loaded.report.skipped > 0) {
      list_notice_ = "watchlist.ini 中有 " + std::to_string(loaded.report.skipped) +
                     " 行无法识别或重复，已略过。";
    }
  }
  return loaded_->list;
}

const Watchlist& WatchlistPage::List() {
  return Loaded();
}

bool WatchlistPage::IsWatched(std::string_view code) {
  return Loaded().Contains(TrimView(code));
}

void WatchlistPage::ReadListAgain() {
  loaded_.reset();
}

void WatchlistPage::Load() {
  loaded_.reset();
  Fill();
}

void WatchlistPage::Fill() {
  const Watchlist& list = Loaded();
  std::vector<std::string> notices;
  if (!list_notice_.empty()) notices.push_back(list_notice_);
  if (!backup_notice_.empty()) notices.push_back(backup_notice_);

  const std::set<std::string> wanted(list.Codes().begin(), list.Codes().end());
  auto read = [&](const layout::TableFile& source) -> std::optional<StockRows> {
    if (wanted.empty()) return StockRows{};
    return ReadStockRowsNoting(files_, source, wanted, notices);
  };
  // Each file is read once, as it is on disk now. Older data have no price
  // file: their price cells stay empty, unsaid.
  FileSnapshot snapshot(files_);
  const ListedRows rows{read(layout::kStrengthFile),
                        read(layout::kTurnoverFile),
                        read(layout::kGrowthFile),
                        read(layout::kCapitalFile),
                        read(layout::kMainForceFile),
                        wanted.empty() ? std::optional<StockRows>(StockRows{})
                                       : ReadPriceRows(files_, wanted, notices)};
  const auto names = ListedNames(codes_(), wanted);

  const int n = static_cast<int>(list.Size());
  SG_1.SetRowCount(std::max(n + 1, 2));
  SG_1.SetColCount(kCols);
  for (int c = 0; c < kCols; ++c) SG_1.SetCell(c, 0, kHeader[c]);
  // An empty list leaves its one row empty.
  if (n == 0) {
    for (int c = 0; c < kCols; ++c) SG_1.SetCell(c, 1, "");
  }
  int unknown = 0;
  for (int k = 0; k < n; ++k) {
    const std::string& code = list.Codes()[static_cast<size_t>(k)];
    const auto name = names.find(code);
    if (name == names.end()) ++unknown;
    const auto cells = rows.Cells(k + 1, code, name != names.end() ? &name->second : nullptr);
    for (int c = 0; c < kCols; ++c) SG_1.SetCell(c, k + 1, cells[static_cast<size_t>(c)]);
  }
  if (unknown > 0) {
    notices.push_back(std::to_string(unknown) + " 只自选股不在代码表中。");
  }
  NoticeIsHint = notices.empty();
  if (n == 0) {
    notices.push_back(kEmptyNotice);
  }
  if (notices.empty()) {
    notices.push_back("共 " + std::to_string(n) +
                      " 只自选股。Delete 删除选中的股票，Ctrl+↑/↓ 调整顺序。");
  }
  Notice = JoinNotices(notices);
}

bool WatchlistPage::Save(const Watchlist& changed) {
  SaveFailed = true;
  switch (SaveWatchlist(files_, changed, *loaded_)) {
    case WatchlistSave::kBusy:
      ui_.ShowMessage(kCaption,
                      "自选股文件 watchlist.ini 正由另一程序保存，本次改动未生效，请稍后再试。",
                      MessageButtons::kOk);
      return false;
    case WatchlistSave::kUnreadable:
      ui_.ShowMessage(kCaption,
                      "自选股文件 watchlist.ini 无法读取，为免其中的股票丢失，本次改动未保存。",
                      MessageButtons::kOk);
      return false;
    case WatchlistSave::kFailed:
      ui_.ShowMessage(kCaption, "自选股无法保存到 watchlist.ini，本次改动未生效。",
                      MessageButtons::kOk);
      return false;
    case WatchlistSave::kSavedWithBackup:
      backup_notice_ = "保存自选股时，原 watchlist.ini 已另存为 watchlist.bak。";
      break;
    case WatchlistSave::kSaved:
      break;
  }
  SaveFailed = false;
  // The file is now the list's own text.
  LoadedWatchlist saved;
  saved.list = changed;
  saved.exists = true;
  saved.bytes = changed.Text();
  saved.report.has_section = saved.report.has_text = true;
  loaded_ = std::move(saved);
  return true;
}

bool WatchlistPage::AddStock(std::string_view code_text) {
  const std::string code(TrimView(code_text));
  Watchlist changed = Loaded();
  if (CodeListRow(codes_(), code) < 0) {
    ui_.ShowMessage(kCaption, "代码表中没有股票“" + code + "”，不能加入自选股。",
                    MessageButtons::kOk);
    return false;
  }
  switch (changed.Add(code)) {
    case Watchlist::Change::kDone:
      break;
    case Watchlist::Change::kFull:
      ui_.ShowMessage(
          kCaption,
          "自选股最多 " + std::to_string(Watchlist::kMaxStocks) + " 只，请先删除一些再加入。",
          MessageButtons::kOk);
      return false;
    case Watchlist::Change::kBadCode:
      ui_.ShowMessage(kCaption, "“" + code + "”不是股票代码。", MessageButtons::kOk);
      return false;
    default:
      return false;  // already on the list
  }
  // The page shows the new stock when it is loaded next (opening it loads it).
  return Save(changed);
}

bool WatchlistPage::RemoveStock(std::string_view code_text) {
  const std::string code(TrimView(code_text));
  Watchlist changed = Loaded();
  if (changed.Remove(code) != Watchlist::Change::kDone || !Save(changed)) return false;
  // The row goes; the other rows keep their values and their order.
  for (int r = 1; r < SG_1.RowCount(); ++r) {
    if (TrimView(SG_1.Cell(1, r)) != code) continue;
    for (int below = r; below + 1 < SG_1.RowCount(); ++below) SG_1.SwapRows(below, below + 1);
    if (SG_1.RowCount() > 2) {
      SG_1.SetRowCount(SG_1.RowCount() - 1);
    } else {
      for (int c = 0; c < kCols; ++c) SG_1.SetCell(c, 1, "");
    }
    RenumberRows(SG_1, 1);
    break;
  }
  if (loaded_->list.Size() == 0) {
    Notice = kEmptyNotice;
    NoticeIsHint = true;
  }
  return true;
}

bool WatchlistPage::MoveRow(int row, int step) {
  const int other = row + step;
  if ((step != -1 && step != 1) || row < 1 || other < 1 || row >= SG_1.RowCount() ||
      other >= SG_1.RowCount()) {
    return false;
  }
  // The table's order becomes the list's order (after a sort it may differ
  // from it), with the two rows exchanged.
  Watchlist changed;
  std::vector<std::string> order;
  for (int r = 1; r < SG_1.RowCount(); ++r) order.emplace_back(TrimView(SG_1.Cell(1, r)));
  std::swap(order[static_cast<size_t>(row - 1)], order[static_cast<size_t>(other - 1)]);
  for (const std::string& code : order) changed.Add(code);
  // Stocks on the list but not in the table (none, unless the file changed
  // meanwhile) keep their place at the end.
  for (const std::string& code : Loaded().Codes()) changed.Add(code);
  if (!Save(changed)) return false;
  SG_1.SwapRows(row, other);
  RenumberRows(SG_1, 1);
  SG_1.SetRow(other);
  return true;
}

void WatchlistPage::Publish(NameDirectory& d) {
  d.AddGrid(Name + ".SG_1", BindGrid(
                                SG_1, [this](int c, int r) { SG_1SelectCell(c, r); },
                                [this] { SG_1DblClick(); }, &paint_));
  d.AddOperation(Name + ".btnLoadData", [this] { Load(); });
  d.AddOperation(Name + ".SG_1DblClick", [this] { SG_1DblClick(); });
  d.AddSetting(Name + ".AddStock", [this](const std::string& code) { AddStock(code); });
  d.AddSetting(Name + ".RemoveStock", [this](const std::string& code) { RemoveStock(code); });
  d.AddNumberSetting(Name + ".MoveUp", [this](int row) { MoveRow(row, -1); });
  d.AddNumberSetting(Name + ".MoveDown", [this](int row) { MoveRow(row, 1); });
  d.AddValue(Name + ".Notice", [this] { return Notice; });
}

}  // namespace kestrin
