// The installer's shortcuts: shell links (.lnk) in the user's shell
// folders, and the favourites bookmark of the maker's other product.
#pragma once

#include <string>

#include "installer/ShortcutName.h"

namespace kestrin::installer {

// The user's shell folder a place names ("Shell Folders" of the current
// user), GBK; empty when the key or the value is missing.
std::string ShellFolder(ShortcutPlace place);

// Writes a shell link to `target` with its description; its path (GBK), or
// empty when nothing was attempted. A failed save still gives the path.
std::string CreateShortcut(const std::string& target, const std::string& name,
                           const std::string& sub_folder, ShortcutPlace place);

// The favourites bookmark "LumaroTessivo.URL" to the home page; nothing when
// the Favorites folder cannot be found.
void WriteFavouritesBookmark(HWND owner, const std::string& home_url);

}  // namespace kestrin::installer
