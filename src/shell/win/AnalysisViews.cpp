#include "shell/win/AnalysisViews.h"

#include "shell/win/AnalysisPageView.h"

namespace kestrin {

namespace {
using TabSpec = AnalysisPageView::TabSpec;
using ButtonSpec = AnalysisPageView::ButtonSpec;

TabSpec Grid(NameDirectory& d, const StringGrid& grid) {
  const NameDirectory::PublishedGrid published = d.FindGridOf(grid);
  return {published.name, published.binding};
}
}  // namespace

std::unique_ptr<PageView> MakeAllStockView(AllStockPage& page, NameDirectory& d, StockMenu& menu) {
  return std::make_unique<AnalysisPageView>(page, page.PGC, std::vector<ButtonSpec>{},
                                            std::vector<TabSpec>{Grid(d, page.SG_1)}, menu);
}

std::unique_ptr<PageView> MakeCapitalFlowView(CapitalFlowPage& page, NameDirectory& d,
                                              StockMenu& menu) {
  std::vector<ButtonSpec> buttons = {
      {"btnLJ", &page.btnLJ, 26, 160, [&page] { page.btnLJClick(); }},
      {"btnZJ", &page.btnZJ, 194, 160, [&page] { page.btnZJClick(); }},
      {"btnZS", &page.btnZS, 362, 160, [&page] { page.btnZSClick(); }},
  };
  return std::make_unique<AnalysisPageView>(
      page, page.PGC, std::move(buttons),
      std::vector<TabSpec>{Grid(d, page.SG_1), Grid(d, page.SG_2)}, menu);
}

std::unique_ptr<PageView> MakeGrowthView(GrowthPage& page, NameDirectory& d, StockMenu& menu) {
  std::vector<ButtonSpec> buttons = {
      {"btnLJ", &page.btnLJ, 26, 160, [&page] { page.btnLJClick(); }},
      {"btnZS", &page.btnZS, 194, 160, [&page] { page.btnZSClick(); }},
  };
  return std::make_unique<AnalysisPageView>(
      page, page.PGC, std::move(buttons),
      std::vector<TabSpec>{Grid(d, page.SG_1), Grid(d, page.SG_2)}, menu);
}

std::unique_ptr<PageView> MakeSectorView(SectorPage& page, NameDirectory& d, StockMenu& menu) {
  std::vector<ButtonSpec> buttons = {
      {"btnLJ", &page.btnLJ, 26, 160, [&page] { page.btnLJClick(); }},
      {"btnZJ", &page.btnZJ, 194, 160, [&page] { page.btnZJClick(); }},
      {"btnZS", &page.btnZS, 362, 160, [&page] { page.btnZSClick(); }},
      {"btn_1", &page.btn_1, 530, 95, [&page] { page.btn_1Click(); }},
      {"btn_2", &page.btn_2, 634, 95, [&page] { page.btn_2Click(); }},
  };
  return std::make_unique<AnalysisPageView>(
      page, page.PGC, std::move(buttons),
      std::vector<TabSpec>{Grid(d, page.SG_1), Grid(d, page.SG_2), Grid(d, page.SG_3)}, menu);
}

}  // namespace kestrin
