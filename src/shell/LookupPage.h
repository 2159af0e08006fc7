// The lookup wizard: lists the stocks whose code or abbreviation begins with
// the typed text and moves the current row of six analysis tables to one.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "models/Page.h"
#include "platform/UiHost.h"

namespace kestrin {

class LookupPage : public Page {
 public:
  // The code list it searches (frmMain.SG_CODE) and the six analysis tables
  // whose current row it moves: strength, turnover, trend, growth, capital,
  // main force.
  struct Tables {
    const StringGrid& codes;
    std::array<StringGrid*, 6> tables;
  };

  explicit LookupPage(UiHost& ui);
  void Connect(const Tables& tables) { tables_.emplace(tables); }

  // Rebuilds the list from the input text and the code list.
  void ListMatches();
  // Moves the table's current row to the first data row holding the code in
  // column 1 (exact bytes); without one the current row stays.
  static void FindStock(StringGrid& table, const std::string& code);

  // The input text changed (the wizard's own changes included).
  void InputChanged();
  // A character key in the input; only Enter ('\r') acts: the tables move
  // to the first stock of the list and the input is emptied.
  void InputKeyPressed(char key);
  // A row of the list selected: remembered for MoveToChosenStock.
  void ChooseRow(int row);
  // Moves the tables to the stock of the remembered row.
  void MoveToChosenStock();

  // Replaces the input text; the change handler runs.
  void SetInputText(const std::string& text);
  const std::string& InputText() const { return edt_CN; }
  // The list's entries, "code=name".
  const std::vector<std::string>& Entries() const { return VLE_CN; }

  void Publish(NameDirectory& directory) override;

 private:
  UiHost& ui_;
  void MoveTargets(const std::string& code);

  std::optional<Tables> tables_;
  std::string edt_CN;
  std::vector<std::string> VLE_CN{std::string()};
  int remembered_row_ = 0;
};

}  // namespace kestrin
