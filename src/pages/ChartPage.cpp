#include "pages/ChartPage.h"

#include <algorithm>

#include "data/Watchlist.h"
#include "pages/StockRows.h"

namespace kestrin {

ChartPage::ChartPage(ProgramFolder& files, std::function<const StringGrid&()> codes)
    : Page("frmTuBiao", "个股图表"), files_(files), codes_(std::move(codes)) {}

void ChartPage::Load(const std::string& code) {
  Series = ReadStockSeries(files_, code, codes_());
  Model = ChartModel::From(Series);
  Cursor = Model.days - 1;
  ++Generation;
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
    // The cursor keeps its day when the new stock has it.
    const int cursor = Cursor;
    const int days = Model.days;
    Load(code);
    if (cursor >= 0 && Model.days == days) Cursor = cursor;
    return true;
  }
  return false;
}

void ChartPage::StepDay(int step) {
  if (Model.days == 0) return;
  Cursor = Cursor < 0 ? Model.days - 1 : std::clamp(Cursor + step, 0, Model.days - 1);
}

void ChartPage::SetCursor(int day) {
  Cursor = day >= 0 && day < Model.days ? day : -1;
}

void ChartPage::btnBackClick() {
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
  return day.name + "  超大单 " + text(0) + "  大单 " + text(1) + "  中单 " + text(2) + "  小单 " +
         text(3) + "  资金累计 " + ChartNumber(Model.capital_total[at], 4) + "  主力 " +
         text(StockSeries::kMainForce) + "  主力累计 " +
         ChartNumber(Model.main_force_total[at], 3) + "  增势系数 " + text(StockSeries::kGrowth);
}

void ChartPage::Publish(NameDirectory& d) {
  d.AddOperation(Name + ".btnBackClick", [this] { btnBackClick(); });
  d.AddSetting(Name + ".Code", [this](const std::string& code) { OpenCode(code); });
  d.AddNumberSetting(Name + ".StepStock", [this](int step) { StepStock(step); });
  d.AddNumberSetting(Name + ".StepDay", [this](int step) { StepDay(step); });
  d.AddNumberSetting(Name + ".Cursor", [this](int day) { SetCursor(day); });
  d.AddValue(Name + ".Title", [this] { return Title(); });
  d.AddValue(Name + ".Readout", [this] { return Readout(); });
  d.AddValue(Name + ".Notice", [this] { return Series.notice; });
}

}  // namespace kestrin
