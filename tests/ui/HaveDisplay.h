// Whether the test can show windows.
#pragma once

namespace kestrin::test {

// True when windows can be shown (a display is there).
bool HaveDisplay();

}  // namespace kestrin::test
