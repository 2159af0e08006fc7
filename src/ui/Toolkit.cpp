/*
 * Runs handlers with their exceptions caught and shown, and keeps the fonts by face, height and
 * style.
 */
#include "ui/Toolkit.h"

#include <exception>

#include "platform/Gbk.h"

namespace kestrin::ui {

void Toolkit::RunHandler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    // Runs before the box opens, since windows can repaint while it is up.
    if (after_) after_();
    ShowError(e.what());
    return;
  }
  if (after_) after_();
}

void Toolkit::ShowError(const std::string& gbk_text) const {
  MessageBoxW(GetActiveWindow(), GbkToWide(gbk_text).c_str(), title_.c_str(), MB_OK | MB_ICONERROR);
}

const OwnedFont& Toolkit::Font(const wchar_t* face, int pixels, bool bold, bool underline) {
  // A first request adds an empty entry, filled below; map entries never move, so references
  // handed out earlier stay valid.
  OwnedFont& font = fonts_[{face, pixels, bold, underline}];
  if (!font) font = OwnedFont(face, pixels, bold, underline);
  return font;
}

}  // namespace kestrin::ui
