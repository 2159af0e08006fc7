// SHA-256 of bytes, from the system's cryptography (Windows).
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace kestrin {

// Nullopt when the system cannot compute it.
std::optional<std::array<unsigned char, 32>> SystemSha256(std::string_view bytes);

}  // namespace kestrin
