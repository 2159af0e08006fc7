// The user interface as a test sees it: every message box is recorded and
// answered, every wait for window messages counted, and the user may have
// closed the client.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/UiHost.h"

namespace kestrin::test {

class RecordingHost : public UiHost {
 public:
  explicit RecordingHost(MessageAnswer given = MessageAnswer::kOk) : answer(given) {}

  MessageAnswer ShowMessage(std::string_view caption, std::string_view text,
                            MessageButtons buttons) override {
    messages.push_back(std::string(caption) + ": " + std::string(text));
    texts.emplace_back(text);
    last_buttons = buttons;
    return answer;
  }
  void ProcessMessages() override {
    ++pumps;
    if (on_pump) on_pump();
  }
  bool Quitting() const override { return quitting; }

  MessageAnswer answer;               // what every message box answers
  std::vector<std::string> messages;  // "caption: text"
  std::vector<std::string> texts;     // the texts alone
  MessageButtons last_buttons = MessageButtons::kOk;
  int pumps = 0;                  // waits for window messages
  std::function<void()> on_pump;  // runs at each of them
  bool quitting = false;          // the user closed the client
};

}  // namespace kestrin::test
