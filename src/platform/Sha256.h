// SHA-256 of bytes, from the system's cryptography (Windows).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>

namespace kestrin {

// A digest taken piece by piece, as the bytes come.
class Sha256Pieces {
 public:
  virtual ~Sha256Pieces() = default;
  virtual void Add(std::string_view bytes) = 0;
  // The digest of every piece added; nullopt when it cannot be had.
  virtual std::optional<std::array<unsigned char, 32>> Finish() = 0;
};

// The system's; its Finish gives nullopt when the system cannot compute it.
std::unique_ptr<Sha256Pieces> SystemSha256Pieces();

// Nullopt when the system cannot compute it.
std::optional<std::array<unsigned char, 32>> SystemSha256(std::string_view bytes);

}  // namespace kestrin
