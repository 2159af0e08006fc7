// The user interface the pages talk to while the client runs: real message
// boxes, and the window's waiting messages handled at the pages' points.
#pragma once

#include <functional>

#include "platform/UiHost.h"

namespace kestrin {

class Win32UiHost : public UiHost {
 public:
  // `sync` brings the windows in line with the models; `owner` returns the
  // window that owns message boxes.
  Win32UiHost(std::function<void()> sync, std::function<void*()> owner)
      : sync_(std::move(sync)), owner_(std::move(owner)) {}
  MessageAnswer ShowMessage(std::string_view caption, std::string_view text,
                            MessageButtons buttons) override;
  void ProcessMessages() override;
  void RefreshNow() override;
  bool Quitting() const override { return quitting_; }

 private:
  bool quitting_ = false;
  std::function<void()> sync_;
  std::function<void*()> owner_;
};

}  // namespace kestrin
