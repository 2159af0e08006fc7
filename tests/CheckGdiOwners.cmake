# Every GDI object is made, selected and deleted by the toolkit's owner types
# alone (src/ui/GdiObjects.* and src/ui/GdiSelected.*), so that a selection
# always ends before its object is deleted and no object outlives its owner.
# Any other C or C++ file of src, programs, tools, tests, bench or fuzz that
# calls one of these fails the check:
#   SelectObject, DeleteObject, DeleteDC;
#   pens and brushes: CreatePen*, ExtCreatePen, CreateSolidBrush,
#     CreateHatchBrush, CreateBrushIndirect, Create(DIB)PatternBrush*;
#   fonts: CreateFont*;
#   bitmaps: CreateBitmap*, CreateCompatibleBitmap, CreateDIBSection,
#     CreateDIBitmap, CreateDiscardableBitmap;
#   regions: Create*Rgn*, ExtCreateRegion, PathToRegion;
#   DCs: CreateCompatibleDC, CreateDC*, CreateIC*; palettes: Create*Palette;
#   icons made from bitmaps: CreateIcon*, DestroyIcon.
# Not covered, as they are not objects a program deletes: stock objects
# (GetStockObject), window DCs (GetDC/ReleaseDC, BeginPaint/EndPaint), the
# shared icons and cursors of LoadIcon/LoadCursor, windows and menus.
# A call in a comment line (starting with //) does not count.
#
# Run as: cmake -DROOT=<source folder> -P CheckGdiOwners.cmake
set(owners "src/ui/GdiObjects.h;src/ui/GdiObjects.cpp;src/ui/GdiSelected.h;src/ui/GdiSelected.cpp")
set(names "SelectObject|DeleteObject|DeleteDC|ExtCreatePen|ExtCreateRegion|PathToRegion|DestroyIcon")
string(APPEND names "|CreatePen|CreateSolidBrush|CreateHatchBrush|CreateBrushIndirect")
string(APPEND names "|CreatePatternBrush|CreateDIBPatternBrush|CreateFont|CreateBitmap")
string(APPEND names "|CreateCompatibleBitmap|CreateDIBSection|CreateDIBitmap")
string(APPEND names "|CreateDiscardableBitmap|Create[A-Za-z]*Rgn|CreateCompatibleDC|CreateDC|CreateIC")
string(APPEND names "|Create[A-Za-z]*Palette|CreateIcon")
set(call "(^|[^A-Za-z0-9_])(${names})[A-Za-z]*[ \t]*\\(")

set(failures "")
file(GLOB_RECURSE sources RELATIVE "${ROOT}"
  "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/src/*.c"
  "${ROOT}/programs/*.h" "${ROOT}/programs/*.cpp" "${ROOT}/programs/*.c"
  "${ROOT}/tools/*.h" "${ROOT}/tools/*.cpp" "${ROOT}/tools/*.c"
  "${ROOT}/tests/*.h" "${ROOT}/tests/*.cpp" "${ROOT}/tests/*.c"
  "${ROOT}/bench/*.h" "${ROOT}/bench/*.cpp" "${ROOT}/bench/*.c"
  "${ROOT}/fuzz/*.h" "${ROOT}/fuzz/*.cpp" "${ROOT}/fuzz/*.c")
list(REMOVE_ITEM sources ${owners})
foreach(source ${sources})
  file(STRINGS "${ROOT}/${source}" lines REGEX "${call}")
  foreach(line ${lines})
    if(NOT line MATCHES "^[ \t]*//")
      string(STRIP "${line}" line)
      string(APPEND failures "${source}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message("${failures}")
  message(FATAL_ERROR "GDI objects made, selected or deleted outside the toolkit's owners "
                      "(above): use ui::Pen, Brush, OwnedFont, Bitmap, Region, MemoryDc, Icon "
                      "and Selected")
endif()
list(LENGTH sources count)
message(STATUS "${count} sources, none making, selecting or deleting a GDI object itself")
