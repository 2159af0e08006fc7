// A running program cannot delete its own file. The uninstaller, to remove
// itself and then the install folder, starts a copy of itself from the
// temporary folder that waits for it to end and does it there. The copy is
// opened with delete-on-close and that handle is handed to it, so that the
// system deletes the copy when it ends in its turn.
#pragma once

#include <string>

namespace kestrin::uninstaller {

// Starts the copy for `program` (this program's file); its folder is removed
// after it when it is empty by then. Failures are ignored: the files then
// stay, as they would without this.
void RemoveSelfAfterExit(const std::wstring& program);

// First thing in the uninstaller: in the copy, does the removal and returns
// true (the program then ends); elsewhere false.
bool RunSelfRemovalIfAsked();

}  // namespace kestrin::uninstaller
