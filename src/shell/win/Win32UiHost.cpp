#include "shell/win/Win32UiHost.h"

#include <windows.h>

#include "platform/Gbk.h"

namespace kestrin {

MessageAnswer Win32UiHost::ShowMessage(std::string_view caption, std::string_view text,
                                       MessageButtons buttons) {
  // Once the user has closed the program nothing more is asked or told.
  if (quitting_) return MessageAnswer::kCancel;
  const UINT type =
      MB_ICONINFORMATION | (buttons == MessageButtons::kOkCancel ? MB_OKCANCEL : MB_OK);
  const int answer = MessageBoxW(static_cast<HWND>(owner_()), GbkToWide(text).c_str(),
                                 GbkToWide(caption).c_str(), type);
  return answer == IDOK ? MessageAnswer::kOk : MessageAnswer::kCancel;
}

void Win32UiHost::ProcessMessages() {
  // Show the state the running operation has reached (its disabled start
  // button included) before the user can act again.
  sync_();
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The main loop ends the program once the operation has returned.
      quitting_ = true;
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void Win32UiHost::RefreshNow() {
  sync_();
  if (HWND owner = static_cast<HWND>(owner_())) {
    RedrawWindow(owner, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
}

}  // namespace kestrin
