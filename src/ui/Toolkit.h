// What the windows of one program share, made by the program and handed to
// its top-level windows (a child window takes its parent's): the program's
// title, which captions the error box; what runs after every handler; and
// the fonts, each made once (making a font is slow, and a client has many
// controls). Two programs' toolkits in one process share nothing.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "ui/GdiObjects.h"

namespace kestrin::ui {

class Toolkit {
 public:
  explicit Toolkit(std::wstring title) : title_(std::move(title)) {}
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;

  const std::wstring& Title() const { return title_; }

  // Runs a handler. An exception that escapes it is shown in the error box
  // with the program's title, and the program goes on; what the handler
  // changed stays changed. Afterwards `after` runs (the windows sync with
  // their models).
  void RunHandler(const std::function<void()>& handler);
  void SetAfterHandler(std::function<void()> after) { after_ = std::move(after); }
  // Shows an error text (GBK) in the error box.
  void ShowError(const std::string& gbk_text) const;

  // The font of a face, a height in pixels (already scaled) and a style;
  // made on first use, deleted with the toolkit.
  const OwnedFont& Font(const wchar_t* face, int pixels, bool bold = false, bool underline = false);

 private:
  std::wstring title_;
  std::function<void()> after_;
  std::map<std::tuple<std::wstring, int, bool, bool>, OwnedFont> fonts_;
};

}  // namespace kestrin::ui
