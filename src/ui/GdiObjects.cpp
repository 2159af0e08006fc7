/*
 * Makes and frees the GDI objects behind the owner classes. Each constructor passes the system's
 * new handle straight to GdiOwner, so a failed call leaves an empty owner, and GdiOwner later
 * picks the Release overload by the type of its handle.
 */
#include "ui/GdiObjects.h"

namespace kestrin::ui {

namespace gdi {

// Pens, brushes, fonts, bitmaps and regions convert to HGDIOBJ and end here; a DC and an icon need
// calls of their own.
void Release(HGDIOBJ object) {
  DeleteObject(object);
}

void Release(HDC dc) {
  DeleteDC(dc);
}

void Release(HICON icon) {
  DestroyIcon(icon);
}

}  // namespace gdi

Pen::Pen(int style, int width, COLORREF colour) : GdiOwner(CreatePen(style, width, colour)) {}

Brush::Brush(COLORREF colour) : GdiOwner(CreateSolidBrush(colour)) {}

namespace {

LOGFONTW LogFont(const wchar_t* face, int pixels, bool bold, bool underline) {
  LOGFONTW lf{};
  // A negative height asks for the height of the characters; a positive one would include the
  // internal leading.
  lf.lfHeight = -pixels;
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfUnderline = underline ? TRUE : FALSE;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = CLEARTYPE_QUALITY;
  // Cuts a longer name to 31 characters and a null.
  lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
  return lf;
}

}  // namespace

OwnedFont::OwnedFont(const wchar_t* face, int pixels, bool bold, bool underline)
    : OwnedFont(LogFont(face, pixels, bold, underline)) {}

OwnedFont::OwnedFont(const LOGFONTW& font) : GdiOwner(CreateFontIndirectW(&font)) {}

Bitmap Bitmap::Compatible(HDC dc, int width, int height) {
  return Bitmap(CreateCompatibleBitmap(dc, width, height));
}

Bitmap Bitmap::Pixels32(HDC dc, int width, int height, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  *bits = nullptr;
  // The system allocates the pixels with the bitmap, so *bits is valid only while the bitmap
  // lives.
  Bitmap bitmap(CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0));
  if (!bitmap) *bits = nullptr;
  return bitmap;
}

Bitmap Bitmap::FromBits(int width, int height, int bits_per_pixel, const void* bits) {
  return Bitmap(CreateBitmap(width, height, 1, static_cast<UINT>(bits_per_pixel), bits));
}

Region::Region(const RECT& rect) : GdiOwner(CreateRectRgnIndirect(&rect)) {}

MemoryDc::MemoryDc(HDC compatible_with) : GdiOwner(CreateCompatibleDC(compatible_with)) {}

namespace {

HICON IconOf(const Bitmap& colour, const Bitmap& mask) {
  // TRUE makes an icon, not a cursor; the two zeros are the hot spot, which an icon ignores.
  ICONINFO info{TRUE, 0, 0, mask.get(), colour.get()};
  return CreateIconIndirect(&info);
}

}  // namespace

Icon::Icon(const Bitmap& colour, const Bitmap& mask) : GdiOwner(IconOf(colour, mask)) {}

}  // namespace kestrin::ui
