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

// The headless host: every message box is answered OK, and no messages wait.
class HeadlessUiHost : public UiHost {
 public:
  MessageAnswer ShowMessage(std::string_view caption, std::string_view text,
                            MessageButtons buttons) override;
  void ProcessMessages() override {}
};

// What a client hands its pages: it passes everything on to the host in use,
// which the program (once its window exists) or a script runner sets; the
// headless host until then.
class UiHostSwitch : public UiHost {
 public:
  // nullptr: back to the headless host.
  void Use(UiHost* host) { host_ = host ? host : &headless_; }
  UiHost& InUse() const { return *host_; }

  MessageAnswer ShowMessage(std::string_view caption, std::string_view text,
                            MessageButtons buttons) override {
    return host_->ShowMessage(caption, text, buttons);
  }
  void ProcessMessages() override { host_->ProcessMessages(); }
  void RefreshNow() override { host_->RefreshNow(); }
  bool Quitting() const override { return host_->Quitting(); }

 private:
  HeadlessUiHost headless_;
  UiHost* host_ = &headless_;
};

}  // namespace kestrin
