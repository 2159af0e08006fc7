// Every page publishes its grids, operations and settable values here under
// the names the client uses ("frmZiJin.SG_1", "frmZiJin.btnLJClick"), so that
// xqmtool scripts and the window toolkit reach them the same way.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/CellPaint.h"
#include "data/StringGrid.h"

namespace kestrin {

// A grid as the outside sees it.
struct GridBinding {
  StringGrid* grid = nullptr;
  // The user selects a cell (not a header cell): the page's select handler.
  std::function<void(int col, int row)> select;
  // The user double-clicks the grid: the page's double-click handler.
  std::function<void()> dbl_click;
  // How the grid paints its cells; none: ordinary drawing.
  const PaintRule* paint = nullptr;
  // A list shown as a table (key and value columns) instead of a grid, and
  // its current row.
  std::function<std::vector<std::vector<std::string>>()> rows;
  std::function<int()> current_row;
};

// A grid with its handlers, as a page publishes it.
inline GridBinding BindGrid(StringGrid& grid, std::function<void(int, int)> select = {},
                            std::function<void()> dbl_click = {},
                            const PaintRule* paint = nullptr) {
  GridBinding binding;
  binding.grid = &grid;
  binding.select = std::move(select);
  binding.dbl_click = std::move(dbl_click);
  binding.paint = paint;
  return binding;
}

class NameDirectory {
 public:
  void AddGrid(const std::string& name, GridBinding binding) { grids_[name] = std::move(binding); }
  void AddOperation(const std::string& name, std::function<void()> op) {
    operations_[name] = std::move(op);
  }
  // A value set from text (GBK), e.g. "frmBanKuai.SectorKind".
  void AddSetting(const std::string& name, std::function<void(const std::string&)> set) {
    settings_[name] = {std::move(set), false};
  }
  // A value set from a whole number, e.g. "frmBanKuai.SelectedSectorRow".
  void AddNumberSetting(const std::string& name, std::function<void(int)> set);
  // A page's text or state as text (GBK), e.g. "frmXiaZai.edtServer".
  void AddValue(const std::string& name, std::function<std::string()> get) {
    values_[name] = std::move(get);
  }
  // Waits, for at most the given seconds, until the page's running work has
  // finished; says what it waited for.
  void AddWaiter(const std::string& page, std::function<std::string(double)> wait) {
    waiters_[page] = std::move(wait);
  }

  struct Setting {
    std::function<void(const std::string&)> set;
    bool number = false;  // the text must be a whole number
  };

  GridBinding* FindGrid(const std::string& name);
  // Every grid's full name ("frmZiJin.SG_1"), in name order.
  std::vector<std::string> GridNames() const;
  // The binding a page published for one of its grids, and the grid's name
  // on its page ("SG_1"): a window finds its page's grid through the page's
  // member itself. Null binding when the page published none for it.
  struct PublishedGrid {
    std::string name;
    GridBinding* binding = nullptr;
  };
  PublishedGrid FindGridOf(const StringGrid& grid);
  const std::function<void()>* FindOperation(const std::string& name) const;
  const Setting* FindSetting(const std::string& name) const;
  const std::function<std::string()>* FindValue(const std::string& name) const;
  const std::function<std::string(double)>* FindWaiter(const std::string& page) const;

 private:
  std::map<std::string, GridBinding> grids_;
  std::map<std::string, std::function<void()>> operations_;
  std::map<std::string, Setting> settings_;
  std::map<std::string, std::function<std::string()>> values_;
  std::map<std::string, std::function<std::string(double)>> waiters_;
};

}  // namespace kestrin
