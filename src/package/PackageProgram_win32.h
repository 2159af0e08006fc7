// The data package's program: it reads itself through a read-only mapping
// and installs the files it carries into the folder it lies in, all or none.
#pragma once

#include <memory>
#include <string>

#include "package/PackageInstall.h"

namespace kestrin {

// Makes the install folder for the program's own folder.
using InstallFolderMaker = std::unique_ptr<InstallFolder> (*)(const std::wstring& folder);

// The program's whole run; its exit status (InstallResult, or 1 when it
// cannot read itself).
int RunPackageProgram(InstallFolderMaker make_folder);

}  // namespace kestrin
