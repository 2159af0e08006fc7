// What the pages need from the user interface around them: message boxes and
// "process pending messages". The client installs its Win32 host; xqmtool and
// the tests run with the headless one.
#pragma once

#include <string>
#include <string_view>

namespace kestrin {

enum class MessageButtons { kOk, kOkCancel };
enum class MessageAnswer { kOk, kCancel };

class UiHost {
 public:
  virtual ~UiHost() = default;
  // A modal message box with the information icon. Caption and text are GBK.
  virtual MessageAnswer ShowMessage(std::string_view caption, std::string_view text,
                                    MessageButtons buttons) = 0;
  // Lets the window handle the messages that are waiting.
  virtual void ProcessMessages() = 0;
  // Repaints what a long operation changed (its progress), handling no input.
  virtual void RefreshNow() {}
  // Whether the program is ending (the user closed it while an operation
  // handled the window's messages): the operation stops and says nothing.
  virtual bool Quitting() const { return false; }
};

// The host in use; the headless one until another is installed.
UiHost& Ui();
void SetUiHost(UiHost* host);  // nullptr: back to the headless host

// The headless host: every message box is answered OK, and no messages wait.
class HeadlessUiHost : public UiHost {
 public:
  MessageAnswer ShowMessage(std::string_view caption, std::string_view text,
                            MessageButtons buttons) override;
  void ProcessMessages() override {}
};

inline void ProcessMessages() {
  Ui().ProcessMessages();
}
inline void RefreshNow() {
  Ui().RefreshNow();
}

}  // namespace kestrin
