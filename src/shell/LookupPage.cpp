#include "shell/LookupPage.h"

#include "data/TextUtil.h"
#include "platform/UiHost.h"

namespace kestrin {

LookupPage::LookupPage(UiHost& ui) : Page("frmMagic", "导航精灵"), ui_(ui) {}

void LookupPage::ListMatches() {
  const std::string typed = UpperCase(TrimView(edt_CN));
  std::vector<std::string> result;
  const StringGrid& codes = tables_->codes;
  if (!typed.empty()) {
    for (int r = 1; r < codes.RowCount(); ++r) {
      const std::string_view code = TrimView(codes.Cell(0, r));
      const std::string abbreviation = UpperCase(TrimView(codes.Cell(2, r)));
      if (code.starts_with(typed) || abbreviation.starts_with(typed)) {
        result.push_back(std::string(code) + "=" + std::string(TrimView(codes.Cell(1, r))));
      }
    }
  }
  VLE_CN = std::move(result);
}

void LookupPage::InputChanged() {
  try {
    ListMatches();
  } catch (const std::exception&) {
    // The list keeps what it holds.
  }
  ui_.ProcessMessages();
}

void LookupPage::SetInputText(const std::string& text) {
  edt_CN = text;
  InputChanged();
}

void LookupPage::FindStock(StringGrid& table, const std::string& code) {
  for (int r = 1; r < table.RowCount(); ++r) {
    if (table.Cell(1, r) == code) {
      table.SetRow(r);
      return;
    }
  }
}

void LookupPage::MoveTargets(const std::string& code) {
  for (StringGrid* table : tables_->tables) {
    FindStock(*table, code);
  }
}

namespace {
std::string CodeOf(const std::string& entry) {
  return entry.substr(0, entry.find('='));
}
}  // namespace

void LookupPage::InputKeyPressed(char key) {
  if (key != '\r' || VLE_CN.empty()) return;
  const std::string entry = VLE_CN.front();
  if (TrimView(entry).size() <= 4) return;
  const std::string code = CodeOf(entry);
  SetInputText("");
  MoveTargets(code);
}

void LookupPage::ChooseRow(int row) {
  remembered_row_ = row;
}

void LookupPage::MoveToChosenStock() {
  if (VLE_CN.empty()) return;
  if (remembered_row_ < 0 || remembered_row_ >= static_cast<int>(VLE_CN.size())) return;
  const std::string entry = VLE_CN[static_cast<size_t>(remembered_row_)];
  if (TrimView(entry).size() <= 4) return;
  MoveTargets(CodeOf(entry));
}

void LookupPage::Publish(NameDirectory& d) {
  GridBinding list;
  list.rows = [this] {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& entry : VLE_CN) {
      const size_t eq = entry.find('=');
      rows.push_back(
          {entry.substr(0, eq), eq == std::string::npos ? std::string() : entry.substr(eq + 1)});
    }
    return rows;
  };
  list.current_row = [this] { return remembered_row_; };
  d.AddGrid(Name + ".VLE_CN", list);
  d.AddOperation(Name + ".JXCode", [this] { ListMatches(); });
  d.AddOperation(Name + ".VLE_CNClick", [this] { MoveToChosenStock(); });
  d.AddSetting("type " + Name, [this](const std::string& text) { SetInputText(text); });
  d.AddSetting("key " + Name, [this](const std::string&) { InputKeyPressed('\r'); });
  d.AddNumberSetting("click " + Name, [this](int row) {
    // Only a row of the list can be selected.
    if (row < 0 || row >= static_cast<int>(VLE_CN.size())) return;
    ChooseRow(row);
    MoveToChosenStock();
  });
}

}  // namespace kestrin
