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
      {"btnLJ", &page.AccumulateButton, 26, 160, [&page] { page.AccumulateTotals(); }},
      {"btnZJ", &page.RatioButton, 194, 160, [&page] { page.ShowCapitalRatios(); }},
      {"btnZS", &page.TopHundredButton, 362, 160, [&page] { page.CompareTopHundredGains(); }},
  };
  return std::make_unique<AnalysisPageView>(
      page, page.PGC, std::move(buttons),
      std::vector<TabSpec>{Grid(d, page.SG_1), Grid(d, page.SG_2)}, menu);
}

std::unique_ptr<PageView> MakeGrowthView(GrowthPage& page, NameDirectory& d, StockMenu& menu) {
  std::vector<ButtonSpec> buttons = {
      {"btnLJ", &page.AccumulateButton, 26, 160, [&page] { page.AccumulateTotals(); }},
      {"btnZS", &page.TopHundredButton, 194, 160, [&page] { page.CompareTopHundredCapital(); }},
  };
  return std::make_unique<AnalysisPageView>(
      page, page.PGC, std::move(buttons),
      std::vector<TabSpec>{Grid(d, page.SG_1), Grid(d, page.SG_2)}, menu);
}

std::unique_ptr<PageView> MakeSectorView(SectorPage& page, NameDirectory& d, StockMenu& menu) {
  std::vector<ButtonSpec> buttons = {
      {"btnLJ", &page.AccumulateButton, 26, 160, [&page] { page.AccumulateTotals(); }},
      {"btnZJ", &page.MemberGainsButton, 194, 160, [&page] { page.ShowMemberGains(); }},
      {"btnZS", &page.MemberCapitalButton, 362, 160, [&page] { page.ShowMemberCapital(); }},
      {"btn_1", &page.IndustryButton, 530, 95, [&page] { page.ShowIndustrySectors(); }},
      {"btn_2", &page.ConceptButton, 634, 95, [&page] { page.ShowConceptSectors(); }},
  };
  return std::make_unique<AnalysisPageView>(
      page, page.PGC, std::move(buttons),
      std::vector<TabSpec>{Grid(d, page.SG_1), Grid(d, page.SG_2), Grid(d, page.SG_3)}, menu);
}

}  // namespace kestrin
