#include "shell/win/ScreenView.h"

#include <array>

#include "analysis/ScreenText.h"
#include "platform/Gbk.h"
#include "shell/win/TableStyle.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/EditBox.h"
#include "ui/GridView.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Theme.h"

namespace kestrin {

namespace {

constexpr int kRowHeight = 28;  // at 96 DPI
constexpr int kTop = 8;

class ScreenView : public PageView {
 public:
  ScreenView(ScreenPage& page, NameDirectory& d, StockMenu& menu)
      : PageView(page), page_(page), directory_(d), menu_(menu) {}

  void Build(HWND parent) override {
    CreatePageWindow(parent);
    panel_ = &AddPanel(hwnd_, ui::theme::kPanel);
    const HWND panel = panel_->hwnd();
    for (int k = 0; k < ScreenPage::kMaxRows; ++k) BuildRow(panel, k);
    BuildSavedScreens(panel);
    found_ = &Add(std::make_unique<ui::Label>());
    found_->Create(panel, {.text = L"", .colour = ui::theme::kAccent});
    Name("lblFound", found_->hwnd());
    status_ = &Add(std::make_unique<ui::Label>());
    status_->Create(panel, {.text = L"", .colour = RGB(255, 120, 120)});
    Name("lblStatus", status_->hwnd());

    GridBinding& binding = *directory_.FindGridOf(page_.SG_1).binding;
    auto grid = std::make_unique<ui::GridView>();
    grid->Create(hwnd_, {.grid = &page_.SG_1,
                         .style = AnalysisGridStyle(),
                         .events = menu_.AddTo(GridEventsOf(binding), page_.SG_1)});
    grid_ = grid.get();
    Name("SG_1", *grid);
    children_.push_back(std::move(grid));
    Layout();
    Sync();
  }

  // Condition row k: its number, field, operator, value(s) and unit.
  void BuildRow(HWND panel, int k) {
    std::vector<std::string> ops;
    for (const char* op : kScreenOps) ops.emplace_back(op);
    RowControls& row = rows_[static_cast<size_t>(k)];
    row.number = &Add(std::make_unique<ui::Label>());
    row.number->Create(panel,
                       {.text = L"条件" + std::to_wstring(k + 1), .colour = ui::theme::kText});
    row.field = &Add(std::make_unique<ui::ComboBox>());
    row.field->Create(panel, {.editable = true, .list_items = 20});
    row.field->on_change = [this, k](const std::string& text) {
      Edit(k, [&](ScreenPage::ConditionRow& r) { r.field = text; });
    };
    Name("cboField" + std::to_string(k), row.field->hwnd());
    row.op = &Add(std::make_unique<ui::ComboBox>());
    row.op->Create(panel, {.list_items = 9});
    row.op->SetItems(ops);
    row.op->on_change = [this, k](const std::string& text) {
      Edit(k, [&](ScreenPage::ConditionRow& r) { r.op = text; });
    };
    Name("cboOp" + std::to_string(k), row.op->hwnd());
    row.first = &Add(std::make_unique<ui::EditBox>());
    row.first->Create(panel, {});
    row.first->on_change = [this, k] {
      const std::string text = rows_[static_cast<size_t>(k)].first->GbkText();
      Edit(k, [&](ScreenPage::ConditionRow& r) { r.first = text; });
    };
    row.first->on_key = [this](wchar_t key) {
      if (key == L'\r') RunHandler([&] { page_.RunConditions(); });
    };
    Name("edtValue" + std::to_string(k), row.first->hwnd());
    row.second = &Add(std::make_unique<ui::EditBox>());
    row.second->Create(panel, {});
    row.second->on_change = [this, k] {
      const std::string text = rows_[static_cast<size_t>(k)].second->GbkText();
      Edit(k, [&](ScreenPage::ConditionRow& r) { r.second = text; });
    };
    Name("edtSecond" + std::to_string(k), row.second->hwnd());
    row.unit = &Add(std::make_unique<ui::Label>());
    row.unit->Create(panel, {.text = L"名", .colour = ui::theme::kText});
  }

  // The buttons, and the screen's name with the saved screens.
  void BuildSavedScreens(HWND panel) {
    add_ = &AddButton(panel, "btnAdd", add_model_, [this] { page_.AddCondition(); });
    remove_ = &AddButton(panel, "btnRemove", remove_model_, [this] { page_.RemoveCondition(); });
    run_ = &AddButton(panel, "btnRun", run_model_, [this] { page_.RunConditions(); });
    name_label_ = &Add(std::make_unique<ui::Label>());
    name_label_->Create(panel, {.text = L"方案名称", .colour = ui::theme::kText});
    name_ = &Add(std::make_unique<ui::EditBox>());
    name_->Create(panel, {});
    name_->on_change = [this] {
      const std::string text = name_->GbkText();
      RunHandler([&] { page_.edtName = text; });
    };
    Name("edtName", name_->hwnd());
    save_ = &AddButton(panel, "btnSave", save_model_, [this] { page_.SaveScreen(); });
    saved_label_ = &Add(std::make_unique<ui::Label>());
    saved_label_->Create(panel, {.text = L"已存方案", .colour = ui::theme::kText});
    saved_ = &Add(std::make_unique<ui::ComboBox>());
    saved_->Create(panel, {.list_items = 12});
    saved_->on_change = [this](const std::string& name) {
      RunHandler([&] {
        for (size_t k = 0; k < page_.SavedNames.size(); ++k) {
          if (page_.SavedNames[k] == name) page_.ChooseSaved(static_cast<int>(k));
        }
      });
    };
    Name("cboSaved", saved_->hwnd());
    delete_ = &AddButton(panel, "btnDelete", delete_model_, [this] { page_.DeleteSavedScreen(); });
  }

  void Sync() override {
    const int shown = static_cast<int>(page_.Rows.size());
    if (shown != shown_rows_) {
      shown_rows_ = shown;
      Layout();
    }
    for (int k = 0; k < ScreenPage::kMaxRows; ++k) {
      RowControls& row = rows_[static_cast<size_t>(k)];
      const bool on = k < shown;
      for (ui::Window* control : row.All()) control->Show(on);
      if (!on) continue;
      const ScreenPage::ConditionRow& model = page_.Rows[static_cast<size_t>(k)];
      row.field->SetItems(page_.Fields);
      row.field->SetGbkText(model.field);
      row.op->SetGbkText(model.op);
      row.first->SetGbkText(model.first);
      row.second->SetGbkText(model.second);
      row.second->Show(model.op == "介于");
      row.unit->Show(model.op == "前" || model.op == "后");
    }
    name_->SetGbkText(page_.edtName);
    saved_->SetItems(page_.SavedNames);
    saved_->SetGbkText(page_.SavedIndex >= 0 &&
                               page_.SavedIndex < static_cast<int>(page_.SavedNames.size())
                           ? page_.SavedNames[static_cast<size_t>(page_.SavedIndex)]
                           : std::string());
    add_model_.enabled = shown < ScreenPage::kMaxRows;
    found_->SetText(GbkToWide(page_.Found));
    status_->SetText(GbkToWide(page_.Status));
    PageView::Sync();
  }

 protected:
  void Layout() override {
    const RECT client = ClientRect();
    const int rows = std::max(1, shown_rows_);
    // The rows, then a line of buttons, the name and the saved screens,
    // then what the run found and said.
    const int buttons_y = kTop + rows * kRowHeight + 4;
    const int panel_height = buttons_y + 2 * kRowHeight + 8;
    panel_->SetBounds(0, 0, client.right, Scale(panel_height));
    for (int k = 0; k < ScreenPage::kMaxRows; ++k) {
      RowControls& row = rows_[static_cast<size_t>(k)];
      const int y = kTop + k * kRowHeight;
      row.field->Place(Scale(60), Scale(y), Scale(200), Scale(22));
      row.op->Place(Scale(266), Scale(y), Scale(70), Scale(22));
      PlaceScaled({{row.number, 10, y + 4, 48, 16},
                   {row.first, 342, y, 90, 22},
                   {row.second, 438, y, 90, 22},
                   {row.unit, 438, y + 4, 30, 16}});
    }
    saved_->Place(Scale(588), Scale(buttons_y + 1), Scale(160), Scale(22));
    const int said_y = buttons_y + kRowHeight + 6;
    PlaceScaled({{add_, 10, buttons_y, 80, 24},
                 {remove_, 96, buttons_y, 80, 24},
                 {run_, 182, buttons_y, 90, 24},
                 {name_label_, 290, buttons_y + 5, 56, 16},
                 {name_, 348, buttons_y + 1, 110, 22},
                 {save_, 464, buttons_y, 56, 24},
                 {saved_label_, 530, buttons_y + 5, 56, 16},
                 {delete_, 754, buttons_y, 56, 24},
                 {found_, 10, said_y, 270, 16},
                 {status_, 290, said_y, std::max(300, MulDiv(client.right, 96, Dpi()) - 300), 16}});
    grid_->SetBounds(0, Scale(panel_height), client.right,
                     std::max(0L, client.bottom - Scale(panel_height)));
  }

 private:
  struct RowControls {
    ui::Label* number = nullptr;
    ui::ComboBox* field = nullptr;
    ui::ComboBox* op = nullptr;
    ui::EditBox* first = nullptr;
    ui::EditBox* second = nullptr;
    ui::Label* unit = nullptr;
    std::array<ui::Window*, 6> All() const { return {number, field, op, first, second, unit}; }
  };

  // A change to row `k`'s controls: the row becomes the current one.
  void Edit(int k, const std::function<void(ScreenPage::ConditionRow&)>& change) {
    RunHandler([&] {
      if (k >= static_cast<int>(page_.Rows.size())) return;
      page_.CurrentRow = k;
      change(page_.Rows[static_cast<size_t>(k)]);
    });
  }

  ScreenPage& page_;
  NameDirectory& directory_;
  StockMenu& menu_;
  ui::Panel* panel_ = nullptr;
  std::array<RowControls, ScreenPage::kMaxRows> rows_{};
  int shown_rows_ = -1;
  ButtonModel add_model_{"增加条件"}, remove_model_{"删除条件"}, run_model_{"开始选股"},
      save_model_{"保存"}, delete_model_{"删除"};
  ui::Button *add_ = nullptr, *remove_ = nullptr, *run_ = nullptr, *save_ = nullptr,
             *delete_ = nullptr;
  ui::Label *name_label_ = nullptr, *saved_label_ = nullptr, *found_ = nullptr, *status_ = nullptr;
  ui::EditBox* name_ = nullptr;
  ui::ComboBox* saved_ = nullptr;
  ui::GridView* grid_ = nullptr;
};

}  // namespace

std::unique_ptr<PageView> MakeScreenView(ScreenPage& page, NameDirectory& directory,
                                         StockMenu& menu) {
  return std::make_unique<ScreenView>(page, directory, menu);
}

}  // namespace kestrin
