// The data-update page's window: its groups, buttons and date boxes.
#pragma once

#include <memory>

#include "shell/win/PageView.h"
#include "update/UpdatePage.h"

namespace kestrin {

std::unique_ptr<PageView> MakeUpdateView(UpdatePage& page);

}  // namespace kestrin
