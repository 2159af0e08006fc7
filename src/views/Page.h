// What every page of the client has: a caption, the host the shell embedded it
// in, and the small control models the window toolkit renders.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/PageDirectory.h"

namespace kestrin {

// A tab set: its captions and the selected tab.
struct TabSet {
  std::vector<std::string> tabs;
  int TabIndex = 0;
};

struct ButtonModel {
  std::string caption;
  bool enabled = true;
  bool visible = true;
};

class Page {
 public:
  // `name` is the page's global reference ("frmZiJin"), `caption` its title.
  Page(std::string name, std::string caption)
      : Name(std::move(name)), Caption(std::move(caption)) {}
  virtual ~Page() = default;
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  // Publishes the page's grids, operations and settings under "Name.".
  virtual void Publish(PageDirectory& directory) = 0;

  // The shell embeds a page in a host area and shows it.
  void Embed(std::string host) { Parent = std::move(host); }
  void Show() { Visible = true; }

  const std::string Name;
  const std::string Caption;
  std::string Parent;    // the host area the shell embedded the page in; empty until then
  bool Visible = false;  // shown in its host
};

// Sets a running flag for the length of an operation, so that a second start
// (through the window's waiting messages) is refused.
class RunGuard {
 public:
  explicit RunGuard(bool& running) : running_(running), owner_(!running) { running_ = true; }
  ~RunGuard() {
    if (owner_) running_ = false;
  }
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;
  // False when the operation was already running.
  bool Acquired() const { return owner_; }

 private:
  bool& running_;
  bool owner_;
};

}  // namespace kestrin
