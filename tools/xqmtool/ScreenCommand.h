// xqmtool's screens: a screen's text form or a saved screen run on a
// folder by the page 条件选股 itself, its grid as CSV; and the fields a
// folder's files offer.
#pragma once

#include <string>

namespace kestrin {

struct ToolOutput {
  std::string out, err;  // UTF-8
  int status = 0;        // 2: the request was refused
};

// The screen written in the text form (UTF-8).
ToolOutput ScreenCommand(const std::string& folder, const std::string& text);
// The screen saved under a name (UTF-8) in the folder's screens.ini.
ToolOutput SavedScreenCommand(const std::string& folder, const std::string& name);
// One line per field: its name and the file it comes from.
ToolOutput FieldsCommand(const std::string& folder);

}  // namespace kestrin
