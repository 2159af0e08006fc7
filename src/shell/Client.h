// The client's pages, created once in the client's fixed order and reached
// through their global references for as long as the client lives.
#pragma once

#include "shell/PageDirectory.h"
#include "shell/pasMain.h"

namespace kestrin {

class Client {
 public:
  // Creates every page, in order, and points the global references at them.
  Client();
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // What the client does after creating its windows: opens the strength page
  // and loads the code list and the stock-type table.
  void Start();

  PageDirectory& Directory() { return directory_; }

  TfrmMain main;

 private:
  void Publish();

  PageDirectory directory_;
};

}  // namespace kestrin
