// Line splitting of record texts and of the line list (inline for speed).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kestrin {

// The first byte in [p, end) that is a NUL, CR or LF, or end. Eight bytes
// are tested at a time for a byte below 14 (only such a byte can be one).
inline bool IsBreak(char c) {
  return c == '\0' || c == '\r' || c == '\n';
}

inline const char* NextBreak(const char* p, const char* end) {
  static_assert(std::endian::native == std::endian::little);
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  while (end - p >= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    const uint64_t below = (word - kOnes * 14) & ~word & (kOnes * 0x80);
    if (below != 0) {
      // The lowest flagged byte is below 14; from it on, look byte by byte.
      for (int k = std::countr_zero(below) / 8; k < 8; ++k) {
        if (IsBreak(p[k])) return p + k;
      }
    }
    p += 8;
  }
  for (; p < end; ++p) {
    if (IsBreak(*p)) return p;
  }
  return end;
}

// Calls emit(line) for each line: a break is CR LF, a lone CR or a lone LF
// (LF CR is two breaks); a NUL ends the text; a break at the very end makes no
// further line. emit returns false to stop early.
template <class Emit>
void SplitLines(std::string_view text, Emit&& emit) {
  const char* p = text.data();
  const char* end = p + text.size();
  const char* line = p;
  while (p < end) {
    p = NextBreak(p, end);
    if (p == end) break;
    const char c = *p;
    if (c == '\0') {
      end = p;
      break;
    }
    if (!emit(std::string_view(line, static_cast<size_t>(p - line)))) return;
    ++p;
    if (c == '\r' && p < end && *p == '\n') ++p;
    line = p;
  }
  if (line < end) emit(std::string_view(line, static_cast<size_t>(end - line)));
}

}  // namespace kestrin
