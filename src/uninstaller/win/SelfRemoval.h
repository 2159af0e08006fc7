// A running program cannot delete its own file. The uninstaller, to remove
// itself and then the install folder, starts a copy of itself that waits for
// it to end and does it then.
//
// The copy lives in a new folder of the temporary folder, named
// "kestrin-uninstall-" and 32 random hexadecimal digits and created with a
// protected access list that lets only the token's user in. The copy is
// written there through a handle that shares neither writing nor deleting,
// opened again through such a handle (delete-on-close, inherited by the
// copy), checked byte for byte through it and started from that handle's
// final path: nothing can change or replace the file from the write to the
// start. The system deletes the copy once it has ended; before that the copy
// moves its own file out into the temporary folder (a running program's file
// can be renamed, not deleted) and removes its folder.
#pragma once

#include <string>

namespace kestrin::uninstaller {

// The name the copy's folder starts with.
inline constexpr wchar_t kCopyFolderPrefix[] = L"kestrin-uninstall-";

// Starts the copy for `program` (this program's file); its folder is removed
// after it when it is empty by then. Failures are ignored: the files then
// stay, as they would without this.
void RemoveSelfAfterExit(const std::wstring& program);

// First thing in the uninstaller: in the copy, does the removal and returns
// true (the program then ends); elsewhere false.
bool RunSelfRemovalIfAsked();

}  // namespace kestrin::uninstaller
