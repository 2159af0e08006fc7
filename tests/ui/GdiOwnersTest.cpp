// The owners of GDI objects: each deletes its object when it ends, a move
// hands the object over, and a selection gives the DC its previous object
// back when it ends. A selection takes only an owner that outlives the
// statement, or a stock object.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "ui/Gdi.h"

namespace kestrin {
namespace {

// Checks at compile time what may be selected or copied, then follows raw GDI handles through the
// owner classes. ExpectOwns keeps the handle beside its owner, so that GetObjectType, which
// answers 0 for a deleted object, can be asked after the owner was reassigned or has ended. The
// later tests draw an icon before and after its owner ends, and compare what a memory DC holds
// before, during and after a selection.
static_assert(!std::is_constructible_v<ui::Selected, HDC, HGDIOBJ>);
static_assert(!std::is_constructible_v<ui::Selected, HDC, HPEN>);
static_assert(!std::is_constructible_v<ui::Selected, HDC, ui::Pen&&>);
static_assert(!std::is_constructible_v<ui::Selected, HDC, ui::Brush&&>);
static_assert(!std::is_constructible_v<ui::Selected, HDC, ui::OwnedFont&&>);
static_assert(!std::is_constructible_v<ui::Selected, HDC, ui::Bitmap&&>);
// A const temporary would still bind to a const reference if only the Pen&& overload were deleted,
// so it is checked on its own.
static_assert(!std::is_constructible_v<ui::Selected, HDC, const ui::Pen&&>);
static_assert(!std::is_constructible_v<ui::Font, ui::OwnedFont&&>);
static_assert(!std::is_copy_constructible_v<ui::Pen> &&
              std::is_nothrow_move_constructible_v<ui::Pen>);
static_assert(!std::is_copy_assignable_v<ui::MemoryDc> && std::is_move_assignable_v<ui::MemoryDc>);

// An owner made by `make` holds an object of `type` until it ends; moved,
// the new owner holds it and the old one nothing; given another object, it
// deletes the one it held.
template <class Owner>
void ExpectOwns(const char* what, const std::function<Owner()>& make, DWORD type) {
  SCOPED_TRACE(what);
  HGDIOBJ handle = nullptr;
  {
    Owner first = make();
    handle = first.get();
    // A failed ASSERT returns from this helper only, so the calling test still goes on to its next
    // owner.
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(GetObjectType(handle), type);
    Owner second(std::move(first));
    EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): what a move leaves
    EXPECT_EQ(second.get(), handle);
    // The new object is made while the old one still lives, so the two handles differ, and a type
    // of 0 for the old handle can only mean that the assignment led to its deletion.
    second = make();
    EXPECT_EQ(GetObjectType(handle), 0u);
    handle = second.get();
    EXPECT_EQ(GetObjectType(handle), type);
  }
  EXPECT_EQ(GetObjectType(handle), 0u);
}

TEST(GdiOwners, EachOwnerDeletesItsObjectWhenItEndsOrTakesAnother) {
  HDC screen = GetDC(nullptr);
  ExpectOwns<ui::Pen>(
      "pen", [] { return ui::Pen(PS_DOT, 1, RGB(1, 2, 3)); }, OBJ_PEN);
  ExpectOwns<ui::Brush>(
      "brush", [] { return ui::Brush(RGB(1, 2, 3)); }, OBJ_BRUSH);
  ExpectOwns<ui::OwnedFont>(
      "font", [] { return ui::OwnedFont(L"Tahoma", 12, true); }, OBJ_FONT);
  ExpectOwns<ui::Bitmap>(
      "compatible bitmap", [&] { return ui::Bitmap::Compatible(screen, 8, 4); }, OBJ_BITMAP);
  ExpectOwns<ui::Bitmap>(
      "32-bit bitmap",
      [&] {
        void* bits = nullptr;
        ui::Bitmap bitmap = ui::Bitmap::Pixels32(screen, 8, 4, &bits);
        // EXPECT, not ASSERT: this lambda returns a bitmap, and ASSERT needs a function returning
        // void.
        EXPECT_NE(bits, nullptr);
        return bitmap;
      },
      OBJ_BITMAP);
  // Eight pixels at one bit fill one byte, but GDI bitmap rows are padded to two, so four rows
  // take 2 * 4 = 8 bytes. Being static, the array can be used by a lambda that captures nothing.
  static const BYTE kMask[2 * 4] = {};
  ExpectOwns<ui::Bitmap>(
      "bitmap of bits", [] { return ui::Bitmap::FromBits(8, 4, 1, kMask); }, OBJ_BITMAP);
  ExpectOwns<ui::Region>(
      "region",
      [] {
        return ui::Region(RECT{1, 2, 30, 40});
      },
      OBJ_REGION);
  ExpectOwns<ui::MemoryDc>(
      "memory DC", [&] { return ui::MemoryDc(screen); }, OBJ_MEMDC);
  ReleaseDC(nullptr, screen);
}

TEST(GdiOwners, AnIconOutlivesItsBitmapsAndEndsWithItsOwner) {
  const ui::MemoryDc dc(nullptr);
  const ui::Bitmap surface = ui::Bitmap::Compatible(dc.get(), 16, 16);
  const ui::Selected selected(dc.get(), surface);
  HICON handle = nullptr;
  {
    // Empty at first, so that the icon can be built inside the inner block and still be there once
    // both source bitmaps have ended.
    std::optional<ui::Icon> icon;
    {
      const UINT32 pixels[16 * 16] = {};
      const BYTE mask[2 * 16] = {};
      const ui::Bitmap colour = ui::Bitmap::FromBits(16, 16, 32, pixels);
      const ui::Bitmap opaque = ui::Bitmap::FromBits(16, 16, 1, mask);
      icon.emplace(colour, opaque);
    }
    handle = icon->get();
    ASSERT_NE(handle, nullptr);
    // An icon is not a GDI object, so GetObjectType cannot tell whether it lives; drawing it
    // succeeds here and must fail once its owner has ended.
    EXPECT_TRUE(DrawIconEx(dc.get(), 0, 0, handle, 16, 16, 0, nullptr, DI_NORMAL));
  }
  EXPECT_FALSE(DrawIconEx(dc.get(), 0, 0, handle, 16, 16, 0, nullptr, DI_NORMAL));
}

TEST(GdiOwners, ASelectionEndsWithTheDcsPreviousObjectSelectedAgain) {
  const ui::MemoryDc dc(nullptr);
  const ui::Pen pen(PS_SOLID, 2, RGB(200, 0, 0));
  const ui::Brush brush(RGB(0, 200, 0));
  const ui::OwnedFont font(L"Tahoma", 14);
  const ui::Bitmap bitmap = ui::Bitmap::Compatible(dc.get(), 4, 4);
  using Selection = std::optional<ui::Selected>;
  const struct {
    const char* what;
    UINT kind;
    HGDIOBJ object;
    std::function<void(Selection&)> select;
  } cases[] = {
      {"pen", OBJ_PEN, pen.get(), [&](Selection& s) { s.emplace(dc.get(), pen); }},
      {"brush", OBJ_BRUSH, brush.get(), [&](Selection& s) { s.emplace(dc.get(), brush); }},
      {"owned font", OBJ_FONT, font.get(), [&](Selection& s) { s.emplace(dc.get(), font); }},
      {"the toolkit's font", OBJ_FONT, font.get(),
       [&](Selection& s) { s.emplace(dc.get(), ui::Font(font)); }},
      {"bitmap", OBJ_BITMAP, bitmap.get(), [&](Selection& s) { s.emplace(dc.get(), bitmap); }},
      {"stock pen", OBJ_PEN, GetStockObject(NULL_PEN),
       [&](Selection& s) { s.emplace(dc.get(), ui::Stock::kNullPen); }},
      {"stock brush", OBJ_BRUSH, GetStockObject(NULL_BRUSH),
       [&](Selection& s) { s.emplace(dc.get(), ui::Stock::kNullBrush); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const HGDIOBJ before = GetCurrentObject(dc.get(), c.kind);
    // Were the object already current, the checks below would pass even if nothing had been
    // selected.
    ASSERT_NE(before, c.object);
    {
      Selection selection;
      c.select(selection);
      EXPECT_EQ(GetCurrentObject(dc.get(), c.kind), c.object);
    }
    EXPECT_EQ(GetCurrentObject(dc.get(), c.kind), before);
  }
}

TEST(GdiOwners, AnObjectDeclaredBeforeItsSelectionIsDeletedAfterIt) {
  const ui::MemoryDc dc(nullptr);
  const HGDIOBJ before = GetCurrentObject(dc.get(), OBJ_PEN);
  HGDIOBJ handle = nullptr;
  {
    // Locals end in reverse order: the selection first gives the DC its earlier pen back, then the
    // pen deletes an object that no DC holds.
    const ui::Pen pen(PS_SOLID, 3, RGB(9, 9, 9));
    const ui::Selected selected(dc.get(), pen);
    handle = pen.get();
  }
  EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), before);
  EXPECT_EQ(GetObjectType(handle), 0u);
}

}  // namespace
}  // namespace kestrin
