// The small models a window renders: what a tab set, a button or a progress
// bar shows. Pages own them; the window toolkit draws them and reports the
// user's actions back to the page's handlers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrin {

// A tab set: its captions and the selected tab.
struct TabSet {
  std::vector<std::string> tabs;  // GBK
  int TabIndex = 0;
};

struct CheckBoxModel {
  std::string caption;  // GBK
  bool checked = false;
  bool enabled = true;
};

struct ButtonModel {
  std::string caption;  // GBK
  bool enabled = true;
  bool visible = true;
};

// A progress bar: its range and position.
struct ProgressModel {
  uint64_t min = 0, max = 100, position = 0;
};

// A list of log lines, the newest selected.
struct LogListModel {
  std::vector<std::string> lines;  // GBK
  int selected = -1;
};

}  // namespace kestrin
