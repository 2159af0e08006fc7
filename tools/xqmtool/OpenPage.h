#pragma once

#include <string>

#include "shell/Client.h"

namespace kestrin {

// Opens a page the way the client's toolbar does (for the pages of the page
// area); other pages are shown as they are.
void OpenPageOf(Client& client, const std::string& page);

}  // namespace kestrin
