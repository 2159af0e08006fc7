#include "pages/ChartPage.h"

#include <algorithm>
#include <cmath>

#include "analysis/StockRows.h"
#include "data/Watchlist.h"

namespace kestrin {

ChartPage::ChartPage(ProgramFolder& files, std::function<const StringGrid&()> codes)
    : Page("frmTuBiao", "个股图表"), files_(files), codes_(std::move(codes)) {}

void ChartPage::Load(const std::string& code) {
  Series = ReadStockSeries(files_, code, codes_());
  Model = ChartModel::From(Series);
  Cursor = Model.days - 1;
  ++Generation;
  ++Views;
}

bool ChartPage::Open(const StringGrid& grid, int row, Page& from) {
  const std::string code = StockCodeAt(grid, row);
  if (code.empty()) return false;
  grid_ = &grid;
  row_ = row;
  from_ = &from;
  Load(code);
  return true;
}

bool ChartPage::OpenCode(const std::string& code) {
  if (!IsWellFormedCode(code)) return false;
  grid_ = nullptr;
  row_ = -1;
  Load(code);
  return true;
}

bool ChartPage::StepStock(int step) {
  if (!grid_ || (step != -1 && step != 1)) return false;
  for (int row = row_ + step; row >= grid_->FixedRows() && row < grid_->RowCount(); row += step) {
    const std::string code = StockCodeAt(*grid_, row);
    if (code.empty()) continue;
    row_ = row;
    // The cursor keeps its day, and the screen its days, when the new stock
    // has as many.
    const int cursor = Cursor;
    const int days = Model.days, first = Model.first, shown = Model.shown;
    Load(code);
    if (cursor >= 0 && Model.days == days) {
      Model.SetView(first, shown);
      Cursor = cursor;
    }
    return true;
  }
  return false;
}

void ChartPage::StepDay(int step) {
  if (Model.days == 0) return;
  Cursor = Cursor < 0 ? Model.days - 1 : std::clamp(Cursor + step, 0, Model.days - 1);
  FollowCursor();
}

void ChartPage::FirstDay() {
  if (Model.days == 0) return;
  Cursor = 0;
  FollowCursor();
}

void ChartPage::LastDay() {
  if (Model.days == 0) return;
  Cursor = Model.days - 1;
  FollowCursor();
}

void ChartPage::FollowCursor() {
  if (Cursor < Model.first) {
    Model.SetView(Cursor, Model.shown);
  } else if (Cursor >= Model.first + Model.shown) {
    Model.SetView(Cursor - Model.shown + 1, Model.shown);
  } else {
    return;
  }
  ++Views;
}

void ChartPage::Zoom(int step) {
  if (Model.days == 0 || step == 0) return;
  const int fewest = std::min(kFewestDays, Model.days);
  // A third fewer, or half as many more.
  const int count =
      std::clamp(step > 0 ? Model.shown * 2 / 3 : Model.shown * 3 / 2 + 1, fewest, Model.days);
  if (count == Model.shown) return;
  // The cursor's day (else the newest on screen) stays where it is on screen.
  const int anchor = Cursor >= Model.first && Cursor < Model.first + Model.shown
                         ? Cursor
                         : Model.first + Model.shown - 1;
  const double place = (anchor - Model.first + 0.5) / Model.shown;
  const int from = anchor - static_cast<int>(std::floor(place * count));
  Model.SetView(from, count);
  ++Views;
}

void ChartPage::SetCursor(int day) {
  Cursor = day >= 0 && day < Model.days ? day : -1;
}

void ChartPage::GoBack() {
  if (from_ && back_) back_(*from_);
}

std::string ChartPage::Title() const {
  std::string title = Series.code + " " + Series.name;
  const char* const spans[] = {"5日", "10日", "20日", "30日", "40日", "60日"};
  for (size_t k = 0; k < Series.gains.size(); ++k) {
    title += "  " + std::string(spans[k]) + " " +
             (Series.gains[k].empty() ? std::string("-") : Series.gains[k] + "%");
  }
  return title;
}

std::string ChartPage::Readout() const {
  if (Cursor < 0 || Cursor >= Model.days) return "";
  const StockSeries::Day& day = Series.days[static_cast<size_t>(Cursor)];
  auto text = [&](size_t k) { return day.texts[k].empty() ? std::string("-") : day.texts[k]; };
  const size_t at = static_cast<size_t>(Cursor);
  std::string prices;
  if (day.HasPrices()) {
    const auto& c = Model.candles[at];
    const double change = Model.ChangePercent(Cursor);
    prices = "  开 " + ChartNumber(c[ChartModel::kCandleOpen], 2) + "  高 " +
             ChartNumber(c[ChartModel::kCandleHigh], 2) + "  低 " +
             ChartNumber(c[ChartModel::kCandleLow], 2) + "  收 " +
             ChartNumber(c[ChartModel::kCandleClose], 2) + "  涨幅 " +
             (std::isnan(change) ? std::string("-") : ChartNumber(change, 2) + "%") + "  量 " +
             ChartNumber(Model.volume[at], 0);
  }
  return day.name + prices + "  超大单 " + text(0) + "  大单 " + text(1) + "  中单 " + text(2) +
         "  小单 " + text(3) + "  资金累计 " + ChartNumber(Model.capital_total[at], 4) + "  主力 " +
         text(StockSeries::kMainForce) + "  主力累计 " +
         ChartNumber(Model.main_force_total[at], 3) + "  增势系数 " + text(StockSeries::kGrowth);
}

void ChartPage::Publish(NameDirectory& d) {
  d.AddOperation(Name + ".btnBackClick", [this] { GoBack(); });
  d.AddSetting(Name + ".Code", [this](const std::string& code) { OpenCode(code); });
  d.AddNumberSetting(Name + ".StepStock", [this](int step) { StepStock(step); });
  d.AddNumberSetting(Name + ".StepDay", [this](int step) { StepDay(step); });
  d.AddNumberSetting(Name + ".Cursor", [this](int day) { SetCursor(day); });
  d.AddNumberSetting(Name + ".Zoom", [this](int step) { Zoom(step); });
  d.AddOperation(Name + ".FirstDay", [this] { FirstDay(); });
  d.AddOperation(Name + ".LastDay", [this] { LastDay(); });
  d.AddValue(Name + ".View", [this] {
    return std::to_string(Model.first) + "+" + std::to_string(Model.shown) + "/" +
           std::to_string(Model.days);
  });
  d.AddValue(Name + ".Title", [this] { return Title(); });
  d.AddValue(Name + ".Readout", [this] { return Readout(); });
  d.AddValue(Name + ".Notice", [this] { return Series.notice; });
}

}  // namespace kestrin
