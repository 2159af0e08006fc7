// The help page's window: four tabs of notes, each a read-only text that
// wraps at the width of the panel.
#pragma once

#include <memory>

#include "shell/HelpPage.h"
#include "shell/win/PageView.h"

namespace kestrin {

std::unique_ptr<PageView> MakeHelpView(HelpPage& page);

}  // namespace kestrin
