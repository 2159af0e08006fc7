// The uninstaller's window: the banner and a progress bar, 180/255 opaque;
// one second after it shows, the uninstall run, then the process ends.
#pragma once

namespace kestrin::uninstaller {

// Makes the window and runs the program's message loop; returns the exit
// code of a window closed before the run (the run itself ends the process).
int RunUninstallWindow();

}  // namespace kestrin::uninstaller
