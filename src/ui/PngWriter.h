// Writes 32-bit pixels (B, G, R, x from the top row down) as a PNG file,
// for the client's screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrin::ui {

std::string EncodePng(int width, int height, const std::vector<uint8_t>& bgrx);
bool WritePng(const std::wstring& path, int width, int height, const std::vector<uint8_t>& bgrx);

}  // namespace kestrin::ui
