// What every page of the client has: its script name, a caption, the host the
// shell embedded it in, and the names it publishes for scripts and windows.
#pragma once

#include <string>

#include "models/ControlModels.h"
#include "models/NameDirectory.h"

namespace kestrin {

class Page {
 public:
  // `name` is the page's script name ("frmZiJin"), `caption` its title.
  Page(std::string name, std::string caption)
      : Name(std::move(name)), Caption(std::move(caption)) {}
  virtual ~Page() = default;
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  // Publishes the page's grids, operations and settings under "Name.".
  virtual void Publish(NameDirectory& directory) = 0;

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
