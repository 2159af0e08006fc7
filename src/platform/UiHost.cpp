#include "platform/UiHost.h"

namespace kestrin {

namespace {
HeadlessUiHost& Headless() {
  static HeadlessUiHost host;
  return host;
}
UiHost*& Current() {
  static UiHost* host = nullptr;
  return host;
}
}  // namespace

UiHost& Ui() {
  return Current() ? *Current() : Headless();
}

void SetUiHost(UiHost* host) {
  Current() = host;
}

MessageAnswer HeadlessUiHost::ShowMessage(std::string_view, std::string_view, MessageButtons) {
  return MessageAnswer::kOk;
}

}  // namespace kestrin
