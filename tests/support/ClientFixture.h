// A headless client on a folder of its own: tests write the data files they
// need, start the client and drive its pages.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "shell/Client.h"

namespace kestrin::test {

class ClientFixture {
 public:
  // Starts the client as the program does (strength page, code list).
  Client& Start();
  // Creates the pages without starting.
  Client& Create();
  Client& client() { return *client_; }
  // The context the client is made on: the folder, the headless user
  // interface, and the system's update services unless a test gives others
  // (before the client is made).
  ClientContext& context();
  void UseServices(UpdateServices& services) { services_ = &services; }

  TempFolder folder;

 private:
  std::unique_ptr<UpdateServices> system_ = MakeSystemUpdateServices();
  UpdateServices* services_ = nullptr;
  std::unique_ptr<ClientContext> context_;
  std::unique_ptr<Client> client_;
};

// Reading grids in tests.
std::vector<std::string> Column(const StringGrid& grid, int col, int first_row = 0);
std::vector<std::string> RowCells(const StringGrid& grid, int row);
// One letter per cell of a row of a published grid ("frmZouShi.SG_1") after
// painting it: Y identity, R red, G green, P plain, O ordinary.
std::string Looks(Client& client, const std::string& grid, int row);

// Rows of an all-stock table: number, code, name, then the values.
TextTable StockTable(const std::vector<std::string>& header,
                     const std::vector<std::vector<std::string>>& rows);

}  // namespace kestrin::test
