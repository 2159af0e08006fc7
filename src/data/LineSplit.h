// Line splitting of record texts and of the line list (inline for speed).
#pragma once

#include <string_view>

namespace kestrin {

// Calls emit(line) for each line: a break is CR LF, a lone CR or a lone LF
// (LF CR is two breaks); a NUL ends the text; a break at the very end makes no
// further line. emit returns false to stop early.
template <class Emit>
void SplitLines(std::string_view text, Emit&& emit) {
  const char* p = text.data();
  const char* end = p + text.size();
  const char* line = p;
  while (p < end) {
    const char c = *p;
    if (c == '\0') {
      end = p;
      break;
    }
    if (c == '\r' || c == '\n') {
      if (!emit(std::string_view(line, static_cast<size_t>(p - line)))) return;
      ++p;
      if (c == '\r' && p < end && *p == '\n') ++p;
      line = p;
      continue;
    }
    ++p;
  }
  if (line < end) emit(std::string_view(line, static_cast<size_t>(end - line)));
}

}  // namespace kestrin
