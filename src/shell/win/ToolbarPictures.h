// The pictures of the client's page commands: our own simple figures, drawn
// into a square box at any size.
#pragma once

#include <windows.h>

namespace kestrin {

enum class Picture {
  kStrength,
  kTurnover,
  kTrend,
  kGrowth,
  kSectors,
  kMainForce,
  kCapital,
  kWatchlist,
  kUpdate,
  kExit
};

void DrawPicture(Picture picture, HDC dc, const RECT& box);

}  // namespace kestrin
