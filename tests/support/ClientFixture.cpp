#include "ClientFixture.h"

namespace kestrin::test {

ClientContext& ClientFixture::context() {
  if (!context_) {
    context_ = std::make_unique<ClientContext>(folder.path(), services_ ? *services_ : *system_);
  }
  return *context_;
}

Client& ClientFixture::Create() {
  client_.reset();
  client_ = std::make_unique<Client>(context());
  return *client_;
}

Client& ClientFixture::Start() {
  Create();
  client_->Start();
  return *client_;
}

std::vector<std::string> Column(const StringGrid& grid, int col, int first_row) {
  std::vector<std::string> out;
  for (int r = first_row; r < grid.RowCount(); ++r) out.emplace_back(grid.Cell(col, r));
  return out;
}

std::vector<std::string> RowCells(const StringGrid& grid, int row) {
  std::vector<std::string> out;
  for (int c = 0; c < grid.ColCount(); ++c) out.emplace_back(grid.Cell(c, row));
  return out;
}

std::string Looks(Client& client, const std::string& grid, int row) {
  GridBinding& binding = *client.Directory().FindGrid(grid);
  std::string out;
  for (int c = 0; c < binding.grid->ColCount(); ++c) {
    out.push_back(static_cast<char>(PaintAnalysisCell(*binding.grid, *binding.paint, c, row)));
  }
  return out;
}

TextTable StockTable(const std::vector<std::string>& header,
                     const std::vector<std::vector<std::string>>& rows) {
  TextTable table{header};
  for (const auto& row : rows) table.push_back(row);
  return table;
}

}  // namespace kestrin::test
