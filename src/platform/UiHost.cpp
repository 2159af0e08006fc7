/*
 * Returns at once, with kOk even when Cancel was on offer.
 */
#include "platform/UiHost.h"

namespace kestrin {

MessageAnswer HeadlessUiHost::ShowMessage(std::string_view, std::string_view, MessageButtons) {
  return MessageAnswer::kOk;
}

}  // namespace kestrin
