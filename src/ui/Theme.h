// The toolkit's one skin: dark frames, panels, buttons and lists.
#pragma once

#include <windows.h>

namespace kestrin::ui {

namespace theme {
// Frames, panels and buttons.
inline constexpr COLORREF kWindow = RGB(28, 30, 36);
inline constexpr COLORREF kPanel = RGB(38, 41, 49);
inline constexpr COLORREF kPanelLight = RGB(58, 62, 74);
inline constexpr COLORREF kBorder = RGB(78, 84, 98);
inline constexpr COLORREF kText = RGB(225, 228, 235);
inline constexpr COLORREF kTextDim = RGB(140, 145, 155);
inline constexpr COLORREF kAccent = RGB(214, 164, 52);
inline constexpr COLORREF kAccentDark = RGB(150, 110, 30);
inline constexpr COLORREF kButtonTop = RGB(72, 77, 90);
inline constexpr COLORREF kButtonBottom = RGB(46, 49, 58);
inline constexpr COLORREF kButtonHot = RGB(92, 98, 114);
// Type faces: of the controls, of Chinese text in lists and memos, of the
// old-style list view, and of the installer's headings.
inline constexpr const wchar_t* kFace = L"Tahoma";
inline constexpr const wchar_t* kTextFace = L"SimSun";
inline constexpr const wchar_t* kListViewFace = L"MS Sans Serif";
inline constexpr const wchar_t* kHeadingFace = L"Microsoft YaHei";
// Lists and grids.
inline constexpr COLORREF kListBack = RGB(18, 20, 24);
inline constexpr COLORREF kListText = RGB(192, 192, 192);
inline constexpr COLORREF kListFixed = RGB(48, 52, 62);
inline constexpr COLORREF kListLine = RGB(40, 44, 52);
inline constexpr COLORREF kSelection = RGB(0, 58, 120);
}  // namespace theme

}  // namespace kestrin::ui
