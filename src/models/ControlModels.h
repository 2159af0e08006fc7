// The small models a window renders: what a tab set, a button or a progress
// bar shows. Pages own them; the window toolkit draws them and reports the
// user's actions back to the page's handlers.
#pragma once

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

}  // namespace kestrin
