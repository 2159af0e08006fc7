#include "picking/ScreenPage.h"

#include <algorithm>
#include <fstream>

#include "analysis/ScreenRun.h"
#include "analysis/ScreenText.h"
#include "data/FileLayout.h"
#include "data/NumberText.h"
#include "data/TextUtil.h"

namespace kestrin {

namespace {

const char* OpWord(ScreenOp op) {
  return kScreenOps[static_cast<int>(op)];
}

}  // namespace

ScreenPage::ScreenPage(ProgramFolder& files) : Page("frmTiaoJian", "条件选股"), files_(files) {
  ApplyAnalysisLook(SG_1, 70);
  SG_1.row_select = true;
  SG_1.SetColCount(3);
  const char* header[] = {"序号", "代码", "名称"};
  for (int c = 0; c < 3; ++c) SG_1.SetCell(c, 0, header[c]);
  SG_1.SetColWidth(0, 36);
  dbl_click_ = {.first_data_row = 1,
                .stops_at_identity = true,
                .unsorted = {0, 2},
                .renumbers = true,
                .widths = {}};
  paint_ = MakePaintRule({.identity_cols = {0, 2},
                          .identity_rows = {1, kOpen},
                          .value_cols = {3, kOpen},
                          .value_rows = {1, kOpen},
                          .plain_rows_below = 1},
                         [](int, double value) { return value >= 0; });
}

std::string ScreenPage::DataDate() const {
  std::ifstream in(files_.File(layout::kDateFileName), std::ios::binary);
  std::string line;
  std::getline(in, line);
  return Trim(line);
}

void ScreenPage::ReadSaved() {
  saved_ = LoadSavedScreens(files_);
  const std::string chosen = SavedIndex >= 0 && SavedIndex < static_cast<int>(SavedNames.size())
                                 ? SavedNames[static_cast<size_t>(SavedIndex)]
                                 : std::string();
  SavedNames.clear();
  SavedIndex = -1;
  for (const SavedScreen& screen : saved_.screens) {
    if (screen.name == chosen) SavedIndex = static_cast<int>(SavedNames.size());
    SavedNames.push_back(screen.name);
  }
}

void ScreenPage::Open() {
  fields_ = ReadScreenFields(files_);
  Fields.clear();
  for (const ScreenField& field : fields_.fields) {
    if (field.present) Fields.push_back(field.name);
  }
  ReadSaved();
  Status.clear();
  if (!ran_text_.empty() && DataDate() != ran_date_) Run(ran_text_);
  // What reading the saved screens found is said unless the run said more.
  if (Status.empty()) Status = saved_.Notice();
}

std::string ScreenPage::Text() const {
  std::string text;
  for (const ConditionRow& row : Rows) {
    const std::string field = Trim(row.field);
    if (field.empty()) continue;
    std::string condition = field + " " + row.op;
    if (!Trim(row.first).empty()) condition += " " + Trim(row.first);
    if (row.op == "介于" && !Trim(row.second).empty()) condition += " " + Trim(row.second);
    if (row.op == "前" || row.op == "后") condition += " 名";
    text += (text.empty() ? "" : "; ") + condition;
  }
  return text;
}

bool ScreenPage::SetText(const std::string& text) {
  if (fields_.fields.empty()) fields_ = ReadScreenFields(files_);
  const ParsedScreen parsed = ParseScreen(text, fields_);
  if (!parsed.error.empty()) {
    Status = parsed.error;
    return false;
  }
  if (parsed.conditions.size() > static_cast<size_t>(kMaxRows)) {
    Status = "一个方案最多 " + std::to_string(kMaxRows) + " 个条件。";
    return false;
  }
  Rows.clear();
  for (const Condition& c : parsed.conditions) {
    ConditionRow row{c.field, OpWord(c.op), "", ""};
    switch (c.op) {
      case ScreenOp::kTop:
      case ScreenOp::kBottom:
        row.first = std::to_string(c.count);
        break;
      case ScreenOp::kIn:
        row.first = c.text;
        break;
      case ScreenOp::kBetween:
        row.first = ScreenNumber(c.low);
        row.second = ScreenNumber(c.high);
        break;
      default:
        row.first = c.text.empty() ? ScreenNumber(c.low) : c.text;
        break;
    }
    Rows.push_back(std::move(row));
  }
  CurrentRow = 0;
  return true;
}

void ScreenPage::AddCondition() {
  if (static_cast<int>(Rows.size()) >= kMaxRows) {
    Status = "一个方案最多 " + std::to_string(kMaxRows) + " 个条件。";
    return;
  }
  Rows.emplace_back();
  CurrentRow = static_cast<int>(Rows.size()) - 1;
}

void ScreenPage::RemoveCondition() {
  CurrentRow = std::clamp(CurrentRow, 0, static_cast<int>(Rows.size()) - 1);
  if (Rows.size() == 1) {
    Rows[0] = ConditionRow{};
  } else {
    Rows.erase(Rows.begin() + CurrentRow);
    CurrentRow = std::min(CurrentRow, static_cast<int>(Rows.size()) - 1);
  }
}

bool ScreenPage::RowsHoldControlCharacter() const {
  return std::any_of(Rows.begin(), Rows.end(), [](const ConditionRow& row) {
    return HasControlCharacter(row.field) || HasControlCharacter(row.op) ||
           HasControlCharacter(row.first) || HasControlCharacter(row.second);
  });
}

void ScreenPage::RunConditions() {
  // What the rows hold, before Text() trims their ends.
  if (RowsHoldControlCharacter()) {
    ShowFault(kControlInConditions);
    return;
  }
  Run(Text());
}

void ScreenPage::ShowFault(const std::string& error) {
  Status = error;
  Found.clear();
  SG_1.SetRowCount(2);
  SG_1.SetColCount(3);
  for (int c = 0; c < 3; ++c) SG_1.SetCell(c, 1, "");
}

void ScreenPage::Run(const std::string& text) {
  // The fields of the files as they are now: the data may have changed.
  fields_ = ReadScreenFields(files_);
  const ParsedScreen parsed = ParseScreen(text, fields_);
  ScreenResult result;
  if (parsed.error.empty()) result = RunScreen(files_, fields_, parsed.conditions);
  const std::string& error = parsed.error.empty() ? result.error : parsed.error;
  if (!error.empty()) {
    ShowFault(error);
    return;
  }
  const int cols = static_cast<int>(result.header.size());
  SG_1.SetColCount(cols);
  SG_1.SetRowCount(std::max(2, static_cast<int>(result.rows.size()) + 1));
  for (int c = 0; c < cols; ++c) SG_1.SetCell(c, 0, result.header[static_cast<size_t>(c)]);
  if (result.rows.empty()) {
    for (int c = 0; c < cols; ++c) SG_1.SetCell(c, 1, "");
  }
  for (size_t r = 0; r < result.rows.size(); ++r) {
    for (int c = 0; c < cols; ++c) {
      SG_1.SetCell(c, static_cast<int>(r) + 1, result.rows[r][static_cast<size_t>(c)]);
    }
  }
  SG_1.SetRow(1);
  Found = "选出 " + std::to_string(result.rows.size()) + " 只股票（共 " +
          std::to_string(result.market) + " 只）";
  Status.clear();
  ran_text_ = text;
  ran_date_ = DataDate();
}

void ScreenPage::Save(std::vector<SavedScreen> screens, const std::string& done) {
  switch (SaveScreens(files_, screens, saved_)) {
    case ScreensSave::kSaved:
      Status = done;
      break;
    case ScreensSave::kSavedWithBackup:
      Status = done + "原文件已另存为 screens.bak。";
      break;
    case ScreensSave::kUnreadable:
      Status = "选股方案文件 screens.ini 无法读取，方案未保存。";
      return;
    case ScreensSave::kFailed:
      Status = "无法写入 screens.ini，方案未保存。";
      return;
    case ScreensSave::kBusy:
      Status = "screens.ini 正由另一程序保存，方案未保存，请稍后再试。";
      return;
  }
  ReadSaved();
}

void ScreenPage::SaveScreen() {
  // A control character is refused wherever it is, at an end too.
  if (HasControlCharacter(edtName)) {
    Status = "方案名称不能有控制字符（如换行、制表符）。";
    return;
  }
  if (RowsHoldControlCharacter()) {
    Status = kControlInConditions;
    return;
  }
  const std::string name = Trim(edtName);
  if (!IsGoodScreenName(name)) {
    Status = "方案名称应为 1 到 32 个字，不含 = ; [ ]。";
    return;
  }
  const std::string text = Text();
  if (fields_.fields.empty()) fields_ = ReadScreenFields(files_);
  const ParsedScreen parsed = ParseScreen(text, fields_);
  if (!parsed.error.empty()) {
    Status = parsed.error;
    return;
  }
  saved_ = LoadSavedScreens(files_);  // what the file holds now
  std::vector<SavedScreen> screens = saved_.screens;
  const std::string canonical = ScreenText(parsed.conditions);
  auto same = std::find_if(screens.begin(), screens.end(),
                           [&](const SavedScreen& s) { return s.name == name; });
  if (same != screens.end()) {
    same->text = canonical;
  } else if (screens.size() >= kMaxScreens) {
    Status = "最多保存 " + std::to_string(kMaxScreens) + " 个方案，请先删除不用的方案。";
    return;
  } else {
    screens.push_back({name, canonical});
  }
  Save(std::move(screens), "已保存方案“" + name + "”。");
  for (size_t k = 0; k < SavedNames.size(); ++k) {
    if (SavedNames[k] == name) SavedIndex = static_cast<int>(k);
  }
}

void ScreenPage::DeleteSavedScreen() {
  if (SavedIndex < 0 || SavedIndex >= static_cast<int>(SavedNames.size())) {
    Status = "请先在方案列表中选择要删除的方案。";
    return;
  }
  const std::string name = SavedNames[static_cast<size_t>(SavedIndex)];
  saved_ = LoadSavedScreens(files_);
  std::vector<SavedScreen> screens = saved_.screens;
  std::erase_if(screens, [&](const SavedScreen& s) { return s.name == name; });
  SavedIndex = -1;
  Save(std::move(screens), "已删除方案“" + name + "”。");
}

void ScreenPage::ChooseSaved(int index) {
  if (index < 0 || index >= static_cast<int>(saved_.screens.size())) return;
  const SavedScreen screen = saved_.screens[static_cast<size_t>(index)];
  SavedIndex = index;
  edtName = screen.name;
  if (SetText(screen.text)) Run(screen.text);
}

void ScreenPage::Publish(NameDirectory& d) {
  d.AddGrid(Name + ".SG_1", BindGrid(
                                SG_1, [this](int c, int r) { SG_1SelectCell(c, r); },
                                [this] { SG_1DblClick(); }, &paint_));
  const std::pair<const char*, void (ScreenPage::*)()> operations[] = {
      {"Open", &ScreenPage::Open},
      {"btnAddClick", &ScreenPage::AddCondition},
      {"btnRemoveClick", &ScreenPage::RemoveCondition},
      {"btnRunClick", &ScreenPage::RunConditions},
      {"btnSaveClick", &ScreenPage::SaveScreen},
      {"btnDeleteClick", &ScreenPage::DeleteSavedScreen},
      {"SG_1DblClick", &ScreenPage::SG_1DblClick}};
  for (const auto& operation : operations) {
    const auto handler = operation.second;
    d.AddOperation(Name + "." + operation.first, [this, handler] { (this->*handler)(); });
  }
  d.AddSetting(Name + ".Text", [this](const std::string& text) { SetText(text); });
  d.AddSetting(Name + ".edtName", [this](const std::string& name) { edtName = name; });
  d.AddSetting(Name + ".Saved", [this](const std::string& name) {
    for (size_t k = 0; k < saved_.screens.size(); ++k) {
      if (saved_.screens[k].name == Trim(name)) ChooseSaved(static_cast<int>(k));
    }
  });
  d.AddValue(Name + ".Text", [this] { return Text(); });
  d.AddValue(Name + ".Found", [this] { return Found; });
  d.AddValue(Name + ".Status", [this] { return Status; });
  d.AddValue(Name + ".Rows", [this] { return std::to_string(Rows.size()); });
  d.AddValue(Name + ".edtName", [this] { return edtName; });
  d.AddValue(Name + ".SavedNames", [this] {
    std::string names;
    for (const std::string& name : SavedNames) names += (names.empty() ? "" : "|") + name;
    return names;
  });
}

}  // namespace kestrin
