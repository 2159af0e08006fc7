#include "shell/Client.h"

namespace kestrin {

Client::Client() {
  frmMain = &main;
  Publish();
}

Client::~Client() {
  frmMain = nullptr;
}

void Client::Start() {
  main.LoadCode();
}

void Client::Publish() {
  directory_.AddGrid("frmMain.SG_CODE", GridBinding{&main.SG_CODE, {}, {}, nullptr, {}});
  directory_.AddGrid("frmMain.SG_TYPE", GridBinding{&main.SG_TYPE, {}, {}, nullptr, {}});
  directory_.AddOperation("frmMain.LoadCode", [this] { main.LoadCode(); });
  directory_.AddOperation("frmMain.LoadStockType", [this] { main.LoadStockType(); });
}

}  // namespace kestrin
