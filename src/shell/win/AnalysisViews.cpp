#include "shell/win/AnalysisViews.h"

namespace kestrin {

namespace {
using TabDef = ui::AnalysisPageView::TabSpec;
using ButtonSpec = ui::AnalysisPageView::ButtonSpec;

TabDef Grid(PageDirectory& d, const Page& page, const char* grid) {
  return {grid, d.FindGrid(page.Name + "." + grid)};
}
}  // namespace

std::unique_ptr<ui::PageView> MakeAllStockView(TAllStockPage& page, PageDirectory& d) {
  return std::make_unique<ui::AnalysisPageView>(page, page.PGC, std::vector<ButtonSpec>{},
                                                std::vector<TabDef>{Grid(d, page, "SG_1")});
}

std::unique_ptr<ui::PageView> MakeCapitalView(TCapitalPage& page, PageDirectory& d) {
  std::vector<ButtonSpec> buttons = {
      {"btnLJ", &page.btnLJ, 26, 160,
       [&page, &d] { (*d.FindOperation(page.Name + ".btnLJClick"))(); }},
      {"btnZJ", &page.btnZJ, 194, 160, [&page] { page.btnZJClick(); }},
      {"btnZS", &page.btnZS, 362, 160, [&page] { page.btnZSClick(); }},
  };
  return std::make_unique<ui::AnalysisPageView>(
      page, page.PGC, std::move(buttons),
      std::vector<TabDef>{Grid(d, page, "SG_1"), Grid(d, page, "SG_2")});
}

std::unique_ptr<ui::PageView> MakeZengShiView(TfrmZengShi& page, PageDirectory& d) {
  std::vector<ButtonSpec> buttons = {
      {"btnLJ", &page.btnLJ, 26, 160, [&page] { page.btnLJClick(); }},
      {"btnZS", &page.btnZS, 194, 160, [&page] { page.btnZSClick(); }},
  };
  return std::make_unique<ui::AnalysisPageView>(
      page, page.PGC, std::move(buttons),
      std::vector<TabDef>{Grid(d, page, "SG_1"), Grid(d, page, "SG_2")});
}

std::unique_ptr<ui::PageView> MakeBanKuaiView(TfrmBanKuai& page, PageDirectory& d) {
  std::vector<ButtonSpec> buttons = {
      {"btnLJ", &page.btnLJ, 26, 160, [&page] { page.btnLJClick(); }},
      {"btnZJ", &page.btnZJ, 194, 160, [&page] { page.btnZJClick(); }},
      {"btnZS", &page.btnZS, 362, 160, [&page] { page.btnZSClick(); }},
      {"btn_1", &page.btn_1, 530, 95, [&page] { page.btn_1Click(); }},
      {"btn_2", &page.btn_2, 634, 95, [&page] { page.btn_2Click(); }},
  };
  return std::make_unique<ui::AnalysisPageView>(
      page, page.PGC, std::move(buttons),
      std::vector<TabDef>{Grid(d, page, "SG_1"), Grid(d, page, "SG_2"), Grid(d, page, "SG_3")});
}

}  // namespace kestrin
