// The lookup wizard's window: an input and the list of matching stocks on
// money green.
#pragma once

#include <memory>

#include "shell/LookupPage.h"
#include "shell/win/PageView.h"

namespace kestrin {

std::unique_ptr<PageView> MakeLookupView(LookupPage& page);

}  // namespace kestrin
