// The market dates of the engine's hand-worked tests.
#pragma once

#include <cstdio>
#include <string>

namespace kestrin::service {

// Market date k, counted from 0: 2026-01-01 on, 28 days a month.
inline std::string Date(int k) {
  char text[32];
  std::snprintf(text, sizeof text, "2026-%02d-%02d", 1 + k / 28, 1 + k % 28);
  return text;
}

}  // namespace kestrin::service
