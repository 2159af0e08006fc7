#include "ui/Toolkit.h"

#include <exception>

#include "platform/Gbk.h"

namespace kestrin::ui {

namespace {

HFONT MakeFont(const wchar_t* face, int pixels, bool bold, bool underline) {
  LOGFONTW lf{};
  lf.lfHeight = -pixels;
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfUnderline = underline ? TRUE : FALSE;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = CLEARTYPE_QUALITY;
  lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
  return CreateFontIndirectW(&lf);
}

}  // namespace

Toolkit::~Toolkit() {
  for (const auto& [key, font] : fonts_) {
    if (font) DeleteObject(font);
  }
}

void Toolkit::RunHandler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    if (after_) after_();
    ShowError(e.what());
    return;
  }
  if (after_) after_();
}

void Toolkit::ShowError(const std::string& gbk_text) const {
  MessageBoxW(GetActiveWindow(), GbkToWide(gbk_text).c_str(), title_.c_str(), MB_OK | MB_ICONERROR);
}

HFONT Toolkit::Font(const wchar_t* face, int pixels, bool bold, bool underline) {
  HFONT& font = fonts_[{face, pixels, bold, underline}];
  if (!font) font = MakeFont(face, pixels, bold, underline);
  return font;
}

OwnedFont::OwnedFont(const wchar_t* face, int pixels, bool bold, bool underline)
    : handle_(MakeFont(face, pixels, bold, underline)) {}

OwnedFont::~OwnedFont() {
  if (handle_) DeleteObject(handle_);
}

}  // namespace kestrin::ui
