// The windows of the lookup wizard, the help page and the data-update page.
#pragma once

#include <memory>

#include "shell/Client.h"
#include "ui/PageView.h"

namespace kestrin {

std::unique_ptr<ui::PageView> MakeMagicView(TfrmMagic& page);
std::unique_ptr<ui::PageView> MakeHelpView(TfrmHelp& page);
std::unique_ptr<ui::PageView> MakeXiaZaiView(TfrmXiaZai& page);

}  // namespace kestrin
