#include "pages/TwoTablePage.h"

namespace kestrin {

TwoTablePage::TwoTablePage(ProgramFolder& files, std::string name, std::string caption,
                           StringGrid first, StringGrid second)
    : Page(std::move(name), std::move(caption)),
      SG_1(std::move(first)),
      SG_2(std::move(second)),
      files_(files) {
  ApplyAnalysisLook(SG_1);
  ApplyAnalysisLook(SG_2);
}

void TwoTablePage::PublishTables(NameDirectory& d) {
  d.AddGrid(Name + ".SG_1", BindGrid(
                                SG_1, [this](int c, int r) { SG_1SelectCell(c, r); },
                                [this] { SG_1DblClick(); }, &sg1_paint_));
  d.AddGrid(Name + ".SG_2", BindGrid(
                                SG_2, [this](int c, int r) { SG_2SelectCell(c, r); },
                                [this] { SG_2DblClick(); }, &sg2_paint_));
  d.AddOperation(Name + ".SG_1DblClick", [this] { SG_1DblClick(); });
  d.AddOperation(Name + ".SG_2DblClick", [this] { SG_2DblClick(); });
}

}  // namespace kestrin
