// `xqmtool watch DIR list|add CODE|remove CODE`: the watchlist of a program
// folder, as the client keeps it.
#pragma once

#include <string>

#include "shell/Client.h"

namespace kestrin {

struct WatchResult {
  int status = 0;
  std::string out;  // UTF-8: "code,name" per stock for list
  std::string err;  // UTF-8: what went wrong, messages and notices
};

// `client` has been started (its code list loaded). `verb` is list, add or
// remove; `code` the stock for add and remove.
WatchResult RunWatch(Client& client, const std::string& verb, const std::string& code);

}  // namespace kestrin
