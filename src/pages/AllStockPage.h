// The strength, trend and turnover pages: one all-stock table each, loaded
// from its data file, sorted by a double click, painted by its colour rule.
#pragma once

#include <optional>
#include <string>

#include "data/ProgramFolder.h"
#include "data/TableClick.h"
#include "models/Page.h"
#include "pages/TableLook.h"

namespace kestrin {

class AllStockPage : public Page {
 public:
  struct Settings {
    std::string name, caption, tab_caption, file;
    int default_col_width = 65;
    std::optional<int> loaded_col0_width;  // column 0's width after a load
    std::vector<std::pair<int, int>> widths_after_sort;
    std::function<bool(int, double)> red;  // colour rule of the value cells
    bool last_col_plain = false;           // the strength page's plain last column
  };
  AllStockPage(ProgramFolder& files, const Settings& settings);

  // Loads the page's data file into SG_1.
  void Load();
  void SG_1SelectCell(int col, int row) { TableSelectCell(SG_1, col, row); }
  void SG_1DblClick() { TableDblClick(SG_1, dbl_click_); }

  void Publish(NameDirectory& directory) override;

  TabSet PGC;
  StringGrid SG_1{2, 2, 0, 1};

 private:
  ProgramFolder& files_;
  std::string file_;
  std::optional<int> loaded_col0_width_;
  DblClickSettings dbl_click_;
  PaintRule paint_;
};

}  // namespace kestrin
