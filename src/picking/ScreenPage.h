// The page 条件选股 (frmTiaoJian): the user's own screen as rows of
// [field] [operator] [value(s)], all of which must hold, run over the whole
// market into a stock grid; screens saved by name in "screens.ini" and run
// again from the list. What goes wrong is said in the page's status line.
#pragma once

#include <string>
#include <vector>

#include "analysis/ScreenFields.h"
#include "data/ProgramFolder.h"
#include "data/SavedScreens.h"
#include "data/TableClick.h"
#include "models/Page.h"
#include "pages/TableLook.h"

namespace kestrin {

class ScreenPage : public Page {
 public:
  static constexpr int kMaxRows = 10;
  // A condition as its row of controls holds it: the field, the operator
  // (as kScreenOps writes it) and the values typed (介于's second bound).
  struct ConditionRow {
    std::string field, op = ">", first, second;
  };

  explicit ScreenPage(ProgramFolder& files);

  // The page comes to the front: the fields and the saved screens are read
  // again, and the screen last run runs again if the data are newer.
  void Open();

  void AddCondition();       // 增加条件: a row at the end
  void RemoveCondition();    // 删除条件: the current row (the only one is emptied)
  void RunConditions();      // 开始选股
  void SaveScreen();         // 保存: the rows under the name typed
  void DeleteSavedScreen();  // 删除: the saved screen chosen
  // Chooses a saved screen: its conditions fill the rows and it runs.
  void ChooseSaved(int index);

  // The rows in the text form, and the rows of a text form (an error is said
  // in the status line and changes nothing).
  std::string Text() const;
  bool SetText(const std::string& text);

  void SG_1SelectCell(int col, int row) { TableSelectCell(SG_1, col, row); }
  void SG_1DblClick() { TableDblClick(SG_1, dbl_click_); }

  void Publish(NameDirectory& directory) override;

  std::vector<ConditionRow> Rows{ConditionRow{}};
  int CurrentRow = 0;
  std::string edtName;              // the name to save under (GBK)
  std::vector<std::string> Fields;  // the fields the files have, for the rows' lists
  std::vector<std::string> SavedNames;
  int SavedIndex = -1;  // the saved screen chosen
  StringGrid SG_1{2, 2, 0, 1};
  std::string Found;   // how many stocks the last run found (GBK)
  std::string Status;  // what the last action said (GBK)

 private:
  void Run(const std::string& text);
  bool RowsHoldControlCharacter() const;
  // What cannot run is said, and the grid emptied.
  void ShowFault(const std::string& error);
  void ReadSaved();
  void Save(std::vector<SavedScreen> screens, const std::string& done);
  std::string DataDate() const;

  ProgramFolder& files_;
  FieldList fields_;
  SavedScreens saved_;
  std::string ran_text_, ran_date_;  // the screen last run, on the data of that date
  DblClickSettings dbl_click_;
  PaintRule paint_;
};

}  // namespace kestrin
