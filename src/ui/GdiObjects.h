// The owners of the GDI objects the programs draw with: a pen, a brush, a
// font, a bitmap, a region, a memory DC and an icon are each made by their
// owner and deleted when it ends. Owners are never copied; they move, and
// an owner moved from holds nothing.
//
// An object goes into a DC only through a Selected (GdiSelected.h), which takes
// an owner, never a bare handle. Declare the owner first and its selection
// after it: the selection ends first and gives the DC its previous object
// back, then the owner deletes the object. Windows refuses to delete an
// object that is still selected into a DC, and the object leaks.
//
// These files and Selected's are the only ones that create, select or
// delete a GDI object (the test gdi_owners checks every source).
#pragma once

#include <windows.h>

#include <utility>

namespace kestrin::ui {

namespace gdi {
// How each kind of handle is given back to the system.
void Release(HGDIOBJ object);  // a pen, brush, font, bitmap or region
void Release(HDC dc);          // a memory DC
void Release(HICON icon);
}  // namespace gdi

template <class Handle>
class GdiOwner {
 public:
  GdiOwner() = default;
  ~GdiOwner() { Reset(); }
  GdiOwner(const GdiOwner&) = delete;
  GdiOwner& operator=(const GdiOwner&) = delete;
  GdiOwner(GdiOwner&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  GdiOwner& operator=(GdiOwner&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }

  // Null when the system could not make the object.
  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 protected:
  explicit GdiOwner(Handle handle) : handle_(handle) {}

 private:
  void Reset() {
    if (handle_) gdi::Release(handle_);
    handle_ = nullptr;
  }

  Handle handle_ = nullptr;
};

class Pen : public GdiOwner<HPEN> {
 public:
  Pen() = default;
  Pen(int style, int width, COLORREF colour);
};

class Brush : public GdiOwner<HBRUSH> {
 public:
  Brush() = default;
  explicit Brush(COLORREF colour);
};

class OwnedFont : public GdiOwner<HFONT> {
 public:
  OwnedFont() = default;
  // A face at a height in pixels (already scaled), ClearType quality.
  OwnedFont(const wchar_t* face, int pixels, bool bold = false, bool underline = false);
  explicit OwnedFont(const LOGFONTW& font);
};

// A font that an OwnedFont holds, most often the toolkit's
// (Window::FontOf), which lives as long as the toolkit. It deletes nothing.
class Font {
 public:
  Font() = default;
  explicit Font(const OwnedFont& owner) : handle_(owner.get()) {}
  // A font made for the statement alone would be gone before it is used.
  explicit Font(const OwnedFont&&) = delete;
  HFONT get() const { return handle_; }

 private:
  HFONT handle_ = nullptr;
};

class Bitmap : public GdiOwner<HBITMAP> {
 public:
  Bitmap() = default;
  // A bitmap of the format of dc's surface.
  static Bitmap Compatible(HDC dc, int width, int height);
  // A 32-bit top-down DIB section; *bits points at its rows of BGRA pixels
  // (null when the bitmap could not be made).
  static Bitmap Pixels32(HDC dc, int width, int height, void** bits);
  // A bitmap of the given bits per pixel, one plane, from rows of bits
  // (each a whole number of 16-bit words).
  static Bitmap FromBits(int width, int height, int bits_per_pixel, const void* bits);

 private:
  explicit Bitmap(HBITMAP handle) : GdiOwner(handle) {}
};

class Region : public GdiOwner<HRGN> {
 public:
  Region() = default;
  explicit Region(const RECT& rect);
};

// A DC in memory, compatible with another DC (null: the screen's).
class MemoryDc : public GdiOwner<HDC> {
 public:
  MemoryDc() = default;
  explicit MemoryDc(HDC compatible_with);
};

// An icon made from a colour bitmap and a mask, which it copies: the
// bitmaps may go as soon as it is made. A window shows it (WM_SETICON)
// only while the icon lives.
class Icon : public GdiOwner<HICON> {
 public:
  Icon() = default;
  Icon(const Bitmap& colour, const Bitmap& mask);
};

}  // namespace kestrin::ui
